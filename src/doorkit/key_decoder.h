// Turns typed bytes into keys: ordinary bytes are themselves, ANSI cursor-key sequences become
// the kit's extended key codes (ESC [ A up ... ESC [ 6 ~ page down, and the ESC O forms that
// terminals in application-cursor mode send).
//
// An ESC may be the Escape key or the start of a sequence; only time tells them apart. The
// decoder holds the bytes of an unfinished sequence back (pending()) and the reader, which knows
// the clock, calls flush() when nothing more arrived in time: what was held back then counts as
// the keys typed. A complete CSI sequence the door has no key for (ESC [ Z, a cursor-position
// report) is dropped rather than typed into a prompt.
#pragma once

#include <string>
#include <vector>

namespace od::kit {

class KeyDecoder {
 public:
  // Appends the keys this byte completes.
  void feed(unsigned char byte, std::vector<int>& keys);
  // True while the bytes of a possible escape sequence are held back.
  bool pending() const { return state_ != State::Idle; }
  // Nothing followed in time: the held bytes are keys as typed (a lone ESC is Escape).
  void flush(std::vector<int>& keys);
  void reset();

 private:
  enum class State { Idle, Esc, Csi, Ss3 };
  void release(std::vector<int>& keys);
  State state_ = State::Idle;
  std::string held_;  // the bytes after ESC
  bool overlong_ = false;
};

}  // namespace od::kit
