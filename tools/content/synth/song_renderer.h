// Renders a song to an exact number of samples at a given rate.
//
// A looped render is one period of the song played over and over: what
// sounds past the end (releases, echoes) comes back in at the start, so the
// block repeats without a seam. A played-once render cuts what sounds past
// its end with a short fade, so that it ends at silence.
#pragma once

#include <cstddef>
#include <vector>

#include "tools/content/synth/song.h"

namespace content {

enum class Ending { Loop, Once };

std::vector<double> RenderSong(const Song& song, double rate, size_t samples, Ending ending);

}  // namespace content
