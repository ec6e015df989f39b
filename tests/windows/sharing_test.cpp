// Windows' own sharing modes under openLocked, and the caller's socket through the channel:
// what the Windows build does where the POSIX tests rely on advisory locks, fork() or socket
// pairs. Windows checks sharing per open handle, so one process shows every conflict.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>

#include <fstream>
#include <string>

#include "common/share_open.h"
#include "platform/atomic_replace.h"
#include "platform/channel.h"
#include "platform/descriptor_io.h"
#include "platform/file_contents.h"
#include "platform/locked_file.h"
#include "support/temp_dir.h"

using platform::OpenStatus;
using platform::ShareMode;

namespace {

std::string bytesOf(int fd) {
  std::string bytes(static_cast<std::size_t>(64), '\0');
  const long size = 12;
  return platform::readAt(fd, 0, bytes.data(), size) ? bytes.substr(0, size) : "";
}

}  // namespace

TEST(WindowsSharing, NativeModesKeepOutWhatTheyDenyAndABusyOpenChangesNothing) {
  const std::string path = makeTempDir("kestrova-share-") + "\\PLAYER.DAT";
  std::ofstream(path, std::ios::binary) << "record bytes";
  struct Case {
    const char* name;
    int heldFlags;
    ShareMode held;
    int secondFlags;
    ShareMode second;
    OpenStatus expected;
  };
  const Case cases[] = {
      {"deny all keeps out a reader", O_RDWR, ShareMode::DenyAll, O_RDONLY, ShareMode::DenyNone, OpenStatus::Busy},
      {"deny all keeps out a writer", O_RDWR, ShareMode::DenyAll, O_RDWR, ShareMode::DenyAll, OpenStatus::Busy},
      {"deny write keeps out a writer", O_RDONLY, ShareMode::DenyWrite, O_RDWR, ShareMode::DenyNone, OpenStatus::Busy},
      {"deny write lets readers share", O_RDONLY, ShareMode::DenyWrite, O_RDONLY, ShareMode::DenyWrite, OpenStatus::Opened},
      {"deny none lets a reader in", O_RDWR, ShareMode::DenyNone, O_RDONLY, ShareMode::DenyNone, OpenStatus::Opened},
      {"deny none while someone writes", O_RDWR, ShareMode::DenyNone, O_RDWR, ShareMode::DenyNone, OpenStatus::Opened},
      {"a writer keeps out deny write", O_RDWR, ShareMode::DenyNone, O_RDONLY, ShareMode::DenyWrite, OpenStatus::Busy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::LockedOpen held = platform::openLocked(path, c.heldFlags, c.held);
    ASSERT_EQ(held.status, OpenStatus::Opened);
    platform::LockedOpen second = platform::openLocked(path, c.secondFlags, c.second);
    EXPECT_EQ(second.status, c.expected);
    if (second.fd >= 0) platform::closeDescriptor(second.fd);
    platform::closeDescriptor(held.fd);
  }

  // A sharing violation is the busy case, and a truncating open that meets it truncates nothing.
  platform::LockedOpen held = platform::openLocked(path, O_RDWR, ShareMode::DenyAll);
  ASSERT_EQ(held.status, OpenStatus::Opened);
  platform::LockedOpen truncating = platform::openLocked(path, O_WRONLY | O_CREAT | O_TRUNC, ShareMode::DenyAll);
  EXPECT_EQ(truncating.status, OpenStatus::Busy);
  EXPECT_EQ(platform::classifyFileError(platform::FileStep::Lock, truncating.error), OpenStatus::Busy);
  EXPECT_EQ(bytesOf(held.fd), "record bytes");
  platform::closeDescriptor(held.fd);
  // Closing let go: the next open is the file's.
  platform::LockedOpen after = platform::openLocked(path, O_RDWR, ShareMode::DenyAll);
  EXPECT_EQ(after.status, OpenStatus::Opened);
  platform::closeDescriptor(after.fd);
}

// The caller's WinSock socket: a time-out is "nothing yet", bytes come through both ways, and
// the far side closing is the hang-up.
TEST(WindowsSocket, ReadsWritesAndNoticesTheHangUp) {
  WSADATA data{};
  ASSERT_EQ(::WSAStartup(MAKEWORD(2, 2), &data), 0);
  SOCKET listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  SOCKET caller = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ASSERT_EQ(::connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  SOCKET door = ::accept(listener, nullptr, nullptr);
  ASSERT_NE(door, INVALID_SOCKET);
  ::closesocket(listener);
  const int fd = static_cast<int>(door);  // DOOR32.SYS names the handle as a number

  EXPECT_TRUE(platform::isSocket(fd));
  EXPECT_FALSE(platform::isSocket(0));
  unsigned char buffer[16];
  EXPECT_EQ(platform::readWithTimeout(fd, buffer, sizeof buffer, 20), 0);
  EXPECT_FALSE(platform::inputWaiting(fd));

  ASSERT_EQ(::send(caller, "ab", 2, 0), 2);
  long got = platform::readWithTimeout(fd, buffer, sizeof buffer, 5000);
  ASSERT_GT(got, 0);
  std::string text(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(got));
  if (text.size() < 2) {
    got = platform::readWithTimeout(fd, buffer, sizeof buffer, 5000);
    ASSERT_GT(got, 0);
    text.append(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(got));
  }
  EXPECT_EQ(text, "ab");

  EXPECT_TRUE(platform::writeAll(fd, "screen", true));
  char received[16] = {};
  int have = 0;
  while (have < 6) {
    const int n = ::recv(caller, received + have, sizeof received - 1 - have, 0);
    ASSERT_GT(n, 0);
    have += n;
  }
  EXPECT_STREQ(received, "screen");

  ::closesocket(caller);
  EXPECT_EQ(platform::readWithTimeout(fd, buffer, sizeof buffer, 5000), platform::kChannelHangUp);
  ::closesocket(door);
}

namespace {

// file_holder.exe (beside this test program) holding path the given way for ms milliseconds;
// returns once it holds the file (its marker file is there), with the process to wait for.
HANDLE holdFile(const std::string& path, const wchar_t* how, int ms) {
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring holder = self;
  holder = holder.substr(0, holder.find_last_of(L'\\') + 1) + L"file_holder.exe";
  const std::wstring widePath(path.begin(), path.end());
  std::wstring command = L"\"" + holder + L"\" \"" + widePath + L"\" " + how + L" " + std::to_wstring(ms);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process))
    return nullptr;
  ::CloseHandle(process.hThread);
  const std::wstring marker = widePath + L".held";
  for (int i = 0; i < 2000 && ::GetFileAttributesW(marker.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
    if (::WaitForSingleObject(process.hProcess, 5) == WAIT_OBJECT_0) break;
  return process.hProcess;
}

}  // namespace

// Another node holds the file: a replacement refused while it is open (as on Windows before 10),
// and an open of a file that node has deleted but still holds ("access denied"), are both the
// busy case, retried until the holder lets go.
TEST(WindowsSharing, AReplacementOfAHeldFileAndADeletedFileStillHeldAreRetriedAsBusy) {
  const std::string dir = makeTempDir("kestrova-held-");
  const std::string bulletin = dir + "\\TOP15PLY.ASC";
  std::ofstream(bulletin, std::ios::binary) << "old";
  HANDLE holder = holdFile(bulletin, L"open", 1000);
  ASSERT_NE(holder, nullptr);
  int error = 0;
  EXPECT_FALSE(platform::replaceFileAtomically(bulletin, "new", &error)) << "the holder let go too early";
  EXPECT_EQ(error, EBUSY);
  EXPECT_TRUE(common::replaceFileRetrying(bulletin, "new", &error)) << error;
  std::string text;
  EXPECT_TRUE(platform::readRegularFile(bulletin, text));
  EXPECT_EQ(text, "new");
  ::WaitForSingleObject(holder, 10000);
  ::CloseHandle(holder);

  const std::string players = dir + "\\PLAYER.DAT";
  std::ofstream(players, std::ios::binary) << "record bytes";
  holder = holdFile(players, L"deleted", 1000);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(platform::openLocked(players, O_RDWR | O_CREAT, ShareMode::DenyAll).status, OpenStatus::Busy);
  const int fd = common::nopen(players, O_RDWR | O_CREAT);
  EXPECT_GE(fd, 0) << "the retries ended before the holder let go";
  if (fd >= 0) platform::closeDescriptor(fd);
  ::WaitForSingleObject(holder, 10000);
  ::CloseHandle(holder);
}
