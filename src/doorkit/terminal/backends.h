// The ways a BBS hands a caller to the door, as terminals for the kit.
#pragma once

#include <memory>

#include "doorkit/terminal/terminal.h"

namespace od::kit {

// The caller on standard input and output (a pty or pipes); raw mode when input is a tty.
std::unique_ptr<Terminal> backend_stdio(int inFd = 0, int outFd = 1);
// The caller's telnet socket, inherited from the BBS: telnet commands are stripped from the
// input and byte 0xFF never goes out.
std::unique_ptr<Terminal> backend_socket(int fd);
// The sysop's own terminal (local and batch modes). With no terminal at all (input not a tty)
// there is no keyboard, and output into a file or pipe carries no escape sequences. (A console
// whose locale is UTF-8 gets a UTF-8 session: od_init chooses so.)
std::unique_ptr<Terminal> backend_local(int inFd = 0, int outFd = 1);

// True when fd is an open socket.
bool isSocket(int fd);

}  // namespace od::kit
