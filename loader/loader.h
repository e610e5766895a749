// !KV.EXE: the loader's variables and routines, shared by its modules.
// The loader is one module of global variables and procedures; each .cpp
// file holds one step of it (show sequence, switches, mailbox writes, voice
// driver, load errors, machine checks, help screen, title screens).
#pragma once

#include <cstdint>

#include "pc/api/machine_interface.h"
#include "pc/rt/far_block.h"

namespace loader {

using pc::FarPtr;

// --- Show sequence (show_sequence.cpp) -------------------------------------

extern uint16_t BasePort;
extern uint16_t DmaIrq;
extern bool ForceVga;
extern bool ForceSb;
extern bool NoSb;
extern bool BadParameter;
extern bool UseDriverFile;
extern uint8_t SavedVideoMode;
extern FarPtr SavedTimerVector;
extern uint16_t ChildExitCode;
extern uint16_t DosErrorCode;

// The NUL-terminated name of the part file to run; DOS reads it by far
// pointer. The digit is its sixth character.
extern dos::FarBlock PartFileName;
uint8_t PartDigit();
void SetPartDigit(uint8_t digit);

void RunParts();
void ExecPart();
[[noreturn]] void RestoreAndExit();
void SwapRunTimeVectors();

// --- Switches (switches.cpp) ------------------------------------------------

void ReadSwitches();

// --- Mailbox (mailbox_writes.cpp) ---------------------------------------------

// The five runs the loader writes a Mailbox for.
enum class MailboxRun { FirstIntro, Water, LogoPrep, Final, ClosingIntro };
void WriteMailbox(MailboxRun run);

// --- Voice driver (voice_setup.cpp) -------------------------------------------

extern dos::FarBlock DriverArea;
extern dos::FarBlock VoiceStatus;
extern FarPtr VoiceDriverPtr;
extern uint16_t DriverInitResult;
extern FarPtr VoiceToPlay;
FarPtr TitleLoop();
FarPtr StripLoop();

void InitVoiceDriver();
[[noreturn]] void ReportDriverError();
void CloseVoiceDriver();
void StartVoice();
void LoadDriverFile();

// --- Load errors (load_errors.cpp) --------------------------------------------

[[noreturn]] void ReportLoadError(uint8_t digit);
[[noreturn]] void ReportNoMemory();
void CriticalErrorHandler(pc::Regs& regs);
// Starts a new count of critical errors in a row (before each Exec).
void ResetCriticalErrorCount();

// --- Machine checks (machine_checks.cpp) --------------------------------------

void CheckPartFiles();
bool Is8086();
void Require286();
void CheckVga();

// --- Help screen (help_screen.cpp) --------------------------------------------

void SetCursorShape(uint8_t shape);
[[noreturn]] void ShowHelp();

// --- Title picture (title_picture.cpp) ----------------------------------------

extern dos::FarBlock TitlePicture;
extern dos::FarBlock PaletteBuffer;
extern uint8_t FadeLevel;  // raised by 2 a step of FadeInTitlePalette
void ShowTitlePicture();
void FadeInTitlePalette();
void LoadDacFromVideo();

// --- Wide layout and title strip (wide_layout.cpp) ----------------------------

void EnterWideLayout();
void ShowTitleStrip();

}  // namespace loader
