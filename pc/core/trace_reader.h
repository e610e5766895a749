// Reading the trace back (for tests): one field of one JSON line as the
// trace writes it, a number or a string (escapes are left as they are).
#pragma once

#include <string>

namespace pc {

// The value of "key" in `line`; false when the line has no such field.
inline bool TraceField(const std::string& line, const std::string& key, std::string& value) {
  const std::string k = "\"" + key + "\":";
  auto at = line.find(k);
  if (at == std::string::npos) return false;
  at += k.size();
  if (at < line.size() && line[at] == '"') {
    auto end = line.find('"', at + 1);
    value = line.substr(at + 1, end - at - 1);
  } else {
    value = line.substr(at, line.find_first_of(",}", at) - at);
  }
  return true;
}

}  // namespace pc
