// The caller's line on Windows: a WinSock socket named by DOOR32.SYS, or standard input and
// output as a console, a pipe or a file.
//
// A wait for input is also a wait for the hang-up event (the console's close and log-off), so
// the main flow sees its flag without delay. A socket that the far side closed reads as EOF,
// or fails with a reset: both are the hang-up. Console input is read as key events, each turned
// into the bytes a caller's terminal would send (console_keys_win.h), so the kit's key decoder
// is the same on both sides.
#include "platform/channel.h"

#include <winsock2.h>
#include <windows.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/console_draw_win.h"
#include "platform/console_keys_win.h"
#include "platform/handles_win.h"

namespace platform {
namespace {

constexpr int kDrainWaitMs = 30000;
constexpr int kSliceMs = 50;

void startWinsock() {
  static const bool started = [] {
    WSADATA data{};
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)started;
}

bool hangUpSignalled() {
  return ::WaitForSingleObject(static_cast<HANDLE>(win::hangUpEvent()), 0) == WAIT_OBJECT_0;
}

SOCKET asSocket(int fd) { return static_cast<SOCKET>(static_cast<unsigned>(fd)); }

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle && ::GetConsoleMode(handle, &mode);
}

// Bytes of console input decoded but not yet read.
std::string g_consolePending;

// Takes the console's waiting events into g_consolePending; false when the console is gone.
bool drainConsole(HANDLE handle) {
  DWORD count = 0;
  if (!::GetNumberOfConsoleInputEvents(handle, &count)) return false;
  while (count > 0) {
    INPUT_RECORD records[64];
    DWORD got = 0;
    if (!::ReadConsoleInputW(handle, records, count < 64 ? count : 64, &got)) return false;
    for (DWORD i = 0; i < got; ++i) {
      if (records[i].EventType != KEY_EVENT || !records[i].Event.KeyEvent.bKeyDown) continue;
      const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
      const WORD repeat = key.wRepeatCount ? key.wRepeatCount : 1;
      const std::string bytes = win::keyEventBytes(key);
      for (WORD r = 0; r < repeat; ++r) g_consolePending += bytes;
    }
    count -= got < count ? got : count;
  }
  return true;
}

long takePending(unsigned char* buffer, std::size_t size) {
  const std::size_t n = g_consolePending.size() < size ? g_consolePending.size() : size;
  g_consolePending.copy(reinterpret_cast<char*>(buffer), n);
  g_consolePending.erase(0, n);
  return static_cast<long>(n);
}

// A pipe that cannot be peeked at (Wine's view of a POSIX pipe says ERROR_NOT_SUPPORTED) is
// read by a thread of its own: its blocking reads fill a buffer that the waits look at.
struct PipeReader {
  std::mutex mutex;
  std::condition_variable arrived;
  std::string pending;
  bool gone = false;
};

PipeReader& readerFor(HANDLE handle) {
  static std::mutex mapMutex;
  static std::map<HANDLE, std::shared_ptr<PipeReader>> readers;
  std::lock_guard<std::mutex> lock(mapMutex);
  std::shared_ptr<PipeReader>& reader = readers[handle];
  if (!reader) {
    reader = std::make_shared<PipeReader>();
    std::thread([handle, r = reader] {
      char chunk[4096];
      for (;;) {
        DWORD got = 0;
        const bool ok = ::ReadFile(handle, chunk, sizeof chunk, &got, nullptr) && got > 0;
        std::lock_guard<std::mutex> held(r->mutex);
        if (!ok) {
          r->gone = true;
          r->arrived.notify_all();
          return;
        }
        r->pending.append(chunk, got);
        r->arrived.notify_all();
      }
    }).detach();
  }
  return *reader;
}

bool peekable(HANDLE handle) {
  DWORD available = 0;
  return ::PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) || ::GetLastError() != ERROR_NOT_SUPPORTED;
}

// Waits up to timeoutMs (negative: for ever) until ready() is true, the line is gone (ready
// sets gone) or the hang-up event fires; polls in short slices where Windows offers no wait.
template <typename Ready>
bool waitFor(int timeoutMs, Ready ready) {
  // Real time, as poll() waits on POSIX: a fake clock installed by a test never ends a wait.
  const std::int64_t start = static_cast<std::int64_t>(::GetTickCount64());
  for (;;) {
    if (ready(0)) return true;
    if (hangUpSignalled()) return false;
    const std::int64_t waited = static_cast<std::int64_t>(::GetTickCount64()) - start;
    if (timeoutMs >= 0 && waited >= timeoutMs) return false;
    int slice = kSliceMs;
    if (timeoutMs >= 0 && timeoutMs - waited < slice) slice = static_cast<int>(timeoutMs - waited);
    if (ready(slice)) return true;
  }
}

long readSocket(int fd, unsigned char* buffer, std::size_t size, int timeoutMs) {
  const SOCKET s = asSocket(fd);
  bool failed = false;
  const bool readable = waitFor(timeoutMs, [&](int sliceMs) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval wait{sliceMs / 1000, (sliceMs % 1000) * 1000};
    const int ready = ::select(0, &set, nullptr, nullptr, &wait);
    if (ready < 0) failed = true;
    return ready != 0;
  });
  if (failed) return kChannelHangUp;
  if (!readable) return 0;
  const int got = ::recv(s, reinterpret_cast<char*>(buffer), static_cast<int>(size), 0);
  if (got < 0 && ::WSAGetLastError() == WSAEWOULDBLOCK) return 0;
  if (got <= 0) return kChannelHangUp;
  return got;
}

