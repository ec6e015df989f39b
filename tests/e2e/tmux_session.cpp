// tmux driven through its command line.
#include "e2e/tmux_session.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

namespace {

std::string run(const std::string& command) {
  std::string out;
  if (std::FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// text as one word for the shell.
std::string quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::atomic<int> g_sessions{0};

// A name no other tmux server on the machine has: a server left by an earlier run that was killed
// may hold a name made of a process id the kernel has since handed out again.
std::string socketName() {
  static const unsigned seed = std::random_device{}();
  return "kestrova-tmux-" + std::to_string(::getpid()) + "-" + std::to_string(seed) + "-" + std::to_string(++g_sessions);
}

}  // namespace

TmuxSession::TmuxSession(const std::string& dir, const std::string& command)
    : socket_(socketName()) {
  // The shell stays (sleeping) after the command, so the window keeps its last screen.
  const std::string shell = command + "; echo \"[ended $?]\"; exec sleep 3600";
  run(tmux() + " new-session -d -s main -x 80 -y 25 -c " + quoted(dir) + " " + quoted(shell) + " 2>&1");
  socketPath_ = run(tmux() + " display-message -p -t main '#{socket_path}' 2>/dev/null");
  while (!socketPath_.empty() && socketPath_.back() == '\n') socketPath_.pop_back();
}

// A killed server can leave its socket file behind; it goes too.
TmuxSession::~TmuxSession() {
  run(tmux() + " kill-server 2>/dev/null");
  if (!socketPath_.empty()) ::unlink(socketPath_.c_str());
}

bool TmuxSession::available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

std::string TmuxSession::screen() const { return run(tmux() + " capture-pane -p -t main"); }

bool TmuxSession::waitFor(const std::string& text, std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (screen().find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void TmuxSession::type(const std::string& keys) const {
  if (!keys.empty()) run(tmux() + " send-keys -t main -l " + quoted(keys));
}

void TmuxSession::press(const std::string& keyName) const { run(tmux() + " send-keys -t main " + quoted(keyName)); }

// No configuration file: the sysop's own settings must not change what the test sees.
std::string TmuxSession::tmux() const { return "tmux -f /dev/null -L " + socket_; }
