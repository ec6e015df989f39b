// Reading and writing SIGNTIME.DAT, and the window over each maker's signing times.
#include "league/accepted_packets.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "doorkit/od.h"
#include "platform/atomic_replace.h"
#include "platform/file_contents.h"
#include "platform/paths.h"

namespace league {
namespace {

using Times = std::map<int, std::set<std::int64_t>>;

std::string timesPath() { return platform::doorPath("SIGNTIME.DAT"); }

Times readTimes() {
  Times times;
  std::string text;
  if (!platform::readRegularFile(timesPath(), text)) return times;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    long long maker = 0, madeAt = 0;
    if (!(in >> maker)) continue;
    std::set<std::int64_t>& kept = times[static_cast<int>(maker)];
    while (in >> madeAt) kept.insert(madeAt);
  }
  return times;
}

void writeTimes(const Times& times) {
  std::string text;
  for (const auto& [maker, kept] : times) {
    if (kept.empty()) continue;
    text += std::to_string(maker);
    for (std::int64_t at : kept) text += " " + std::to_string(at);
    text += "\r\n";
  }
  if (!platform::replaceFileAtomically(timesPath(), text)) od::od_log_write("ERROR Writing: SIGNTIME.DAT file");
}

// The earliest time the window still takes: kAcceptWindowMs before the latest, and never below
// the oldest time remembered once the window is full (what came before that is forgotten).
std::int64_t windowStart(const std::set<std::int64_t>& kept) {
  if (kept.empty()) return INT64_MIN;
  std::int64_t start = *kept.rbegin() > INT64_MIN + kAcceptWindowMs ? *kept.rbegin() - kAcceptWindowMs : INT64_MIN;
  if (kept.size() >= kAcceptRemembered) start = std::max(start, *kept.begin());
  return start;
}

// Forgets what lies before the window, and the oldest past the count.
void trim(std::set<std::int64_t>& kept) {
  const std::int64_t latest = *kept.rbegin();
  while (kept.size() > 1 && (*kept.begin() < latest - kAcceptWindowMs || kept.size() > kAcceptRemembered))
    kept.erase(kept.begin());
}

}  // namespace

Acceptance acceptPacketTime(int maker, std::int64_t madeAt) {
  Times times = readTimes();
  std::set<std::int64_t>& kept = times[maker];
  if (kept.count(madeAt)) return Acceptance::SeenBefore;
  if (madeAt < windowStart(kept)) return Acceptance::OlderThanWindow;
  kept.insert(madeAt);
  trim(kept);
  writeTimes(times);
  return Acceptance::Taken;
}

std::int64_t lastAcceptedTime(int maker) {
  const Times times = readTimes();
  const auto found = times.find(maker);
  return found == times.end() || found->second.empty() ? 0 : *found->second.rbegin();
}

void recordOwnSigningTime(int maker, std::int64_t madeAt) {
  Times times = readTimes();
  std::set<std::int64_t>& kept = times[maker];
  const std::int64_t latest = kept.empty() ? madeAt : std::max(*kept.rbegin(), madeAt);
  kept = {latest};
  writeTimes(times);
}

}  // namespace league
