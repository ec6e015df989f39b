// A terminal multiplexer beside the door: tmux, fed the door's own bytes in a pane of 80x25 and
// re-rendering that pane for a client whose terminal is the description of bbs_terminfo.h. The
// bytes tmux sends its client for each reply stand beside the door's, step kind by step kind.
//
// The door's glyphs reach tmux as stand-ins (glyph_stand.h), the rest of its bytes as they are.
// A reply is taken as done when the client has had nothing more for a short while, so a byte
// tmux sends late counts for the next reply; the figures per kind are close, not exact.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "bbs_terminfo.h"
#include "glyph_stand.h"

class TmuxPeer {
 public:
  explicit TmuxPeer(const std::filesystem::path& folder) : folder_(folder) {
    if (!compileBbsTerminfo(folder)) return;
    socket_ = (folder / "tmux.sock").string();
    const std::string fifo = (folder / "pane.fifo").string();
    if (mkfifo(fifo.c_str(), 0600) != 0) return;
    // The pane shows what comes through the fifo, untouched by the pane's own line discipline.
    const std::string start = "tmux -S '" + socket_ + "' -f /dev/null new-session -d -x 80 -y 25 \"stty raw -echo; exec cat '" +
                              fifo + "'\" && tmux -S '" + socket_ + "' set -g status off >/dev/null";
    if (std::system(start.c_str()) != 0) return;
    started_ = true;
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    client_ = forkpty(&master_, nullptr, nullptr, &size);
    if (client_ < 0) return;
    if (client_ == 0) {
      setenv("TERM", kBbsTerminal, 1);
      setenv("TERMINFO", folder.c_str(), 1);
      setenv("LANG", "C", 1);
      unsetenv("LC_ALL");
      unsetenv("TMUX");
      execlp("tmux", "tmux", "-S", socket_.c_str(), "attach", static_cast<char*>(nullptr));
      _exit(127);
    }
    pane_ = open(fifo.c_str(), O_WRONLY);
    if (pane_ < 0) return;
    // What tmux sends on attaching (its own queries, the first drawing) is not the door's.
    drain(std::chrono::milliseconds(1500));
    ready_ = true;
  }
  ~TmuxPeer() {
    if (pane_ >= 0) close(pane_);
    if (started_) std::system(("tmux -S '" + socket_ + "' kill-server 2>/dev/null").c_str());
    if (client_ > 0) {
      kill(client_, SIGTERM);
      waitpid(client_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  TmuxPeer(const TmuxPeer&) = delete;
  TmuxPeer& operator=(const TmuxPeer&) = delete;

  bool ready() const { return ready_; }
  std::size_t glyphsShared() const { return stand_.shared(); }

  // The bytes tmux sends its client once the pane has had the door's bytes of one reply.
  std::size_t show(std::string_view doorBytes) {
    if (!ready_) return 0;
    const std::string bytes = standIns(doorBytes);
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t n = write(pane_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return 0;
      done += static_cast<std::size_t>(n);
    }
    return drain(std::chrono::milliseconds(bytes.empty() ? 0 : 60));
  }

 private:
  // The door's glyphs as stand-ins; sequences and the control bytes that act, as they are.
  std::string standIns(std::string_view bytes) {
    std::string out;
    for (unsigned char ch : bytes) {
      if (escape_ == 1) {
        escape_ = ch == '[' ? 2 : 0;
        out.push_back(static_cast<char>(ch));
      } else if (escape_ == 2) {
        if (ch >= 0x40 && ch <= 0x7E) escape_ = 0;
        out.push_back(static_cast<char>(ch));
      } else if (ch == 0x1B) {
        escape_ = 1;
        out.push_back(static_cast<char>(ch));
      } else if (ch == '\r' || ch == '\n' || ch == '\b' || ch == '\t' || ch == 7) {
        out.push_back(static_cast<char>(ch));
      } else {
        out.push_back(stand_(ch));
      }
    }
    return out;
  }

  // Reads the client's output until it has been quiet for `quiet` (at most 3 s in all).
  std::size_t drain(std::chrono::milliseconds quiet) {
    std::size_t total = 0;
    const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    char buffer[65536];
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      const int wait = static_cast<int>(quiet.count() > 0 ? quiet.count() : 20);
      if (poll(&p, 1, wait) <= 0 || std::chrono::steady_clock::now() > stop) break;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      total += static_cast<std::size_t>(n);
    }
    return total;
  }

  std::filesystem::path folder_;
  std::string socket_;
  bool started_ = false, ready_ = false;
  pid_t client_ = -1;
  int master_ = -1, pane_ = -1;
  int escape_ = 0;  // 1 after ESC, 2 inside a control sequence
  GlyphStand stand_;
};
