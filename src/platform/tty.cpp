// termios raw mode and isatty.
//
// A BBS often leaves the pty in cooked mode (echo, line buffering, CR/LF translation); the door
// would then see keys only after Enter and the caller would see every key twice. So ECHO, ICANON,
// ISIG, IEXTEN, IXON and ICRNL go off, and OPOST too.
#include "platform/tty.h"

#include <termios.h>
#include <unistd.h>

namespace platform {

struct RawMode::Saved {
  termios settings{};
};

bool isTerminal(int fd) { return ::isatty(fd) == 1; }

RawMode::RawMode() : saved_(std::make_unique<Saved>()) {}

RawMode::~RawMode() = default;

bool RawMode::enter(int fd) {
  if (active_ || !::isatty(fd) || ::tcgetattr(fd, &saved_->settings) != 0) return false;
  termios raw = saved_->settings;
  raw.c_iflag &= ~(IXON | IXOFF | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP);
  raw.c_lflag &= ~(ECHO | ICANON | ISIG | IEXTEN);
  raw.c_oflag &= ~OPOST;
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  active_ = ::tcsetattr(fd, TCSANOW, &raw) == 0;
  if (active_) fd_ = fd;
  return active_;
}

void RawMode::leave() {
  if (active_) ::tcsetattr(fd_, TCSANOW, &saved_->settings);
  active_ = false;
}

}  // namespace platform
