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

DoorProcess::DoorProcess(Channel channel, const std::string& doorDir, std::vector<std::string> args,
                         std::vector<std::string> env) {
  std::vector<std::string> argv{KESTROVA_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  if (channel == Channel::Pty) {
    int master = -1;
    struct winsize size{25, 80, 0, 0};
    pid_ = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (::chdir(doorDir.c_str()) != 0) ::_exit(120);
      std::vector<char*> cargv;
      for (std::string& a : argv) cargv.push_back(a.data());
      cargv.push_back(nullptr);
      ::setenv("LANG", "C", 1);
      for (std::string& setting : env) ::putenv(setting.data());
      ::execv(cargv[0], cargv.data());
      ::_exit(121);
    }
    fd_ = master;
  } else {
    int pair[2];
    ::socketpair(AF_UNIX, SOCK_STREAM, 0, pair);
    childFd_ = kChildSocketFd;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(pair[0]);
      if (pair[1] != kChildSocketFd) {
        ::dup2(pair[1], kChildSocketFd);
        ::close(pair[1]);
      }
      int devnull = ::open("/dev/null", O_RDWR);
      ::dup2(devnull, 0);
      ::dup2(devnull, 1);
      if (::chdir(doorDir.c_str()) != 0) ::_exit(120);
      std::vector<char*> cargv;
      for (std::string& a : argv) cargv.push_back(a.data());
      cargv.push_back(nullptr);
      for (std::string& setting : env) ::putenv(setting.data());
      ::execv(cargv[0], cargv.data());
      ::_exit(121);
    }
    ::close(pair[1]);
    fd_ = pair[0];
  }
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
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
