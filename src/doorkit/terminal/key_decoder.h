// Turns typed bytes into keys: ordinary bytes are themselves, the escape sequences that callers'
// terminals send for cursor keys, Home/End/Insert/Delete/PageUp/PageDown and F1 to F12 become the
// kit's extended key codes, the application keypad's SS3 forms become the characters printed on
// its keys, and every other escape sequence is swallowed whole.
//
// Sequences understood (a modifier after ';' is ignored):
//   ESC [ A B C D H F      cursor keys, Home, End (also ESC [ K for End)
//   ESC [ n ~              1/7 Home, 2 Insert, 3 Delete, 4/8 End, 5 PageUp, 6 PageDown,
//                          11-15 F1-F5, 17-21 F6-F10, 23 F11, 24 F12
//   ESC [ P Q R S          F1-F4, bare or with a modifier as xterm sends it (ESC [ 1 ; 2 P);
//                          ESC [ row ; column R, a cursor-position report, is no key
//   ESC [ [ A..E           F1-F5 of the Linux console
//   ESC O A B C D H F      the same keys in application-cursor mode
//   ESC O P Q R S          F1-F4 (VT100, xterm, SyncTERM)
//   ESC O p..y M j..o X    keypad 0-9, Enter, * + , - . / =
//
// An ESC may be the Escape key or the start of a sequence; only time tells them apart. The
// decoder holds the bytes of an unfinished sequence back (pending()) and the reader, which knows
// the clock, calls flush() when nothing more arrived in time: a lone ESC then is Escape, and a
// sequence cut off is dropped. No byte of an escape sequence ever comes out as a typed key. A
// control byte inside a sequence ends it unfinished (dropped) and counts as typed; ESC followed
// by any other byte is Escape and that key, as terminals send Alt with a key.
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
  // Nothing followed in time: a lone ESC is Escape; a sequence cut off is dropped.
  void flush(std::vector<int>& keys);
  void reset();

 private:
  enum class State { Idle, Esc, Csi, Ss3, LinuxFunction };
  State state_ = State::Idle;
  std::string params_;        // parameter bytes of a CSI or SS3 sequence
  bool foreign_ = false;      // private marker, intermediate bytes or overlong: no key of ours
};

}  // namespace od::kit
