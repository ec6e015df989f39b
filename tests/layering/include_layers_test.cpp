// The source tree's layers, read off the #include lines. From the bottom up:
//
//   platform                      the operating system's boundary
//   doorkit/terminal, /session    the door kit's line to the caller and its session readers
//   doorkit/screen                the screen model, interpreter, writer and encoders
//   doorkit                       the kit's od_* face
//   common                        what every subsystem shares: identity, settings, shared opens,
//                                 the date file, the league's configuration and addresses
//   fidonet                       the FidoNet transport: netmail, packets, the BSO outbound; it
//                                 knows nothing of the game
//   screens                       art, prompts and the text helpers every screen uses
//   players                       the player file, login and the caller's record
//   game                          the card game and the tournament's daily play
//   scores                        standings, listings, bulletins, deletion
//   messages                      player messages: files, reader, editors
//   league                        the league's exchange and its trust: packets made and taken in,
//                                 signatures, the merge, and the tournament end a reset brings
//   maintenance                   the daily maintenance, the league reset, the routing report and
//                                 the sysop's broadcast
//   menus                         the dispatchers that reach into several subsystems
//   door                          the program's entry, run modes and start-up
//
// A folder includes only itself and the folders below it. An include that points up would tie
// the ground to what stands on it; this test names the file and the line that does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Folders of one rank (the kit's terminal and session) stand side by side and include neither.
const std::vector<std::vector<std::string>> kLayers = {
    {"platform"},
    {"doorkit/terminal", "doorkit/session"},
    {"doorkit/screen"},
    {"doorkit"},
    {"common"},
    {"fidonet"},
    {"screens"},
    {"players"},
    {"game"},
    {"scores"},
    {"messages"},
    {"league"},
    {"maintenance"},
    {"menus"},
    {"door"},
};

// Includes allowed to point up, each with its reason. The goal is none.
const std::map<std::string, std::string> kExceptions = {};

int rankOf(const std::string& folder) {
  for (std::size_t rank = 0; rank < kLayers.size(); ++rank)
    if (std::find(kLayers[rank].begin(), kLayers[rank].end(), folder) != kLayers[rank].end()) return static_cast<int>(rank);
  return -1;
}

// "doorkit/screen" for src/doorkit/screen/writer.cpp, "doorkit" for src/doorkit/od.h.
std::string folderOf(const fs::path& relative) {
  std::string folder = relative.begin()->string();
  if (folder == "doorkit" && std::distance(relative.begin(), relative.end()) > 2) folder += "/" + std::next(relative.begin())->string();
  return folder;
}

TEST(IncludeLayers, NoIncludePointsUpward) {
  const fs::path src = fs::path(KESTROVA_SOURCE_DIR) / "src";
  const std::regex include(R"(^\s*#\s*include\s+"(([a-z_]+)/([a-z_]+/)*[a-z_0-9]+\.h)\")");
  std::vector<std::string> faults;
  std::set<std::string> folders;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), src);
    const std::string folder = folderOf(relative);
    folders.insert(folder);
    std::ifstream file(entry.path());
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const std::string target = folderOf(fs::path(match[1].str()));
      if (target == folder) continue;
      const std::string where = relative.generic_string() + ":" + std::to_string(number);
      const int from = rankOf(folder), to = rankOf(target);
      if (from < 0 || to < 0) continue;  // a folder with no rank is reported below
      if (to < from || kExceptions.count(where)) continue;
      faults.push_back(where + " (" + folder + ") includes " + match[1].str() + " (" + target + ")");
    }
  }
  for (const std::string& folder : folders) EXPECT_GE(rankOf(folder), 0) << "src/" << folder << " has no place in the layers";
  EXPECT_TRUE(faults.empty()) << [&] {
    std::string all;
    for (const std::string& fault : faults) all += fault + "\n";
    return all;
  }();
}

}  // namespace
