// The real backends in-process: stdio on a pseudo-terminal, the telnet socket on a socket pair
// and on a loopback TCP connection, and the local console without a terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include "doorkit/terminal/backends.h"
#include "doorkit/terminal/fd_terminal.h"
#include "support/door_harness.h"

using namespace od::kit;

namespace {

std::string readAll(int fd) {
  std::string got;
  char buffer[256];
  ssize_t n;
  while ((n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) got.append(buffer, static_cast<std::size_t>(n));
  return got;
}

std::string readKeysFrom(Terminal& terminal) {
  std::string keys;
  for (int b; (b = terminal.readByte(100)) >= 0;) keys.push_back(static_cast<char>(b));
  return keys;
}

}  // namespace

TEST(Backends, StdioOnAPtyIsRawUntilRestoredAndHangsUpWhenTheFarSideCloses) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios before{};
  ::tcgetattr(slave, &before);
  ASSERT_TRUE(before.c_lflag & ECHO);  // a fresh pty is cooked, as many BBSs leave it

  {
    std::unique_ptr<Terminal> terminal = backend_stdio(slave, slave);
    termios raw{};
    ::tcgetattr(slave, &raw);
    EXPECT_FALSE(raw.c_lflag & (ECHO | ICANON | ISIG));
    EXPECT_FALSE(raw.c_iflag & (IXON | ICRNL));
    EXPECT_FALSE(raw.c_oflag & OPOST);

    // Keys come one by one without Enter; CR LF is one Enter; output goes out untranslated.
    ASSERT_EQ(::write(master, "ab\r\n", 4), 4);
    EXPECT_EQ(readKeysFrom(*terminal), "ab\r");
    EXPECT_TRUE(terminal->write("\x1b[2J\xC4\n"));
    char out[16] = {};
    ASSERT_EQ(::read(master, out, sizeof out), 6);
    EXPECT_EQ(std::string(out, 6), "\x1b[2J\xC4\n");  // no CR added: OPOST is off

    terminal->restore();
    termios after{};
    ::tcgetattr(slave, &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);

    ::close(master);
    EXPECT_EQ(terminal->readByte(1000), kReadHangUp);
  }
  ::close(slave);
}

TEST(Backends, SocketStripsTelnetAndNeverSendsIac) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  std::unique_ptr<Terminal> terminal = backend_socket(pair[0]);

  using namespace std::string_literals;
  std::string line = "\xFF\xFB\x01\xFF\xFA\x1F\x00\x50\xFF\xF0" "y\r\0\xFF\xFF"s;
  ASSERT_EQ(::send(pair[1], line.data(), line.size(), 0), static_cast<ssize_t>(line.size()));
  EXPECT_EQ(readKeysFrom(*terminal), "y\r\xFF");

  EXPECT_TRUE(terminal->write("a\xFF" "b"));
  EXPECT_EQ(readAll(pair[1]), "a b");

  ::close(pair[1]);
  EXPECT_EQ(terminal->readByte(1000), kReadHangUp);
  EXPECT_FALSE(terminal->write("lost"));  // EPIPE, and no SIGPIPE kills the door
  ::close(pair[0]);
}

TEST(Backends, ATcpCallersWritesGoOutAtOnce) {
  // A small write held back for the last one's acknowledgement would keep a screen some 40 ms.
  // A listener on 127.0.0.1 at a port the system picks: one connection, made at once.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
  const int caller = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(::connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const int door = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(door, 0);
  std::unique_ptr<Terminal> terminal = backend_socket(door);
  int noDelay = 0;
  socklen_t length = sizeof noDelay;
  ASSERT_EQ(::getsockopt(door, IPPROTO_TCP, TCP_NODELAY, &noDelay, &length), 0);
  EXPECT_NE(noDelay, 0);
  ::close(door);
  ::close(caller);
  ::close(listener);
}

TEST(Backends, HangUpOnTheSocketEndsTheRunThroughTheExit) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  DoorHarness door;
  setTerminal(backend_socket(pair[0]));
  bool saved = false;
  od::od_control.beforeExit = [&] { saved = true; };
  ASSERT_EQ(::send(pair[1], "q", 1, 0), 1);
  ::close(pair[1]);
  int first = 0;
  int level = door.run([&] {
    first = od::od_get_key(true);
    od::od_get_key(true);
  });
  EXPECT_EQ(first, 'q');
  EXPECT_EQ(level, 0);
  EXPECT_TRUE(saved);
  setTerminal(nullptr);
  ::close(pair[0]);
}

TEST(Backends, ClearKeybufferDropsBytesWaitingOnTheLine) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  DoorHarness door;
  setTerminal(backend_socket(pair[0]));
  ASSERT_EQ(::send(pair[1], "\x05junk", 5, 0), 5);
  od::od_clear_keybuffer();
  EXPECT_EQ(od::od_get_key(false), 0);
  ASSERT_EQ(::send(pair[1], "k", 1, 0), 1);
  EXPECT_EQ(od::od_get_key(true), 'k');
  setTerminal(nullptr);
  ::close(pair[0]);
  ::close(pair[1]);
}

TEST(Backends, LocalConsoleWithoutATerminal) {
  // A batch run started by an event: no keyboard, output into a file.
  DoorHarness door;  // for its directory
  int in = ::open("/dev/null", O_RDONLY);
  int out = ::open(door.path("console.txt").c_str(), O_CREAT | O_RDWR, 0644);
  ASSERT_GE(out, 0);
  {
    std::unique_ptr<Terminal> terminal = backend_local(in, out);
    EXPECT_EQ(terminal->readByte(-1), kReadHangUp);  // never waits for a key
    EXPECT_TRUE(terminal->write("\x1b[1;36m - Step\x1b"));
    EXPECT_TRUE(terminal->write("[0m done\r\n"));
  }
  std::string written(64, '\0');
  written.resize(static_cast<std::size_t>(::pread(out, written.data(), written.size(), 0)));
  EXPECT_EQ(written.substr(0, 7), " - Step");
  EXPECT_NE(written.find(" done\r\n"), std::string::npos);
  EXPECT_EQ(written.find('\x1b'), std::string::npos);
  ::close(in);
  ::close(out);
}
