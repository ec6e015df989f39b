// PLAYER.DAT files for the benchmarks: one door directory per player count, made on first use
// and removed at the end of the run. Players belong to 20 BBSs numbered from firstBbs, about one
// record in a hundred is deleted, and many wealths are equal, as in play.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "players/player_record.h"

class PlayerFiles {
 public:
  static constexpr int kBbsCount = 20;

  explicit PlayerFiles(int firstBbs) : firstBbs_(firstBbs) {}
  ~PlayerFiles() {
    std::error_code ignored;
    for (auto& [count, dir] : dirs_) std::filesystem::remove_all(dir, ignored);
  }
  PlayerFiles(const PlayerFiles&) = delete;
  PlayerFiles& operator=(const PlayerFiles&) = delete;

  const std::string& dirFor(int count) {
    auto found = dirs_.find(count);
    if (found != dirs_.end()) return found->second;
    char pattern[] = "/tmp/kestrova-bench-XXXXXX";
    std::string dir = std::string(::mkdtemp(pattern)) + "/";
    write(dir + "PLAYER.DAT", count);
    return dirs_.emplace(count, dir).first->second;
  }

 private:
  void write(const std::string& path, int count) const {
    std::mt19937 random(static_cast<unsigned>(count));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * kPlayerRecordSize);
    for (int i = 0; i < count; ++i) {
      PlayerRecord r = emptyPlayerRecord();
      const bool deleted = random() % 100 == 0;
      setRecordString(r.handle, sizeof r.handle, deleted ? "Deleted" : ("Player " + std::to_string(i)).c_str());
      setRecordString(r.userName, sizeof r.userName, ("User Name " + std::to_string(i)).c_str());
      r.homeBbs = static_cast<std::int16_t>(random() % kBbsCount + firstBbs_);
      r.wealth = static_cast<std::uint32_t>(random() % 50000);
      r.recordNo = static_cast<std::int16_t>(i);
      encodePlayerRecord(r, &bytes[static_cast<std::size_t>(i) * kPlayerRecordSize]);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  int firstBbs_;
  std::map<int, std::string> dirs_;
};
