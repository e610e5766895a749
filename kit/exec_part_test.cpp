// The Exec step: the parameter block every run hands DOS, and a failed
// Exec's error with no exit word read.
#include "kit/exec_part.h"

#include <gtest/gtest.h>

#include "kit/test_program.h"
#include "pc/rt/dos.h"

namespace {

dos::FarBlock FileName("FileName", 16);

TEST(ExecPart, ParameterBlockNamesAnEmptyTailAndOneBlankFcb) {
  pc::Machine m(pc::MachineOptions{});
  RunProgram(m, [&] {
    PrepareExecParamBlock();
    pc::FarPtr block = ExecParamBlock.ptr();
    EXPECT_EQ(dos::peekw(block), 0);  // a copy of the caller's environment
    pc::FarPtr tail{dos::peekw(block + 4), dos::peekw(block + 2)};
    EXPECT_EQ(dos::peekb(tail), 0);
    EXPECT_EQ(dos::peekb(tail + 1), 0x0D);
    pc::FarPtr fcb1{dos::peekw(block + 8), dos::peekw(block + 6)};
    pc::FarPtr fcb2{dos::peekw(block + 12), dos::peekw(block + 10)};
    EXPECT_EQ(fcb1.Linear(), fcb2.Linear());
    uint8_t fcb[37];
    dos::ReadFar(fcb1, fcb, sizeof fcb);
    EXPECT_EQ(fcb[0], 0);
    for (int i = 1; i <= 11; ++i) EXPECT_EQ(fcb[i], ' ') << i;
    for (int i = 12; i < 37; ++i) EXPECT_EQ(fcb[i], 0) << i;
  });
}

TEST(ExecPart, MissingFileGivesTheDosErrorAndNoExitWord) {
  pc::Machine m(pc::MachineOptions{});
  ExecOutcome run{};
  RunProgram(m, [&] {
    dos::WriteFar(FileName.ptr(), "!kv.{9}", 8);
    PrepareExecParamBlock();
    run = ExecPart(FileName.ptr());
  });
  EXPECT_EQ(run.dos_error, 2);
  EXPECT_EQ(run.child_exit_code, 0);
}

}  // namespace
