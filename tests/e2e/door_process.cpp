// Starting the built door in a pseudo-terminal or on a socket pair, and talking to it.
#include "e2e/door_process.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "doorkit/terminal/cp437.h"
#include "e2e/listen_ports.h"
#include "screens/shown_text.h"
#include "support/ansi_decoder.h"

namespace {

// A Linux path as Wine's Z: drive names it.
std::string wineName(const std::string& path) {
  std::string name = "Z:";
  for (char c : path) name.push_back(c == '/' ? '\\' : c);
  if (name.size() > 2 && name.back() == '\\') name.pop_back();
  return name;
}

// What a child runs and with which settings, all made before the fork: tests start doors from
// several threads, and a child of a threaded program may not allocate before exec (another
// thread may have held the allocator's lock at the fork, and the child would wait for it
// forever).
struct ChildStart {
  ChildStart(std::vector<std::string> argv, const std::vector<std::string>& env, bool cLocale) : words(std::move(argv)) {
    std::vector<std::string> changes;
    if (cLocale) changes.emplace_back("LANG=C");
    changes.insert(changes.end(), env.begin(), env.end());
    auto nameOf = [](const std::string& s) { return s.substr(0, s.find('=') + 1); };
    for (char** e = environ; *e; ++e) settings.emplace_back(*e);
    // Each change replaces the setting of its name, as putenv would.
    for (const std::string& change : changes) {
      settings.erase(std::remove_if(settings.begin(), settings.end(),
                                    [&](const std::string& s) { return nameOf(s) == nameOf(change); }),
                     settings.end());
      settings.push_back(change);
    }
    for (std::string& w : words) argv_.push_back(w.data());
    argv_.push_back(nullptr);
    for (std::string& s : settings) envp_.push_back(s.data());
    envp_.push_back(nullptr);
  }
  std::vector<std::string> words, settings;
  std::vector<char*> argv_, envp_;
};

// The child's part of a start: in the door directory, with the settings, running argv (its
// first word found on the PATH unless it names a path).
[[noreturn]] void runInDoorDir(const std::string& doorDir, ChildStart& start) {
  if (::chdir(doorDir.c_str()) != 0) ::_exit(120);
  ::execvpe(start.argv_[0], start.argv_.data(), start.envp_.data());
  ::_exit(121);
}

// argv in a pseudo-terminal of 80 x 25; master is our end of it.
pid_t startInPty(const std::string& doorDir, std::vector<std::string>& argv, std::vector<std::string>& env,
                 int& master) {
  ChildStart start(argv, env, true);
  struct winsize size{25, 80, 0, 0};
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) runInDoorDir(doorDir, start);
  return pid;
}

}  // namespace

std::vector<std::string> builtDoor() { return {KESTROVA_BINARY}; }

std::vector<std::string> defaultDoor() {
  const char* cross = std::getenv("KESTROVA_CROSS_DOOR");
  if (!cross || !*cross) return builtDoor();
  std::vector<std::string> words;
  std::istringstream in(cross);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

DoorProcess::DoorProcess(Channel channel, const std::string& doorDir, std::vector<std::string> args,
                         std::vector<std::string> env, AnsweringTerminal terminal, std::vector<std::string> program)
    : answers_(terminal) {
  std::vector<std::string> argv = program.empty() ? defaultDoor() : std::move(program);
  argv.insert(argv.end(), args.begin(), args.end());
  if (channel == Channel::WineSocket) {
    wine_ = true;
    const char* build = std::getenv("KESTROVA_WINDOWS_BUILD");
    int port = 0;
    const int listener = listenOnLoopback(1, port);
    if (listener < 0) return;
    std::vector<std::string> wargv{"timeout", "-k", "5", "180", "wine",
                                   wineName(std::string(build ? build : "") + "/door_on_socket.exe"),
                                   std::to_string(port)};
    for (const std::string& a : args) wargv.push_back(a);
    ChildStart start(wargv, env, false);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(listener);
      int devnull = ::open("/dev/null", O_RDWR);
      ::dup2(devnull, 0);
      ::dup2(devnull, 1);
      runInDoorDir(doorDir, start);
    }
    // Wine's first start in a new prefix takes a while: the call may take a minute to come.
    pollfd ready{listener, POLLIN, 0};
    if (::poll(&ready, 1, 60000) == 1) fd_ = ::accept(listener, nullptr, nullptr);
    ::close(listener);
    if (fd_ >= 0) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    return;
  }
  if (channel == Channel::WineLocal) {
    wine_ = true;
    const char* build = std::getenv("KESTROVA_WINDOWS_BUILD");
    std::vector<std::string> wargv{"timeout", "-k", "5", "180", "wine", wineName(std::string(build ? build : "") + "/ZAB_KS32.EXE")};
    for (const std::string& a : args) wargv.push_back(a);
    // In a pseudo-terminal, Wine gives the program a console on it: the sysop's console.
    int master = -1;
    pid_ = startInPty(doorDir, wargv, env, master);
    fd_ = master;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    return;
  }
  if (channel == Channel::Pty) {
    int master = -1;
    pid_ = startInPty(doorDir, argv, env, master);
    fd_ = master;
  } else {
    // Close-on-exec: a door started meanwhile by another test thread must not inherit this
    // caller's line, or closing it would not hang up.
    ChildStart start(argv, env, false);
    int pair[2];
    ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair);
    childFd_ = kChildSocketFd;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(pair[0]);
      if (pair[1] != kChildSocketFd) {
        ::dup2(pair[1], kChildSocketFd);  // the copy is not close-on-exec
        ::close(pair[1]);
      } else {
        ::fcntl(kChildSocketFd, F_SETFD, 0);
      }
      int devnull = ::open("/dev/null", O_RDWR);
      ::dup2(devnull, 0);
      ::dup2(devnull, 1);
      runInDoorDir(doorDir, start);
    }
    ::close(pair[1]);
    fd_ = pair[0];
  }
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
}

