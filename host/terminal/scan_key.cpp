/*
 * Appends a key's press or release bytes: right arrow gives E0 4D, then E0 CD.
 */
#include "host/terminal/scan_key.h"

namespace host {

void AppendPress(ScanKey key, std::vector<uint8_t>& out) {
  if (key.extended) out.push_back(0xE0);
  out.push_back(key.code);
}

void AppendRelease(ScanKey key, std::vector<uint8_t>& out) {
  if (key.extended) out.push_back(0xE0);
  out.push_back(uint8_t(key.code | 0x80));
}

}  // namespace host
