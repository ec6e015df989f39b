// Terminals: whether a descriptor is one, and raw mode on its input.
//
// Rules: raw mode is entered only on a descriptor that is a terminal and whose settings could be
// read; leave() puts back exactly the settings found, once. Nothing is put back automatically:
// the owner decides when the terminal is handed back (the kit does it on every way out).
#pragma once

#include <memory>

namespace platform {

bool isTerminal(int fd);

// Raw input on a terminal: keys one by one without Enter, no echo, no signal keys, no flow
// control, no CR-to-LF translation, and no output processing (the door sends its own CR LF).
class RawMode {
 public:
  RawMode();
  ~RawMode();
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

  // False when fd is no terminal or its settings cannot be read or changed.
  bool enter(int fd);
  // Back to the settings enter() found; nothing when raw mode is not on.
  void leave();
  bool active() const { return active_; }
  // How the output shows the ANSI sequences the door sends. A terminal of POSIX, and a Windows
  // console in its virtual terminal mode, interpret them. A console that refuses that mode
  // (Windows before 10) has them drawn by the platform through the console functions, or, where
  // even those fail, would show them as text: the kit then leaves them out.
  enum class Output { Ansi, DrawnByConsoleFunctions, EscapesShownAsText };
  Output output() const { return output_; }

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
  int fd_ = -1;
  bool active_ = false;
  Output output_ = Output::Ansi;
};

}  // namespace platform
