// A terminal on file descriptors: the one class behind the stdio, socket and local backends,
// which differ only in the options they set.
#pragma once

#include <string>

#include "doorkit/terminal/telnet_decoder.h"
#include "doorkit/terminal/terminal.h"
#include "platform/tty.h"

namespace od::kit {

struct FdOptions {
  bool input = true;          // false: there is no keyboard; reading is a hang-up at once
  bool telnet = false;        // the input is a raw telnet stream
  bool socket = false;        // write with send(), never raising SIGPIPE
  bool plainOutput = false;   // escape sequences removed (output into a file)
  bool rawMode = true;        // put the input into raw mode when it is a tty
  bool outputMayFail = false; // a failed write is not a hang-up (the sysop's console)
};

class FdTerminal : public Terminal {
 public:
  FdTerminal(int inFd, int outFd, FdOptions options);
  ~FdTerminal() override;
  FdTerminal(const FdTerminal&) = delete;
  FdTerminal& operator=(const FdTerminal&) = delete;

  int readByte(int timeoutMs) override;
  bool write(std::string_view bytes) override;
  void restore() override;
  void discardInput() override;
  bool inputPending() override;

  bool inRawMode() const { return raw_.active(); }
  // The console could not show ANSI sequences, so they are left out (plain text).
  bool showsAnsi() const override { return raw_.output() != platform::RawMode::Output::EscapesShownAsText; }
  std::string fallbackNotice() const override;

 private:
  // Reads what has arrived, waiting at most timeoutMs; false on a hang-up.
  bool fill(int timeoutMs);
  std::string transformOutput(std::string_view bytes);

  int inFd_;
  int outFd_;
  FdOptions options_;
  TelnetDecoder decoder_;
  std::string pending_;       // decoded bytes not yet read
  std::size_t pendingAt_ = 0;
  bool hungUp_ = false;
  platform::RawMode raw_;
  enum class EscState { Text, Esc, Csi } esc_ = EscState::Text;
};

}  // namespace od::kit
