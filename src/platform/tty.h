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
  // True when enter() found a console whose output could not be switched to interpret ANSI
  // sequences (Windows before 10): the escape sequences would show as text there. A terminal
  // of POSIX always interprets them.
  bool outputRefusesEscapes() const { return escapesRefused_; }

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
  int fd_ = -1;
  bool active_ = false;
  bool escapesRefused_ = false;
};

}  // namespace platform
