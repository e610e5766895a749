/*
 * Lets a program go on only when the video mode and the run marker show that it was started
 * properly, then fills the three global pointers from the mailbox. A failed test ends in
 * ReportNotLoaded, which does not return, so the pointers are copied only after both tests pass.
 */
#include "kit/startup_check.h"

#include <string>

#include "kit/exit_codes.h"
#include "kit/mailbox.h"
#include "kit/retrace.h"
#include "pc/rt/dos.h"

pc::FarPtr VoiceDriverPtr;
pc::FarPtr VoiceStatusPtr;
pc::FarPtr PalettePtr;

void CheckMailbox(NotLoadedVariant variant) {
  // The mode comes first because the marker lies in graphics memory, which text mode does not map
  // at A000h.
  RequireVideoMode13(variant);
  RequireNormalRunMarker(variant);
  CopyMailboxPointers();
}

void RequireVideoMode13(NotLoadedVariant variant) {
  // All eight bits count: 93h, which is mode 13h with the keep-memory bit, is refused too.
  if (GetVideoMode() != 0x13) ReportNotLoaded(variant);
}

void RequireNormalRunMarker(NotLoadedVariant variant) {
  if (ReadRunMarker() != NormalRunMarker) ReportNotLoaded(variant);
}

void CopyMailboxPointers() {
  VoiceDriverPtr = ReadMailboxPtr(Mailbox::VoiceDriverPtr);
  VoiceStatusPtr = ReadMailboxPtr(Mailbox::VoiceStatusPtr);
  PalettePtr = ReadMailboxPtr(Mailbox::PalettePtr);
}

void ReportNotLoaded(NotLoadedVariant variant) {
  std::string text =
      "\r\n\r\n"
      "Sorry Dude!\r\n"
      "this file must be loaded by the original loader: !KV.EXE\r\n"
      "it seems you tried to call this file directly, but as a matter of fact\r\n"
      "this won't work! If this error occurs altough you used the loader";
  text += variant.fourth_line_ends_with_then ? " then\r\n" : "\r\n";
  text +=
      "please get in touch with ZELKO (address available by /? in the loader!)\r\n"
      "\r\n";
  uint16_t error = dos::WriteStdout(text);
  if (error != 0 && variant.write_error_is_exit_code) dos::Halt(uint8_t(error));
  dos::Halt(PlainExitCode);
}
