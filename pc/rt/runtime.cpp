// The run time every program starts on: the program's description for DOS,
// start-up (the machine, the block segments, the random seed) and Halt.
#include <cstdlib>
#include <vector>

#include "pc/rt/dos.h"
#include "pc/rt/far_block.h"
#include "pc/rt/program.h"

namespace dos {
namespace {

struct RunTime {
  pc::MachineInterface* machine = nullptr;
  uint16_t psp = 0;
  std::vector<pc::ProgramBlock> blocks;
  std::vector<uint16_t> segments;
  uint32_t seed = 0;
  void (*main)() = nullptr;
  pc::ProgramDesc desc{};
};

RunTime& State() {
  static RunTime state;
  return state;
}

void Entry(pc::MachineInterface* machine, const pc::ProgramLoad* load) {
  RunTime& rt = State();
  rt.machine = machine;
  rt.psp = load->psp;
  rt.segments.assign(load->block_segments, load->block_segments + load->block_count);
  rt.seed = 0;
  rt.main();
}

uint32_t Register(const char* name, const uint8_t* init, uint32_t init_size, uint32_t size) {
  RunTime& rt = State();
  rt.blocks.push_back(pc::ProgramBlock{name, init, init_size, size});
  return uint32_t(rt.blocks.size() - 1);
}

}  // namespace

pc::MachineInterface& Machine() { return *State().machine; }

uint16_t PrefixSeg() { return State().psp; }

void Halt(uint8_t code) {
  Regs r;
  r.ax = uint16_t(0x4C00 | code);
  intr(0x21, r);
  // Only a handler of a program's own that swallows the call gets here.
  Machine().Fault("INT 21h AH=4Ch returned");
  std::abort();  // a machine whose Fault returned: nothing sound is left to do
}

uint16_t Random(uint16_t n) {
  uint32_t& seed = State().seed;
  seed = seed * 134775813u + 1u;
  return n == 0 ? 0 : uint16_t((seed >> 16) % n);
}

uint32_t RandSeed() { return State().seed; }

FarBlock::FarBlock(const char* name, uint32_t size) : FarBlock(name, nullptr, 0, size) {}
FarBlock::FarBlock(const char* name, const uint8_t* init, uint32_t size)
    : FarBlock(name, init, size, size) {}
FarBlock::FarBlock(const char* name, const uint8_t* init, uint32_t init_size, uint32_t size)
    : index_(Register(name, init, init_size, size)), size_(size) {}

uint16_t FarBlock::segment() const { return State().segments.at(index_); }

namespace rt {

const pc::ProgramDesc* Describe(const char* name, uint32_t code_bytes, uint32_t stack_bytes,
                                void (*main)()) {
  RunTime& state = State();
  state.main = main;
  state.desc = pc::ProgramDesc{pc::kProgramAbi,
                               name,
                               code_bytes,
                               stack_bytes,
                               uint32_t(state.blocks.size()),
                               state.blocks.data(),
                               &Entry};
  return &state.desc;
}

void Bind(pc::MachineInterface* machine, uint16_t psp) {
  RunTime& state = State();
  state.machine = machine;
  state.psp = psp;
  state.seed = 0;
}

}  // namespace rt
}  // namespace dos
