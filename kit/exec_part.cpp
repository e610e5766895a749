/*
 * Fills one shared parameter block with far addresses and hands it to DOS for each child, so
 * PrepareExecParamBlock must run before ExecPart, which passes the block as it stands.
 */
#include "kit/exec_part.h"

#include "pc/rt/dos.h"
#include "pc/rt/dos_calls.h"

namespace {
constexpr uint32_t FcbSize = 37;
dos::FarBlock CommandTail("CommandTail", 2);
dos::FarBlock BlankFcb("BlankFcb", FcbSize);
}  // namespace

dos::FarBlock ExecParamBlock("ExecParamBlock", ExecParamBlockSize);

void PrepareExecParamBlock() {
  dos::pokeb(CommandTail.at(0), 0);
  dos::pokeb(CommandTail.at(1), 0x0D);
  dos::FillFar(BlankFcb.ptr(), 0, FcbSize);
  dos::FillFar(BlankFcb.at(1), ' ', 11);  // file name and extension
  pc::FarPtr block = ExecParamBlock.ptr();
  dos::pokew(block, 0);
  // Far pointers are stored offset first: the tail's offset at byte 2, its segment at byte 4.
  dos::pokew(block + 2, CommandTail.ptr().off);
  dos::pokew(block + 4, CommandTail.ptr().seg);
  dos::pokew(block + 6, BlankFcb.ptr().off);
  dos::pokew(block + 8, BlankFcb.ptr().seg);
  dos::pokew(block + 10, BlankFcb.ptr().off);
  dos::pokew(block + 12, BlankFcb.ptr().seg);
}

ExecOutcome ExecPart(pc::FarPtr part_file_name) {
  ExecOutcome outcome{dos::Exec(part_file_name, ExecParamBlock.ptr()), 0};
  if (!outcome.dos_error) outcome.child_exit_code = dos::ChildExitWord();
  return outcome;
}
