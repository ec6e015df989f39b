// Reading and writing the caller's line on file descriptors.
//
// Raw mode: a BBS often leaves the pty in cooked mode (echo, line buffering, CR/LF translation);
// the door would then see keys only after Enter and the caller would see every key twice. So
// ECHO, ICANON, ISIG, IEXTEN, IXON and ICRNL go off, and OPOST too, since the door sends its own
// CR LF. The settings found are put back by restore().
//
// A hang-up is EOF, EIO, ECONNRESET or any other read error, and any failed write (EPIPE).
#include "doorkit/fd_terminal.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "doorkit/cp437.h"

namespace od::kit {

FdTerminal::FdTerminal(int inFd, int outFd, FdOptions options)
    : inFd_(inFd), outFd_(outFd), options_(options), decoder_(options.telnet) {
  if (options_.input && options_.rawMode && ::isatty(inFd_) && ::tcgetattr(inFd_, &saved_) == 0) {
    termios raw = saved_;
    raw.c_iflag &= ~(IXON | IXOFF | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP);
    raw.c_lflag &= ~(ECHO | ICANON | ISIG | IEXTEN);
    raw.c_oflag &= ~OPOST;
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    rawSet_ = ::tcsetattr(inFd_, TCSANOW, &raw) == 0;
  }
}

FdTerminal::~FdTerminal() { restore(); }

void FdTerminal::restore() {
  if (rawSet_) ::tcsetattr(inFd_, TCSANOW, &saved_);
  rawSet_ = false;
}

bool FdTerminal::fill(int timeoutMs) {
  pollfd waitFor{inFd_, POLLIN, 0};
  int ready = ::poll(&waitFor, 1, timeoutMs < 0 ? -1 : timeoutMs);
  if (ready == 0 || (ready < 0 && errno == EINTR)) return true;  // nothing yet, or a signal
  if (ready < 0) return false;
  unsigned char buffer[256];
  ssize_t got = ::read(inFd_, buffer, sizeof buffer);
  if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return true;
  if (got <= 0) return false;
  if (pendingAt_ == pending_.size()) {
    pending_.clear();
    pendingAt_ = 0;
  }
  for (ssize_t i = 0; i < got; ++i) decoder_.feed(buffer[i], pending_);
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

void FdTerminal::discardInput() {
  pending_.clear();
  pendingAt_ = 0;
  if (!options_.input || hungUp_) return;
  // Whatever the line holds now; what arrives later is kept.
  for (int round = 0; round < 64; ++round) {
    pollfd waitFor{inFd_, POLLIN, 0};
    if (::poll(&waitFor, 1, 0) <= 0) break;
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
    if (options_.utf8Output) out += cp437ToUtf8(b);
    else out.push_back(static_cast<char>(b));
  }
  return out;
}

bool FdTerminal::writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t sent = options_.socket ? ::send(outFd_, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                                   : ::write(outFd_, bytes.data(), bytes.size());
    if (sent > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(sent));
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd waitFor{outFd_, POLLOUT, 0};
      if (::poll(&waitFor, 1, 30000) > 0) continue;
    }
    return false;
  }
  return true;
}

bool FdTerminal::write(std::string_view bytes) {
  bool written = !options_.socket && !options_.utf8Output && !options_.plainOutput ? writeAll(bytes)
                                                                                   : writeAll(transformOutput(bytes));
  return written || options_.outputMayFail;
}

}  // namespace od::kit
