// The console as the sysop's terminal on Windows.
//
// Raw mode turns off line input, echo and the processing of Ctrl-C on the console's input, and
// lets its output interpret the ANSI sequences the door sends, in code page 437, the door's own
// character set; leave() puts back the modes and the code page found. A console that refuses
// the ANSI processing (Windows before 10) is reported, and the kit shows plain text there.
#include "platform/tty.h"

#include <windows.h>

#include <cstdlib>

#include "platform/handles_win.h"

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

namespace platform {

struct RawMode::Saved {
  HANDLE input = nullptr;
  DWORD inputMode = 0;
  HANDLE output = nullptr;
  DWORD outputMode = 0;
  UINT outputCodePage = 0;
};

bool isTerminal(int fd) {
  DWORD mode = 0;
  HANDLE handle = static_cast<HANDLE>(win::handleOf(fd));
  return handle && ::GetConsoleMode(handle, &mode);
}

RawMode::RawMode() : saved_(std::make_unique<Saved>()) {}

RawMode::~RawMode() = default;

bool RawMode::enter(int fd) {
  if (active_) return false;
  HANDLE input = static_cast<HANDLE>(win::handleOf(fd));
  if (!input || !::GetConsoleMode(input, &saved_->inputMode)) return false;
  if (!::SetConsoleMode(input, ENABLE_EXTENDED_FLAGS)) return false;
  saved_->input = input;
  HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (output && output != INVALID_HANDLE_VALUE && ::GetConsoleMode(output, &saved_->outputMode)) {
    saved_->output = output;
    saved_->outputCodePage = ::GetConsoleOutputCP();
    // Windows before 10 knows no virtual terminal mode and refuses it. KESTROVA_CONSOLE_WITHOUT_ANSI
    // makes a test's console refuse it as well.
    const bool refused = std::getenv("KESTROVA_CONSOLE_WITHOUT_ANSI") != nullptr ||
                         !::SetConsoleMode(output, saved_->outputMode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    if (refused) ::SetConsoleMode(output, saved_->outputMode | ENABLE_PROCESSED_OUTPUT);
    escapesRefused_ = refused;
    ::SetConsoleOutputCP(437);
  }
  active_ = true;
  fd_ = fd;
  return true;
}

void RawMode::leave() {
  if (!active_) return;
  ::SetConsoleMode(saved_->input, saved_->inputMode);
  if (saved_->output) {
    ::SetConsoleMode(saved_->output, saved_->outputMode);
    if (saved_->outputCodePage) ::SetConsoleOutputCP(saved_->outputCodePage);
  }
  active_ = false;
}

}  // namespace platform
