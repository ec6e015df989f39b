#include "e2e/listen_ports.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

// The lowest port chosen: well above the ports that services are registered for.
constexpr int kLowest = 10000;

bool bindsOnLoopback(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<unsigned short>(port));
  const bool bound = ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(s);
  return bound;
}

// A claim on the port among this project's tests: an exclusive lock on a file named by it,
// held until the descriptor is closed (also when the test process dies).
int claim(int port) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("kestrova-port-" + std::to_string(port) + ".lock")).string();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

int listenOnLoopback(int backlog, int& port) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(s, backlog) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (s >= 0) ::close(s);
    return -1;
  }
  port = ntohs(address.sin_port);
  return s;
}

PortRange ephemeralPortRange() {
  PortRange range;
  std::ifstream in("/proc/sys/net/ipv4/ip_local_port_range");
  int first = 0, last = 0;
  if (in >> first >> last && first > 0 && first <= last && last <= 65535) range = {first, last};
  return range;
}

ListenPorts ListenPorts::take(int count) {
  const PortRange ephemeral = ephemeralPortRange();
  std::vector<int> candidates;
  for (int port = kLowest; port <= 65535; ++port)
    if (port < ephemeral.first || port > ephemeral.last) candidates.push_back(port);
  ListenPorts taken;
  if (candidates.empty()) return taken;
  // From a random place on, so that test processes started together seldom try the same ones.
  std::size_t at = std::random_device{}() % candidates.size();
  for (std::size_t tried = 0; tried < candidates.size() && static_cast<int>(taken.ports_.size()) < count;
       ++tried, at = (at + 1) % candidates.size()) {
    const int port = candidates[at];
    const int fd = claim(port);
    if (fd < 0) continue;
    if (!bindsOnLoopback(port)) {
      ::close(fd);
      continue;
    }
    taken.ports_.push_back(port);
    taken.claims_.push_back(fd);
  }
  if (static_cast<int>(taken.ports_.size()) < count) taken.release();
  return taken;
}

ListenPorts::ListenPorts(ListenPorts&& other) noexcept : ports_(std::move(other.ports_)), claims_(std::move(other.claims_)) {
  other.ports_.clear();
  other.claims_.clear();
}

ListenPorts& ListenPorts::operator=(ListenPorts&& other) noexcept {
  if (this != &other) {
    release();
    ports_ = std::move(other.ports_);
    claims_ = std::move(other.claims_);
    other.ports_.clear();
    other.claims_.clear();
  }
  return *this;
}

ListenPorts::~ListenPorts() { release(); }

void ListenPorts::release() {
  for (int fd : claims_) ::close(fd);
  claims_.clear();
  ports_.clear();
}