long readThroughThread(HANDLE handle, unsigned char* buffer, std::size_t size, int timeoutMs) {
  PipeReader& reader = readerFor(handle);
  std::unique_lock<std::mutex> lock(reader.mutex);
  waitFor(timeoutMs, [&](int sliceMs) {
    if (sliceMs > 0)
      reader.arrived.wait_for(lock, std::chrono::milliseconds(sliceMs),
                              [&] { return !reader.pending.empty() || reader.gone; });
    return !reader.pending.empty() || reader.gone;
  });
  if (!reader.pending.empty()) {
    const std::size_t n = reader.pending.size() < size ? reader.pending.size() : size;
    reader.pending.copy(reinterpret_cast<char*>(buffer), n);
    reader.pending.erase(0, n);
    return static_cast<long>(n);
  }
  return reader.gone ? kChannelHangUp : 0;
}

long readHandle(HANDLE handle, unsigned char* buffer, std::size_t size, int timeoutMs) {
  if (isConsole(handle)) {
    bool gone = false;
    waitFor(timeoutMs, [&](int sliceMs) {
      if (!g_consolePending.empty()) return true;
      if (sliceMs > 0) ::WaitForSingleObject(handle, static_cast<DWORD>(sliceMs));
      if (!drainConsole(handle)) gone = true;
      return gone || !g_consolePending.empty();
    });
    if (!g_consolePending.empty()) return takePending(buffer, size);
    return gone ? kChannelHangUp : 0;
  }
  if (::GetFileType(handle) == FILE_TYPE_PIPE && !peekable(handle))
    return readThroughThread(handle, buffer, size, timeoutMs);
  if (::GetFileType(handle) == FILE_TYPE_PIPE) {
    bool gone = false;
    const bool readable = waitFor(timeoutMs, [&](int sliceMs) {
      DWORD available = 0;
      if (!::PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr)) gone = true;
      else if (available == 0 && sliceMs > 0) ::Sleep(static_cast<DWORD>(sliceMs));
      return gone || available > 0;
    });
    if (gone) return kChannelHangUp;
    if (!readable) return 0;
  }
  DWORD got = 0;
  if (!::ReadFile(handle, buffer, static_cast<DWORD>(size), &got, nullptr) || got == 0) return kChannelHangUp;
  return static_cast<long>(got);
}

}  // namespace

long readWithTimeout(int fd, unsigned char* buffer, std::size_t size, int timeoutMs) {
  if (isSocket(fd)) return readSocket(fd, buffer, size, timeoutMs);
  HANDLE handle = static_cast<HANDLE>(win::handleOf(fd));
  if (!handle) return kChannelHangUp;
  return readHandle(handle, buffer, size, timeoutMs);
}

bool inputWaiting(int fd) {
  if (isSocket(fd)) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(asSocket(fd), &set);
    timeval now{0, 0};
    return ::select(0, &set, nullptr, nullptr, &now) != 0;
  }
  HANDLE handle = static_cast<HANDLE>(win::handleOf(fd));
  if (!handle) return true;
  if (isConsole(handle)) return !drainConsole(handle) || !g_consolePending.empty();
  if (::GetFileType(handle) == FILE_TYPE_PIPE && !peekable(handle)) {
    PipeReader& reader = readerFor(handle);
    std::lock_guard<std::mutex> lock(reader.mutex);
    return !reader.pending.empty() || reader.gone;
  }
  if (::GetFileType(handle) == FILE_TYPE_PIPE) {
    DWORD available = 0;
    return !::PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) || available > 0;
  }
  return true;
}

bool writeAll(int fd, std::string_view bytes, bool socket) {
  if (socket) {
    const SOCKET s = asSocket(fd);
    while (!bytes.empty()) {
      const int sent = ::send(s, bytes.data(), static_cast<int>(bytes.size()), 0);
      if (sent > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(sent));
        continue;
      }
      if (sent < 0 && ::WSAGetLastError() == WSAEWOULDBLOCK) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(s, &set);
        timeval wait{kDrainWaitMs / 1000, 0};
        if (::select(0, nullptr, &set, nullptr, &wait) > 0) continue;
      }
      return false;
    }
    return true;
  }
  HANDLE handle = static_cast<HANDLE>(win::handleOf(fd));
  if (!handle) return false;
  if (handle == win::drawnConsole()) return win::drawOnConsole(handle, bytes);
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) || written == 0)
      return false;
    bytes.remove_prefix(written);
  }
  return true;
}

const bool kNonSocketDropHandleMeansStdio = false;

bool isSocket(int fd) {
  if (fd <= 2) return false;  // the standard descriptors are the runtime's, never a socket handle
  startWinsock();
  int type = 0;
  int length = sizeof type;
  return ::getsockopt(asSocket(fd), SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &length) == 0;
}

void sendWritesAtOnce(int fd) {
  // Fails on a socket that is not TCP, which has nothing to hold back: that is left alone.
  startWinsock();
  BOOL on = TRUE;
  static_cast<void>(::setsockopt(asSocket(fd), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on));
}

}  // namespace platform
