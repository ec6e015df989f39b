// One day of a wagon-wheel league of N door directories on this machine, with the mailer's part
// done by hand: MAINTAIN at every BBS, the members' packets carried to the hub and the hub's to
// the members, the hub's INBOUND (which forwards every member's packet to every other member),
// the forwarded copies carried, and the members' INBOUND. BBS 1 is the hub and the coordinator;
// every BBS starts with its own players and, once the day is over, should hold everybody's.
//
// Shared by the end-to-end test of a small league and the league-scale bench; it needs no test
// framework, and the program runs as cron would start it, with no caller and its output in
// /dev/null.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "e2e/door_dir.h"
#include "fidonet/netmail_message.h"
#include "players/player_record.h"

struct LeagueDayFigures {
  double maintainSeconds = 0;       // MAINTAIN at every BBS, wall time
  double hubIdleSeconds = 0;        // the hub's INBOUND with nothing waiting: the run's own cost
  double hubSeconds = 0;            // the hub's INBOUND
  double slowestMemberSeconds = 0;  // the slowest member's INBOUND
  double membersSeconds = 0;        // every member's INBOUND, wall time
  long ownCopies = 0;               // packets carried after MAINTAIN
  long forwardedCopies = 0;         // copies the hub's INBOUND sent on
  long long bytesCarried = 0;       // bytes of every packet the mailer carried
  int failedRuns = 0;               // runs that did not end with 0
  int undelivered = 0;              // netmails whose file was missing or went to no member
  int leftInbound = 0;              // packets still waiting in an inbound directory at the end
  int converged = 0;                // BBSs that hold every player once, and no one else
};

class LeagueDay {
 public:
  // jobs: how many runs of MAINTAIN and of the members' INBOUND go at once; env: NAME=value
  // settings added to the program's environment.
  LeagueDay(int bbsCount, int playersEach, std::string binary, int jobs = 4, std::vector<std::string> env = {})
      : count_(bbsCount), players_(playersEach), binary_(std::move(binary)), jobs_(std::max(1, jobs)) {
    // Made before any fork, as the children get them.
    for (char** e = environ; *e; ++e) settings_.emplace_back(*e);
    settings_.insert(settings_.end(), env.begin(), env.end());
    for (std::string& setting : settings_) envp_.push_back(setting.data());
    envp_.push_back(nullptr);
    std::string table = "Use_Wagon_Wheel TRUE\r\n";
    for (int n = 1; n <= count_; ++n)
      table += "LinkWith " + address(n) + "\r\nLinkName BBS " + std::to_string(n) + "\r\nLinkNumber " +
               std::to_string(n) + "\r\n";
    for (int n = 1; n <= count_; ++n) {
      dirs_.push_back(std::make_unique<DoorDir>());
      const DoorDir& dir = *dirs_.back();
      std::filesystem::create_directories(dir.path + "netmail");
      std::filesystem::create_directories(dir.path + "inbound");
      dir.write("ZAB_KS.CFG", "LEAGUE 001\r\nThisBBSAddress " + address(n) + "\r\nNETMAILDIR " + dir.path +
                                  "netmail/\r\nINBOUNDDIR " + dir.path + "inbound/\r\nLENGTH 30\r\n");
      dir.write("INTERBBS.CFG", table);
      std::string file;
      for (int i = 0; i < players_; ++i) file += playerImage(n, i);
      dir.write("PLAYER.DAT", file);
    }
  }

  LeagueDayFigures run() {
    LeagueDayFigures figures;
    std::vector<int> everyone, members;
    for (int n = 1; n <= count_; ++n) everyone.push_back(n);
    for (int n = 2; n <= count_; ++n) members.push_back(n);

    figures.maintainSeconds = runAll(everyone, "MAINTAIN", figures, nullptr);
    const auto idleStart = Clock::now();
    figures.failedRuns += finish(start(1, "INBOUND")) != 0;
    figures.hubIdleSeconds = secondsSince(idleStart);
    for (int n = 1; n <= count_; ++n) figures.ownCopies += deliver(n, figures);

    const auto hubStart = Clock::now();
    figures.failedRuns += finish(start(1, "INBOUND")) != 0;
    figures.hubSeconds = secondsSince(hubStart);
    figures.forwardedCopies = deliver(1, figures);

    figures.membersSeconds = runAll(members, "INBOUND", figures, &figures.slowestMemberSeconds);
    for (int n = 1; n <= count_; ++n) {
      for (const auto& entry : std::filesystem::directory_iterator(dir(n).path + "inbound")) {
        (void)entry;
        ++figures.leftInbound;
      }
      figures.converged += holdsEveryone(n);
    }
    return figures;
  }

  const DoorDir& dir(int number) const { return *dirs_[static_cast<std::size_t>(number - 1)]; }

