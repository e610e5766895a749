// A small GIF87a picture decoder for the streams the programs carry: one
// 256-colour (or smaller) image per stream, decoded to one byte per pixel
// in stream order. It keeps no palette and reports nothing.
#pragma once

#include <cstdint>

#include "pc/api/machine_interface.h"

// The six bytes this program's streams begin with ("GIF87a", or six zero
// bytes); each program defines it. A stream that begins otherwise is
// decoded with the screen settings of the last stream that matched.
extern const uint8_t GifSignature[6];

// Decodes the stream at `source` to `dest` on. Byte n of the stream is
// read at source's offset + n, pixel n written at dest's offset + n, both
// wrapping inside their segments. A stream that breaks off or holds codes
// the decoder cannot follow ends its image there.
void DecodeGif(pc::FarPtr source, pc::FarPtr dest);
