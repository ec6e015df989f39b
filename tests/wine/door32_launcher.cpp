// A BBS's part in starting a Windows door, for the tests under Wine: connects to the caller's
// side (a test on 127.0.0.1), makes the socket inheritable, puts its handle in place of
// "{socket}" in the door directory's DOOR32.SYS and starts the door with the handles inherited,
// as Synchronet and Mystic start a DOOR32 door. Exits with the door's exit code.
//
//   door32_launcher <port> <door directory> <door program> [door arguments...]
#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: door32_launcher <port> <door directory> <door program> [arguments...]\n");
    return 2;
  }
  WSADATA data{};
  if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) return 3;
  SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return 4;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = ::htons(static_cast<u_short>(std::atoi(argv[1])));
  address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
  if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 5;
  ::SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);

  const std::string dir = argv[2];
  const std::string dropFile = dir + "\\DOOR32.SYS";
  std::string text;
  {
    std::ifstream in(dropFile, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    text = read.str();
  }
  const std::string handle = std::to_string(static_cast<unsigned long long>(s));
  for (std::size_t at; (at = text.find("{socket}")) != std::string::npos;) text.replace(at, 8, handle);
  std::ofstream(dropFile, std::ios::binary | std::ios::trunc) << text;

  std::string command = std::string("\"") + argv[3] + "\"";
  for (int i = 4; i < argc; ++i) command += std::string(" \"") + argv[i] + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, dir.c_str(), &startup, &process))
    return 6;
  ::closesocket(s);  // the door has its own copy
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(process.hProcess, &code);
  return static_cast<int>(code);
}