DoorProcess::~DoorProcess() {
  // timeout passes SIGTERM on to Wine; SIGKILL would leave Wine's processes behind.
  if (!ended_ && pid_ > 0 && wine_) {
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 100 && ::waitpid(pid_, nullptr, WNOHANG) != pid_; ++i) ::usleep(50000);
  }
  if (!ended_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (fd_ >= 0) ::close(fd_);
  if (writeFd_ >= 0) ::close(writeFd_);
}

bool DoorProcess::readSome(int timeoutMs) {
  if (fd_ < 0) return false;
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return false;
  char buf[4096];
  ssize_t n = ::read(fd_, buf, sizeof buf);
  if (n <= 0) return false;
  output_.append(buf, static_cast<std::size_t>(n));
  // The caller's terminal answers the door's questions at once; a few bytes always fit the line.
  const std::string answers = answers_.feed(std::string_view(buf, static_cast<std::size_t>(n)));
  if (!answers.empty()) {
    const ssize_t written = ::write(writeFd_ >= 0 ? writeFd_ : fd_, answers.data(), answers.size());
    static_cast<void>(written);
  }
  return true;
}

// The text since the mark, read as shownText reads it.
namespace {

// A UTF-8 terminal's bytes as the code-page-437 bytes the door's screen holds: each character
// that code page has becomes its byte, any other a '?'. Commands are ASCII and stay as they are.
std::string cp437FromUtf8(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || i + static_cast<std::size_t>(length) > bytes.size()) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    char32_t c = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0x3F);
    const int byte = od::kit::cp437FromUnicode(c);
    out.push_back(byte >= 0 ? static_cast<char>(byte) : '?');
    i += static_cast<std::size_t>(length);
  }
  return out;
}

}  // namespace

bool DoorProcess::seen(const std::string& text) const {
  std::string shown = shownText(std::string_view(output_).substr(std::min(from_, output_.size())));
  // Wine's console breaks its lines where it likes, within a sentence too.
  if (wine_) shown.erase(std::remove_if(shown.begin(), shown.end(), [](char c) { return c == '\r' || c == '\n'; }), shown.end());
  if (shown.find(text) != std::string::npos) return true;
  // Each reply goes out as the change of the screen only, so a text partly on the screen
  // before is not sent whole: once something came after the mark, the screen a terminal shows
  // counts too.
  if (wine_ || output_.size() <= from_) return false;
  return screen().find(text) != std::string::npos;
}

const std::string& DoorProcess::screen() const {
  if (screenDecoded_ != output_.size() || screenRows_.empty()) {
    AnsiDecoder terminal;
    const bool utf8 = answers_.kind() == AnsweringTerminal::Utf8 || answers_.kind() == AnsweringTerminal::Utf8WideAmbiguous;
    terminal.feed(utf8 ? cp437FromUtf8(output_) : output_);
    screenRows_.clear();
    for (int r = 1; r <= od::kit::kScreenRows; ++r) {
      for (int c = 1; c <= od::kit::kScreenColumns; ++c) screenRows_.push_back(static_cast<char>(terminal.ch(r, c)));
      screenRows_.push_back('\n');
    }
    screenDecoded_ = output_.size();
  }
  return screenRows_;
}

bool DoorProcess::waitFor(const std::string& text, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (seen(text)) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (!readSome(static_cast<int>(std::min<long>(left.count(), 100)))) {
      int status;
      if (!ended_ && ::waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        status_ = status;
        while (readSome(50)) {
        }
        return seen(text);
      }
    }
  }
}

void DoorProcess::send(const std::string& keys) {
  std::size_t done = 0;
  while (done < keys.size()) {
    ssize_t n = ::write(writeFd_ >= 0 ? writeFd_ : fd_, keys.data() + done, keys.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else {
      readSome(20);  // the door may be waiting for us to read before it reads again
    }
  }
}

void DoorProcess::signal(int number) {
  if (pid_ > 0 && !ended_) ::kill(pid_, number);
}

void DoorProcess::hangUp() {
  if (writeFd_ >= 0) ::close(writeFd_);
  writeFd_ = -1;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool DoorProcess::waitStopped(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!ended_) {
    int status;
    const int got = ::waitpid(pid_, &status, WNOHANG | WUNTRACED);
    if (got == pid_ && WIFSTOPPED(status)) return true;
    if (got == pid_) {
      ended_ = true;
      status_ = status;
      return false;
    }
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (!readSome(20)) ::usleep(20000);
  }
  return false;
}

int DoorProcess::wait(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!ended_) {
    int status;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      ended_ = true;
      status_ = status;
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      ended_ = true;
      return -1;
    }
    if (!readSome(20)) ::usleep(20000);
  }
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}
