// The door's own code (runDoor, as ZAB_KS32.EXE runs it) on a WinSock socket named in DOOR32.SYS,
// for the two-build test under Wine: it plays the BBS's part too, connecting to the caller's side
// (the Linux test on 127.0.0.1) and putting the socket's handle in place of "{socket}" in the
// DOOR32.SYS of the working directory. A BBS hands the door an inherited socket instead; Wine 8
// does not let a child process use an inherited socket, so the socket is made in this process.
//
//   door_on_socket <port> [door arguments...]
#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/std_descriptors.h"

int runDoor(const std::vector<std::string>& args);

int main(int argc, char** argv) {
  platform::ensureStandardDescriptors();
  if (argc < 2) {
    std::fprintf(stderr, "usage: door_on_socket <port> [door arguments...]\n");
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

  std::string text;
  {
    std::ifstream in("DOOR32.SYS", std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    text = read.str();
  }
  const std::string handle = std::to_string(static_cast<unsigned long long>(s));
  for (std::size_t at; (at = text.find("{socket}")) != std::string::npos;) text.replace(at, 8, handle);
  std::ofstream("DOOR32.SYS", std::ios::binary | std::ios::trunc) << text;

  std::vector<std::string> args = platform::commandArguments(argc, argv);
  args.erase(args.begin());  // the port
  return runDoor(args);
}
