// The built program started as a BBS starts a door: in a pseudo-terminal (standard I/O) or with
// one end of a socket pair named in a DOOR32.SYS. The test reads what the caller would see and
// types keys; hangUp() closes the caller's side as a dropped call does.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "support/terminal_answers.h"

class DoorProcess {
 public:
  // Under Wine (KESTROVA_WINDOWS_BUILD names the Windows build directory): WineLocal is
  // ZAB_KS32.EXE in a pseudo-terminal, which Wine makes the program's console (a local session);
  // WineSocket is the door's code in tests/wine/door_on_socket.exe on a TCP connection to this
  // process, named in the DOOR32.SYS written before as "{socket}".
  enum class Channel { Pty, Socket, WineLocal, WineSocket };

  // Starts ZAB_KS in doorDir with the arguments. For Channel::Socket, the inherited socket's
  // number is put in place of every "{socket}" in the arguments and in the files written before
  // with writeDoor32.
  // env: NAME=value settings added to the program's environment.
  // terminal: how the caller's terminal answers the door's cursor-position requests (the door
  // asks them at the start of an ANSI call to tell UTF-8 terminals from code-page-437 ones).
  // program: the words that start the door, the arguments following them; by default
  // defaultDoor().
  DoorProcess(Channel channel, const std::string& doorDir, std::vector<std::string> args,
              std::vector<std::string> env = {}, AnsweringTerminal terminal = AnsweringTerminal::Cp437,
              std::vector<std::string> program = {});
  ~DoorProcess();
  DoorProcess(const DoorProcess&) = delete;
  DoorProcess& operator=(const DoorProcess&) = delete;

  // Reads output until text appears in what was read since the last mark(), escape sequences
  // left out, or the time runs out or the door ends. True when the text appeared.
  bool waitFor(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  void send(const std::string& keys);
  void hangUp();
  // Sends a signal to the program, as a BBS does when the caller drops (SIGHUP, then SIGTERM).
  void signal(int number);
  // Waits until the program has stopped itself (SIGSTOP); false when it ended or the time ran out.
  bool waitStopped(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Waits for the program to end; its exit code, or -1 when it had to be killed.
  int wait(std::chrono::milliseconds timeout = std::chrono::seconds(10));

  const std::string& output() const { return output_; }
  // The screen a terminal shows after all the output so far: its 25 rows of 80 characters, each
  // ended by a line feed.
  const std::string& screen() const;
  // Output after the last mark(); waitFor searches there.
  void mark() { from_ = output_.size(); }
  int socketNumber() const { return childFd_; }

 private:
  bool readSome(int timeoutMs);
  bool seen(const std::string& text) const;

  int fd_ = -1;       // our side
  int writeFd_ = -1;  // our side of the keys' pipe, where it is not fd_
  int childFd_ = -1;  // the number the child's socket has
  int pid_ = -1;
  int status_ = -1;
  bool ended_ = false;
  bool wine_ = false;
  std::string output_;
  std::size_t from_ = 0;
  TerminalAnswers answers_{AnsweringTerminal::Cp437};
  // The screen a terminal shows after output_ (its rows), decoded again only when more came.
  mutable std::string screenRows_;
  mutable std::size_t screenDecoded_ = 0;
};

// The program built here.
std::vector<std::string> builtDoor();
// The door the tests start: the one KESTROVA_CROSS_DOOR names when it is set (words between
// blanks: an emulator, its options and a door built for another processor, as
// scripts/run-tests.sh plays the ARM builds under qemu-user), otherwise the program built here.
std::vector<std::string> defaultDoor();

// The number DoorProcess gives the inherited socket in the child.
constexpr int kChildSocketFd = 7;
