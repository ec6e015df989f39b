// The first screen over a telnet socket. The built door is started as a BBS starts it, on one end
// of a TCP connection on 127.0.0.1 named in DOOR32.SYS; this program is the caller's terminal on
// the other end and answers the door's start-up probe as a code-page-437 terminal does. Measured
// in each run: from the terminal's last answer to the first byte after it, and to the last byte
// of the first screen (a new caller's first question, after which the door waits for a key).
//
//   bench_socket_start_bench [runs]        20 runs unless told
//
// The slowest run's first screen has to come within 5 ms of the answer: a small write held
// behind the one before it (Nagle's algorithm waiting for a delayed acknowledgement) costs some
// 40 ms. KESTROVA_DOOR names another build of the door to measure (the one beside the bench by
// default). Exit code 1 when a run is slower or fails.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/door_dir.h"
// The benchmark programs link only the core library; the test sources come in as sources.
#include "../tests/e2e/listen_ports.cpp"
#include "../tests/support/terminal_answers.cpp"

namespace {

using Clock = std::chrono::steady_clock;

// The door's number for the caller's socket, as DOOR32.SYS names it.
constexpr int kDoorSocketFd = 7;
// Once the first screen is out the door waits for a key: this long without a byte ends it.
constexpr int kQuietMs = 300;
// A run that has not shown its first screen by then has failed.
constexpr int kRunLimitMs = 10000;
constexpr double kTargetMs = 5.0;

struct Run {
  bool ok = false;
  double firstByteMs = 0;  // answer to the first byte after it
  double screenMs = 0;     // answer to the first screen's last byte
  std::size_t screenBytes = 0;
};

void prepare(const DoorDir& dir) {
  dir.write("ZAB_KS.CFG", "SystemName Bench BBS\nMaxGames 3\n");
  dir.write("DOOR32.SYS", "2\n" + std::to_string(kDoorSocketFd) +
                              "\n38400\nBench BBS 1.0\n1\nJane Caller\nJane Caller\n100\n60\n1\n1\n");
}

double msSince(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// One call: the door started on the accepted end of a loopback connection, this side answering.
Run oneRun(const std::string& binary) {
  Run run;
  DoorDir dir;
  prepare(dir);
  int port = 0;
  const int listener = listenOnLoopback(1, port);
  if (listener < 0) return run;
  const int caller = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (caller < 0 || ::connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(listener);
    if (caller >= 0) ::close(caller);
    return run;
  }
  const int door = ::accept(listener, nullptr, nullptr);
  ::close(listener);
  std::vector<std::string> words{binary, "-D", dir.path, "-N", "1"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(door, kDoorSocketFd);  // the copy is not close-on-exec
    const int devnull = ::open("/dev/null", O_RDWR);
    ::dup2(devnull, 0);
    ::dup2(devnull, 1);
    if (::chdir(dir.path.c_str()) != 0) ::_exit(120);
    ::execv(argv[0], argv.data());
    ::_exit(121);
  }
  ::close(door);

  TerminalAnswers terminal(AnsweringTerminal::Cp437);
  int answers = 0;
  Clock::time_point answered{}, first{}, last{};
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kRunLimitMs);
  for (;;) {
    const bool screenStarted = run.screenBytes > 0;
    const int wait = screenStarted ? kQuietMs : static_cast<int>(std::max<long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
    pollfd ready{caller, POLLIN, 0};
    if (::poll(&ready, 1, wait) <= 0) {
      run.ok = screenStarted;
      break;
    }
    char buffer[8192];
    const ssize_t got = ::read(caller, buffer, sizeof buffer);
    const Clock::time_point now = Clock::now();
    if (got <= 0) break;
    if (answers >= 2) {
      if (run.screenBytes == 0) first = now;
      last = now;
      run.screenBytes += static_cast<std::size_t>(got);
      continue;
    }
    const std::string reply = terminal.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
    if (reply.empty()) continue;
    if (::write(caller, reply.data(), reply.size()) != static_cast<ssize_t>(reply.size())) break;
    answered = Clock::now();
    answers += static_cast<int>(std::count(reply.begin(), reply.end(), 'R'));
  }
  if (run.ok) {
    run.firstByteMs = msSince(answered, first);
    run.screenMs = msSince(answered, last);
  }
  // The caller hangs up; the door ends by itself, or is ended.
  ::close(caller);
  int status = 0;
  for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) != pid; ++i) {
    if (i == 99) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
    ::usleep(20000);
  }
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 20;
  const char* door = std::getenv("KESTROVA_DOOR");
  const std::string binary = door && *door ? door : KESTROVA_BUILD_DIR "/ZAB_KS";
  std::vector<double> firstBytes, screens;
  std::size_t bytes = 0;
  int failed = 0;
  for (int i = 0; i < runs; ++i) {
    const Run run = oneRun(binary);
    if (!run.ok) {
      ++failed;
      continue;
    }
    firstBytes.push_back(run.firstByteMs);
    screens.push_back(run.screenMs);
    bytes = run.screenBytes;
  }
  if (screens.empty()) {
    std::printf("no run showed a first screen (%d failed)\n", failed);
    return 1;
  }
  std::sort(firstBytes.begin(), firstBytes.end());
  std::sort(screens.begin(), screens.end());
  auto median = [](const std::vector<double>& v) { return v[v.size() / 2]; };
  std::printf("%5s %6s %14s %14s %14s %14s %7s\n", "runs", "failed", "1st byte med", "1st byte max", "screen med",
              "screen max", "bytes");
  std::printf("%5zu %6d %11.2f ms %11.2f ms %11.2f ms %11.2f ms %7zu\n", screens.size(), failed, median(firstBytes),
              firstBytes.back(), median(screens), screens.back(), bytes);
  const bool met = failed == 0 && screens.back() <= kTargetMs;
  std::printf("first screen within %.0f ms of the answer: %s\n", kTargetMs, met ? "yes" : "NO");
  return met ? 0 : 1;
}
