// A program running in a tmux window of its own (80x25), for the end-to-end tests that look at
// the screen as the sysop's terminal shows it.
//
// Every session has its own tmux server on a socket named after the process and a counter, so
// tests running at the same time never share one; the server is killed when the session ends.
// Waiting for screen text is a bounded poll: it returns as soon as the text is there.
#pragma once

#include <chrono>
#include <string>

class TmuxSession {
 public:
  // Runs command through the shell in dir. When it ends, "[ended N]" with its exit status is
  // printed below its last screen, and the window stays until the session ends.
  TmuxSession(const std::string& dir, const std::string& command);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  static bool available();

  std::string screen() const;
  // True as soon as the text is on the screen; false when the time ran out first.
  bool waitFor(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // Types the characters as they are.
  void type(const std::string& keys) const;
  // Presses one key by its tmux name ("Enter", "Escape").
  void press(const std::string& keyName) const;

 private:
  std::string tmux() const;
  std::string socket_;
  std::string socketPath_;
};
