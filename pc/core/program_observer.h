// Who wants to know when programs start: the runner's key script counts
// frames from the boot and from each Exec.
#pragma once

#include <string>

namespace pc {

class ProgramObserver {
 public:
  virtual ~ProgramObserver() = default;
  // The machine has booted; frame 0 has begun.
  virtual void OnBoot() {}
  // An Exec of `file` (its name as the parent gave it) begins.
  virtual void OnExec(const std::string& file) { (void)file; }
};

}  // namespace pc
