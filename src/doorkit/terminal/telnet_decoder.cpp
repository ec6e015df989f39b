// The telnet and Enter state machine.
#include "doorkit/terminal/telnet_decoder.h"

namespace od::kit {
namespace {
constexpr unsigned char kIac = 0xFF;
constexpr unsigned char kSb = 0xFA;
constexpr unsigned char kSe = 0xF0;
constexpr unsigned char kWill = 0xFB;  // WILL, WONT, DO, DONT are 0xFB..0xFE
}  // namespace

void TelnetDecoder::feed(unsigned char byte, std::string& out) {
  switch (state_) {
    case State::AfterCr:
      // The second half of CR LF or CR NUL belongs to the Enter already given.
      state_ = State::Data;
      if (byte == '\n' || byte == 0) return;
      break;
    case State::Iac:
      if (byte == kIac) {
        state_ = State::Data;
        out.push_back(static_cast<char>(kIac));
      } else if (byte >= kWill) {
        state_ = State::IacOption;
      } else if (byte == kSb) {
        state_ = State::Sub;
      } else {
        state_ = State::Data;  // a two-byte command, or a stray byte after IAC
      }
      return;
    case State::IacOption:
      state_ = State::Data;
      return;
    case State::Sub:
      if (byte == kIac) state_ = State::SubIac;
      return;
    case State::SubIac:
      state_ = byte == kSe ? State::Data : State::Sub;
      return;
    case State::Data:
      break;
  }

  if (byte == kIac && telnet_) {
    state_ = State::Iac;
  } else if (byte == '\r') {
    out.push_back('\r');
    state_ = State::AfterCr;
  } else if (byte == '\n') {
    out.push_back('\r');
  } else if (byte != 0) {
    out.push_back(static_cast<char>(byte));
  }
}

std::string TelnetDecoder::decode(std::string_view bytes) {
  std::string out;
  for (unsigned char b : bytes) feed(b, out);
  return out;
}

}  // namespace od::kit
