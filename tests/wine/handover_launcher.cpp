// A Windows BBS's two ways of handing the caller's socket to a door, tried on ZAB_KS32.EXE:
//
//   inherit    the socket made inheritable, the door started with handle inheritance, the
//              handle's value written into DOOR32.SYS;
//   duplicate  the door started suspended without inheritance, the socket duplicated into it
//              (DuplicateHandle) and that value written into DOOR32.SYS before it runs.
//
// Each way is tried first on a probe (this program again, "probe <DOOR32.SYS>": WSAStartup,
// getsockopt(SO_TYPE) and send on the handle, nothing of the door's code), then on the door. The
// probe tells what the system can do; the door must do as much:
//
//   PROVEN       the probe and the door both served the caller over the handed socket;
//   SYSTEM CANNOT  the probe could not use the handle either (Wine 8 for an inherited socket):
//                the door must then refuse it with its message in the log, not swap it for stdio;
//   DOOR FAULT   the probe used the socket and the door did not, or the door did not refuse a
//                socket the system could not hand over.
//
//   handover_launcher <ZAB_KS32.EXE> <door directory>     exit 0 unless a door fault was seen
#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr DWORD kRunMs = 60000;

std::string lastSocketError(const char* what) { return std::string(what) + " failed, WSA error " + std::to_string(::WSAGetLastError()); }

// The caller's end and the BBS's end of one telnet line, over the loopback.
bool connectedPair(SOCKET& caller, SOCKET& line) {
  SOCKET listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 1) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return false;
  caller = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (::connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
  line = ::accept(listener, nullptr, nullptr);
  ::closesocket(listener);
  return line != INVALID_SOCKET;
}

void writeDoor32(const std::string& path, unsigned long long handle) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      << "2\r\n" << handle << "\r\n38400\r\nLauncher BBS\r\n1\r\nSol Ver\r\nSol Ver\r\n100\r\n60\r\n1\r\n1\r\n";
}

// Bytes the caller receives within the time; empty when none came.
std::string received(SOCKET caller, DWORD waitMs) {
  std::string got;
  const DWORD start = ::GetTickCount();
  while (::GetTickCount() - start < waitMs) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(caller, &set);
    timeval slice{0, 100000};
    if (::select(0, &set, nullptr, nullptr, &slice) <= 0) continue;
    char buffer[512];
    const int n = ::recv(caller, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
    if (got.size() >= 8) break;
  }
  return got;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Outcome {
  bool served = false;  // the caller got bytes over the handed socket
  DWORD exitCode = 0;
  std::string note;
};

// Starts commandLine in dir with the socket handed over the given way, as the caller waits.
Outcome handOver(bool inherit, std::wstring commandLine, const std::string& dir) {
  Outcome outcome;
  SOCKET caller = INVALID_SOCKET, line = INVALID_SOCKET;
  if (!connectedPair(caller, line)) {
    outcome.note = lastSocketError("the loopback line");
    return outcome;
  }
  const std::string door32 = dir + "\\DOOR32.SYS";
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION process{};
  std::wstring wideDir(dir.begin(), dir.end());
  if (inherit) {
    ::SetHandleInformation(reinterpret_cast<HANDLE>(line), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    writeDoor32(door32, static_cast<unsigned long long>(line));
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, wideDir.c_str(), &start, &process)) {
      outcome.note = "CreateProcess failed, error " + std::to_string(::GetLastError());
      return outcome;
    }
  } else {
    ::SetHandleInformation(reinterpret_cast<HANDLE>(line), HANDLE_FLAG_INHERIT, 0);
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, wideDir.c_str(),
                          &start, &process)) {
      outcome.note = "CreateProcess failed, error " + std::to_string(::GetLastError());
      return outcome;
    }
    HANDLE duplicate = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), reinterpret_cast<HANDLE>(line), process.hProcess, &duplicate, 0, FALSE,
                           DUPLICATE_SAME_ACCESS)) {
      outcome.note = "DuplicateHandle failed, error " + std::to_string(::GetLastError());
      ::TerminateProcess(process.hProcess, 99);
      return outcome;
    }
    writeDoor32(door32, reinterpret_cast<unsigned long long>(duplicate));
    ::ResumeThread(process.hThread);
  }
  // The BBS's own copy is closed, as a BBS does once the door has the line.
  ::closesocket(line);
  outcome.served = !received(caller, 30000).empty();
  ::closesocket(caller);  // the caller hangs up
  if (::WaitForSingleObject(process.hProcess, kRunMs) != WAIT_OBJECT_0) {
    ::TerminateProcess(process.hProcess, 98);
    outcome.note = "did not end after the hang-up";
  }
  ::GetExitCodeProcess(process.hProcess, &outcome.exitCode);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return outcome;
}

// The probe's part: the handle of DOOR32.SYS used with WinSock alone.
int probe(const char* door32) {
  WSADATA data{};
  if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) return 20;
  std::istringstream lines(fileText(door32));
  std::string type, handle;
  std::getline(lines, type);
  std::getline(lines, handle);
  const SOCKET s = static_cast<SOCKET>(std::strtoull(handle.c_str(), nullptr, 10));
  int kind = 0;
  int length = sizeof kind;
  if (::getsockopt(s, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&kind), &length) != 0) {
    std::printf("probe: %s\n", lastSocketError("getsockopt(SO_TYPE)").c_str());
    return 21;
  }
  if (::send(s, "probe-ok", 8, 0) != 8) {
    std::printf("probe: %s\n", lastSocketError("send").c_str());
    return 22;
  }
  ::Sleep(200);
  return 0;
}

std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "probe") return probe(argv[2]);
  if (argc != 3) {
    std::fprintf(stderr, "usage: handover_launcher <ZAB_KS32.EXE> <door directory>\n");
    return 2;
  }
  WSADATA data{};
  if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) return 3;
  const std::string door = argv[1], dir = argv[2];
  char self[MAX_PATH];
  ::GetModuleFileNameA(nullptr, self, MAX_PATH);
  bool fault = false;
  for (const bool inherit : {true, false}) {
    const char* way = inherit ? "inherit" : "duplicate";
    const Outcome probed = handOver(inherit, L"\"" + wide(self) + L"\" probe \"" + wide(dir + "\\DOOR32.SYS") + L"\"", dir);
    const std::string log = dir + "\\ZAB1.LOG";
    ::DeleteFileA(log.c_str());
    const Outcome run =
        handOver(inherit, L"\"" + wide(door) + L"\" -P \"" + wide(dir) + L"\" -D DOOR32.SYS -N 1", dir);
    const bool refused = run.exitCode == 1 && fileText(log).find("is not a socket") != std::string::npos;
    if (probed.served && run.served) {
      std::printf("%s: PROVEN - the probe and the door both served the caller over the handed socket\n", way);
    } else if (!probed.served && refused) {
      std::printf("%s: SYSTEM CANNOT - the probe could not use the handle (exit %lu%s%s); the door refused it "
                  "with its log line, as it must\n",
                  way, probed.exitCode, probed.note.empty() ? "" : ", ", probed.note.c_str());
    } else {
      fault = true;
      std::printf("%s: DOOR FAULT - probe %s (exit %lu), door %s (exit %lu%s%s)\n", way,
                  probed.served ? "served the caller" : "could not", probed.exitCode,
                  run.served ? "served the caller" : refused ? "refused the handle" : "neither served nor refused",
                  run.exitCode, run.note.empty() ? "" : ", ", run.note.c_str());
    }
  }
  return fault ? 1 : 0;
}
