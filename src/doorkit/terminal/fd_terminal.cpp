// Reading and writing the caller's line on file descriptors.
//
// The line is put into raw mode when it is a terminal (the BBS may have left it cooked) and
// handed back as it was found by restore(). A hang-up is EOF or a read error, and any failed
// write (EPIPE).
#include "doorkit/terminal/fd_terminal.h"

#include "platform/channel.h"

namespace od::kit {

FdTerminal::FdTerminal(int inFd, int outFd, FdOptions options)
    : inFd_(inFd), outFd_(outFd), options_(options), decoder_(options.telnet) {
  if (options_.input && options_.rawMode) raw_.enter(inFd_);
  if (!showsAnsi()) options_.plainOutput = true;
}

std::string FdTerminal::fallbackNotice() const {
  switch (raw_.output()) {
    case platform::RawMode::Output::DrawnByConsoleFunctions:
      return "This console has no ANSI processing (Windows before 10): the door draws its screens through the "
             "console functions.";
    case platform::RawMode::Output::EscapesShownAsText:
      return "This console cannot show ANSI colours and cursor moves (Windows before 10): plain text only.";
    case platform::RawMode::Output::Ansi: break;
  }
  return "";
}

FdTerminal::~FdTerminal() { restore(); }

void FdTerminal::restore() { raw_.leave(); }

bool FdTerminal::fill(int timeoutMs) {
  unsigned char buffer[256];
  long got = platform::readWithTimeout(inFd_, buffer, sizeof buffer, timeoutMs);
  if (got == platform::kChannelHangUp) return false;
  if (got == 0) return true;  // nothing yet, or a signal cut the wait short
  if (pendingAt_ == pending_.size()) {
    pending_.clear();
    pendingAt_ = 0;
  }
  for (long i = 0; i < got; ++i) decoder_.feed(buffer[i], pending_);
  return true;
}

int FdTerminal::readByte(int timeoutMs) {
  if (pendingAt_ < pending_.size()) return static_cast<unsigned char>(pending_[pendingAt_++]);
  if (!options_.input || hungUp_) return kReadHangUp;
  if (!fill(timeoutMs)) {
    hungUp_ = true;
    return kReadHangUp;
  }
  if (pendingAt_ < pending_.size()) return static_cast<unsigned char>(pending_[pendingAt_++]);
  return kReadTimeout;
}

bool FdTerminal::inputPending() {
  return pendingAt_ < pending_.size() || (options_.input && !hungUp_ && platform::inputWaiting(inFd_));
}

void FdTerminal::discardInput() {
  pending_.clear();
  pendingAt_ = 0;
  if (!options_.input || hungUp_) return;
  // Whatever the line holds now; what arrives later is kept.
  for (int round = 0; round < 64; ++round) {
    if (!platform::inputWaiting(inFd_)) break;
    if (!fill(0)) {
      hungUp_ = true;
      break;
    }
    pending_.clear();
    pendingAt_ = 0;
  }
}

std::string FdTerminal::transformOutput(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) {
    if (options_.plainOutput) {
      // Drop ESC x and ESC [ ... final, keeping state across writes.
      if (esc_ == EscState::Esc) {
        esc_ = b == '[' ? EscState::Csi : EscState::Text;
        continue;
      }
      if (esc_ == EscState::Csi) {
        if (b >= 0x40 && b <= 0x7E) esc_ = EscState::Text;
        continue;
      }
      if (b == 0x1B) {
        esc_ = EscState::Esc;
        continue;
      }
    }
    if (options_.socket && b == 0xFF) b = ' ';  // never an IAC on the wire
    out.push_back(static_cast<char>(b));
  }
  return out;
}

bool FdTerminal::write(std::string_view bytes) {
  const bool asGiven = !options_.socket && !options_.plainOutput;
  const bool written = asGiven ? platform::writeAll(outFd_, bytes, options_.socket)
                               : platform::writeAll(outFd_, transformOutput(bytes), options_.socket);
  return written || options_.outputMayFail;
}

}  // namespace od::kit
