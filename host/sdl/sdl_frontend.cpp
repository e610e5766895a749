/*
 * Builds the SDL front end behind the RealtimeFrontend interface and turns a std::runtime_error
 * into a null result with its text.
 */
#include "host/realtime_frontend.h"

#include <stdexcept>

#include "host/sdl/sdl_realtime_frontend.h"

namespace host {

std::unique_ptr<RealtimeFrontend> CreateSdlFrontend(const SdlOptions& options, std::string& problem) {
  try {
    return std::make_unique<SdlRealtimeFrontend>(options);
  } catch (const std::runtime_error& e) {
    problem = e.what();
    return nullptr;
  }
}

}  // namespace host
