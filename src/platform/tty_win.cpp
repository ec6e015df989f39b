// The console as the sysop's terminal on Windows.
//
// Raw mode turns off line input, echo and the processing of Ctrl-C on the console's input, and
// lets its output interpret the ANSI sequences the door sends, in code page 437, the door's own
// character set; leave() puts back the modes and the code page found. On a console that refuses
// the ANSI processing (Windows before 10) the door's output is drawn through the console
// functions (console_draw_win.h), or, where those fail too, the kit shows plain text.
#include "platform/tty.h"

#include <windows.h>

#include <cstdlib>
#include <string_view>

#include "platform/console_draw_win.h"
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
    // makes a test's console refuse it as well ("plain": the console functions too).
    const char* knob = std::getenv("KESTROVA_CONSOLE_WITHOUT_ANSI");
    const bool refused = knob != nullptr ||
                         !::SetConsoleMode(output, saved_->outputMode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    if (refused) {
      ::SetConsoleMode(output, saved_->outputMode | ENABLE_PROCESSED_OUTPUT);
      const bool drawn = !(knob && std::string_view(knob) == "plain") && win::canDrawOnConsole(output);
      if (drawn) win::setDrawnConsole(output);
      output_ = drawn ? Output::DrawnByConsoleFunctions : Output::EscapesShownAsText;
    }
    ::SetConsoleOutputCP(437);
  }
  active_ = true;
  fd_ = fd;
  return true;
}

void RawMode::leave() {
  if (!active_) return;
  ::SetConsoleMode(saved_->input, saved_->inputMode);
  if (win::drawnConsole() == saved_->output) win::setDrawnConsole(nullptr);
  if (saved_->output) {
    ::SetConsoleMode(saved_->output, saved_->outputMode);
    if (saved_->outputCodePage) ::SetConsoleOutputCP(saved_->outputCodePage);
  }
  active_ = false;
}

}  // namespace platform