  // Addresses of one length, so that none is found inside another by the league table's
  // substring tests.
  static std::string address(int number) { return "1:1/" + std::to_string(1000 + number); }
  static std::string userName(int bbs, int i) { return "Player " + std::to_string(bbs) + "-" + std::to_string(i); }

 private:
  using Clock = std::chrono::steady_clock;

  static double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

  std::string playerImage(int bbs, int i) const {
    PlayerRecord r = emptyPlayerRecord();
    const std::string name = userName(bbs, i);
    setRecordString(r.handle, sizeof r.handle, name.c_str());
    setRecordString(r.userName, sizeof r.userName, name.c_str());
    r.homeBbs = static_cast<std::int16_t>(bbs);
    r.recordNo = static_cast<std::int16_t>(i);
    r.lastDay = 1;
    r.wealth = static_cast<std::uint32_t>((bbs * 7919 + i * 104729) % 50000);
    std::uint8_t bytes[kPlayerRecordSize];
    encodePlayerRecord(r, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }

  pid_t start(int number, const char* mode) const {
    const std::string path = dir(number).path;
    char* const argv[] = {const_cast<char*>(binary_.c_str()), const_cast<char*>(mode), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      if (::chdir(path.c_str()) != 0) ::_exit(120);
      ::execve(argv[0], argv, envp_.data());
      ::_exit(121);
    }
    return pid;
  }

  static int finish(pid_t pid) {
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // mode at every BBS of numbers, jobs_ at a time; the wall time, and the slowest run's time.
  double runAll(const std::vector<int>& numbers, const char* mode, LeagueDayFigures& figures, double* slowest) const {
    struct Running {
      pid_t pid;
      Clock::time_point started;
    };
    const auto begin = Clock::now();
    std::vector<Running> running;
    std::size_t next = 0;
    while (next < numbers.size() || !running.empty()) {
      while (next < numbers.size() && running.size() < static_cast<std::size_t>(jobs_))
        running.push_back({start(numbers[next++], mode), Clock::now()});
      int status = 0;
      const pid_t done = ::wait(&status);
      auto found = std::find_if(running.begin(), running.end(), [&](const Running& r) { return r.pid == done; });
      if (found == running.end()) {
        if (done < 0) break;
        continue;
      }
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++figures.failedRuns;
      if (slowest) *slowest = std::max(*slowest, secondsSince(found->started));
      running.erase(found);
    }
    return secondsSince(begin);
  }

  // The mailer's part for what BBS from wrote: each netmail's attached file into the inbound
  // directory of the member its destination names (a name already there gets one more dot and
  // a number, as mailers keep both); the netmail and the file leave from. How many went.
  long deliver(int from, LeagueDayFigures& figures) const {
    namespace fs = std::filesystem;
    long delivered = 0;
    const DoorDir& source = dir(from);
    for (const auto& entry : fs::directory_iterator(source.path + "netmail")) {
      const std::string bytes = source.read("netmail/" + entry.path().filename().string());
      fs::remove(entry.path());
      if (bytes.size() < kNetmailHeaderSize) continue;
      const NetmailHeader header = fidonet::decodeNetmailHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()));
      const int to = header.destNode - 1000;
      const std::string packet = header.subject;
      std::error_code error;
      if (to < 1 || to > count_ || !fs::is_regular_file(packet, error)) {
        ++figures.undelivered;
        continue;
      }
      const std::string name = fs::path(packet).filename().string();
      std::string target = dir(to).path + "inbound/" + name;
      for (int copy = 1; fs::exists(target); ++copy) target = dir(to).path + "inbound/" + name + "." + std::to_string(copy);
      figures.bytesCarried += static_cast<long long>(fs::file_size(packet));
      fs::rename(packet, target, error);
      if (error) {
        fs::copy_file(packet, target);
        fs::remove(packet);
      }
      ++delivered;
    }
    return delivered;
  }

  // Every player of the league once, and no one else.
  bool holdsEveryone(int number) const {
    const std::string file = dir(number).read("PLAYER.DAT");
    std::set<std::string> names;
    std::size_t live = 0;
    for (std::size_t at = 0; at + kPlayerRecordSize <= file.size(); at += kPlayerRecordSize) {
      const PlayerRecord r = decodePlayerRecord(reinterpret_cast<const std::uint8_t*>(file.data() + at));
      if (isDeletedHandle(r.handle, sizeof r.handle)) continue;
      ++live;
      names.insert(r.userName);
    }
    if (live != names.size() || names.size() != static_cast<std::size_t>(count_) * static_cast<std::size_t>(players_))
      return false;
    for (int bbs = 1; bbs <= count_; ++bbs)
      for (int i = 0; i < players_; ++i)
        if (!names.count(userName(bbs, i))) return false;
    return true;
  }

  int count_;
  int players_;
  std::string binary_;
  int jobs_;
  std::vector<std::string> settings_;
  std::vector<char*> envp_;
  std::vector<std::unique_ptr<DoorDir>> dirs_;
};
