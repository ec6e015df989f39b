// Turns the bytes a caller's line delivers into the bytes the door treats as typed keys.
//
// On a raw telnet socket the stream carries telnet commands between the keys: IAC IAC is one
// data byte 0xFF, IAC WILL/WONT/DO/DONT take one option byte, IAC SB ... IAC SE is a
// sub-negotiation and IAC with any other command byte is a two-byte command; none of them are
// keys. On every line Enter arrives as CR NUL, CR LF or a bare CR (a bare LF from pipes and some
// clients), and each is one '\r'. NUL is never a key. The decoder is a small state machine fed
// one byte at a time, so a command split across two reads decodes the same.
#pragma once

#include <string>
#include <string_view>

namespace od::kit {

class TelnetDecoder {
 public:
  // telnet false: the line is a clean channel (a pty or pipe), so 0xFF is an ordinary byte.
  explicit TelnetDecoder(bool telnet) : telnet_(telnet) {}

  // Appends to out the key bytes that this line byte completes (none or one).
  void feed(unsigned char byte, std::string& out);
  std::string decode(std::string_view bytes);
  void reset() { state_ = State::Data; }

 private:
  enum class State { Data, AfterCr, Iac, IacOption, Sub, SubIac };
  bool telnet_;
  State state_ = State::Data;
};

}  // namespace od::kit
