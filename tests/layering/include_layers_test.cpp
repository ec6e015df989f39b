// The source tree's layers, read off the #include lines: platform at the bottom, the door kit on
// it, the ground that every subsystem shares (common) above the kit, the subsystems above that,
// and the program's entry (door) on top. Inside the kit: the terminal (backends, telnet and key
// decoding), the session's readers (drop files, options, configuration, log, control record),
// the screen (model, interpreter, writer, encoders) on both, and the od_* face on top. An include from a lower layer into a higher one would
// tie the ground to what stands on it; this test names the file and the line that does.
#include <gtest/gtest.h>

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

// What each low folder may include besides itself. Subsystems may include one another as the
// game's parts build on each other; none of them may include the entry folder.
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"platform", {}},
    {"doorkit/terminal", {"platform"}},
    {"doorkit/session", {"platform"}},
    {"doorkit/screen", {"platform", "doorkit/terminal", "doorkit/session"}},
    {"doorkit", {"platform", "doorkit/terminal", "doorkit/session", "doorkit/screen"}},
    {"common", {"platform", "doorkit", "doorkit/terminal", "doorkit/session", "doorkit/screen"}},
};
const std::set<std::string> kSubsystems = {"players", "screens", "game", "scores", "messages", "league"};

TEST(IncludeLayers, NoIncludePointsUpward) {
  const fs::path src = fs::path(KESTROVA_SOURCE_DIR) / "src";
  const std::regex include(R"(^\s*#\s*include\s+"([a-z_]+)/(([a-z_]+)/)?)");
  std::vector<std::string> faults;
  std::set<std::string> folders;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), src);
    std::string folder = relative.begin()->string();
    // The kit's parts are folders of their own; its face is the kit folder itself.
    if (folder == "doorkit" && std::distance(relative.begin(), relative.end()) > 2) folder += "/" + std::next(relative.begin())->string();
    folders.insert(folder);
    std::ifstream file(entry.path());
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      std::string target = match[1];
      if (target == "doorkit" && match[3].matched) target += "/" + match[3].str();
      if (target == folder) continue;
      bool allowed;
      if (auto low = kAllowed.find(folder); low != kAllowed.end()) allowed = low->second.count(target) > 0;
      else if (kSubsystems.count(folder)) allowed = target != "door";
      else allowed = true;  // the entry folder stands on everything
      if (!allowed) faults.push_back(fs::relative(entry.path(), src).string() + ":" + std::to_string(number) + " includes " + target + "/");
    }
  }
  for (const std::string& folder : folders) {
    EXPECT_TRUE(folder == "door" || kAllowed.count(folder) || kSubsystems.count(folder))
        << "src/" << folder << " has no place in the layers";
  }
  EXPECT_TRUE(faults.empty()) << [&] {
    std::string all;
    for (const std::string& fault : faults) all += fault + "\n";
    return all;
  }();
}

}  // namespace
