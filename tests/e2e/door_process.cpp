// Starting the built door in a pseudo-terminal or on a socket pair, and talking to it.
#include "e2e/door_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "screens/shown_text.h"

DoorProcess::DoorProcess(Channel channel, const std::string& doorDir, std::vector<std::string> args) {
  // Everything the child needs is made before the fork: tests start doors from several threads,
  // and a child of a threaded program may not allocate before exec (another thread may have held
  // the allocator's lock at the fork, and the child would wait for it forever).
  std::vector<std::string> argv{KESTROVA_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "LANG=", 5) != 0) env.emplace_back(*e);
  if (channel == Channel::Pty) env.emplace_back("LANG=C");
  std::vector<char*> cenv;
  for (std::string& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);
  if (channel == Channel::Pty) {
    int master = -1;
    struct winsize size{25, 80, 0, 0};
    pid_ = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (::chdir(doorDir.c_str()) != 0) ::_exit(120);
      ::execve(cargv[0], cargv.data(), cenv.data());
      ::_exit(121);
    }
    fd_ = master;
  } else {
    // Close-on-exec: a door started meanwhile by another test thread must not inherit this
    // caller's line, or closing it would not hang up.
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
      if (::chdir(doorDir.c_str()) != 0) ::_exit(120);
      ::execve(cargv[0], cargv.data(), cenv.data());
      ::_exit(121);
    }
    ::close(pair[1]);
    fd_ = pair[0];
  }
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
}

DoorProcess::~DoorProcess() {
  if (!ended_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (fd_ >= 0) ::close(fd_);
}

bool DoorProcess::readSome(int timeoutMs) {
  if (fd_ < 0) return false;
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return false;
  char buf[4096];
  ssize_t n = ::read(fd_, buf, sizeof buf);
  if (n <= 0) return false;
  output_.append(buf, static_cast<std::size_t>(n));
  return true;
}

// The text since the mark, read as shownText reads it.
bool DoorProcess::seen(const std::string& text) const {
  return shownText(std::string_view(output_).substr(std::min(from_, output_.size()))).find(text) != std::string::npos;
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
    ssize_t n = ::write(fd_, keys.data() + done, keys.size() - done);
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
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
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
