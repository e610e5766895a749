// The switch loop: every parameter compared as a whole and case-sensitively
// with the switches, in the order of the table; the first that matches acts.
#include <string>

#include "loader/loader.h"
#include "pc/rt/crt.h"
#include "pc/rt/dos.h"

namespace loader {
namespace {

enum class Switch { Help, NoSb, ForceVga, ForceSb, Port, Irq, DriverFile };

struct SwitchEntry {
  const char* text;
  Switch effect;
  uint16_t value;  // the port or interrupt of /B and /I
};

constexpr SwitchEntry Switches[] = {
    {"/?", Switch::Help, 0},
    {"/NOSB", Switch::NoSb, 0},
    {"/FVGA", Switch::ForceVga, 0},
    {"/FSB", Switch::ForceSb, 0},
    {"/B210", Switch::Port, 0x210},
    {"/B220", Switch::Port, 0x220},
    {"/B230", Switch::Port, 0x230},
    {"/B240", Switch::Port, 0x240},
    {"/B250", Switch::Port, 0x250},
    {"/B260", Switch::Port, 0x260},
    {"/I2", Switch::Irq, 2},
    {"/I3", Switch::Irq, 3},
    {"/I5", Switch::Irq, 5},
    {"/I7", Switch::Irq, 7},
    {"/L", Switch::DriverFile, 0},
};

const SwitchEntry* FindSwitch(const std::string& parameter) {
  for (const SwitchEntry& s : Switches)
    if (parameter == s.text) return &s;
  return nullptr;
}

}  // namespace

void ReadSwitches() {
  for (int i = 1; i <= dos::ParamCount(); ++i) {
    std::string parameter = dos::ParamStr(i);
    const SwitchEntry* s = FindSwitch(parameter);
    if (!s) {
      crt::WriteLn("Unknown Parameter: " + parameter);
      BadParameter = true;
      continue;
    }
    switch (s->effect) {
      case Switch::Help: ShowHelp();
      case Switch::NoSb: NoSb = true; break;
      case Switch::ForceVga: ForceVga = true; break;
      case Switch::ForceSb: ForceSb = true; break;
      case Switch::Port: BasePort = s->value; break;
      case Switch::Irq: DmaIrq = s->value; break;
      case Switch::DriverFile: UseDriverFile = true; break;
    }
  }
}

}  // namespace loader
