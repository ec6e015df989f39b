// Reading a message file of 100 messages as a caller does, each answered with a key and "no
// reply": the bytes that reach the caller for the whole reading, and the time it takes (the file
// rename, the reading copy cut down after every message, the screens). Run for ANSI and plain
// callers; "bytes" is one whole reading, "bytes_per_message" the same per message.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "doorkit/od.h"
#include "doorkit/session.h"
#include "doorkit/terminal/terminal.h"
#include "messages/message_reader.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "players/player_file.h"

namespace {

constexpr int kMessages = 100;

// One stored message: sender fields, home BBS 0, the body length and the body.
std::string storedMessage(int n) {
  std::string body = "`bright cyan`Hi there!`cyan` That was a fine game yesterday, number " + std::to_string(n) +
                     ".\r\nI moved the red seven onto the black eight and it all came home.\r\n"
                     "`yellow`Rematch tonight?``\r\nSee you at the tables.\r\n";
  std::string bytes(76, '\0');
  const std::string handle = "Sender " + std::to_string(n % 17);
  bytes.replace(0, handle.size(), handle);
  bytes.replace(21, 12, "Some Caller " );
  bytes[74] = static_cast<char>(body.size() & 0xFF);
  bytes[75] = static_cast<char>(body.size() >> 8);
  return bytes + body;
}

class ReadingDoor {
 public:
  explicit ReadingDoor(bool ansi) {
    char pattern[] = "/tmp/kestrova-bench-XXXXXX";
    dir_ = std::string(::mkdtemp(pattern)) + "/";
    for (int n = 0; n < kMessages; ++n) file_ += storedMessage(n);
    platform::setDoorDir(dir_);
    platform::setClock(&clock_);
    od::kit::resetSession();
    od::kit::setExitThrows(true);
    auto terminal = std::make_unique<od::kit::VirtualTerminal>();
    terminal_ = terminal.get();
    od::kit::startSession(std::move(terminal));
    od::od_control.ansi = ansi;
    od::od_control.systemName = "Bench BBS";
    od::od_control.logFile.clear();
    players::currentPlayer = emptyPlayerRecord();
    players::currentPlayer.recordNo = 3;
  }
  ~ReadingDoor() {
    od::kit::resetSession();
    platform::setClock(nullptr);
    platform::setDoorDir("");
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // The messages waiting again, the caller's keys queued: a key at the pause, N at the question.
  void prepare() {
    std::ofstream(dir_ + "3.MSG", std::ios::binary) << file_;
    terminal_->clearOutput();
    std::string keys;
    for (int n = 0; n < kMessages; ++n) keys += " N";
    terminal_->pushKeys(keys);
  }
  std::size_t sent() const { return terminal_->output().size(); }

 private:
  std::string dir_;
  std::string file_;
  platform::FakeClock clock_;
  od::kit::VirtualTerminal* terminal_ = nullptr;
};

void readHundredMessages(benchmark::State& state, bool ansi) {
  ReadingDoor door(ansi);
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    door.prepare();
    state.ResumeTiming();
    messages::readMessages();
    bytes = door.sent();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["bytes_per_message"] = static_cast<double>(bytes) / kMessages;
}

void BM_ReadHundredMessagesAnsi(benchmark::State& state) { readHundredMessages(state, true); }
void BM_ReadHundredMessagesPlain(benchmark::State& state) { readHundredMessages(state, false); }

}  // namespace

BENCHMARK(BM_ReadHundredMessagesAnsi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHundredMessagesPlain)->Unit(benchmark::kMillisecond);
