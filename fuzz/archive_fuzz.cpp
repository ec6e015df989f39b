// League packets (zip archives) from the fuzzer's bytes, unpacked as the inbound side unpacks
// them, and archives written from the fuzzer's names and contents. What must hold: unpacking
// writes only plain upper-case names inside the target folder (nothing beside or above it),
// never more bytes than the bounds allow, never changes the archive, and leaves no temporary
// file; an archive the door writes unpacks to exactly the entries it was given.
#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/archive.h"
#include "support/door_harness.h"

namespace fs = std::filesystem;

namespace {

// The files of a folder, name to bytes; folders in it are reported by a trailing '/'.
std::map<std::string, std::string> filesIn(const DoorHarness& door, const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::directory_iterator(door.path(folder))) {
    const std::string name = e.path().filename().string();
    if (e.is_directory() && !e.is_symlink()) files[name + "/"] = "";
    else files[name] = door.readFile(folder + "/" + name);
  }
  return files;
}

bool plainUpperName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c == 0 || std::islower(c)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static DoorHarness door;
  FuzzedDataProvider in(data, size);
  const bool build = in.ConsumeBool();
  fs::remove_all(door.path("IN"));
  fs::create_directory(door.path("IN"));
  door.writeFile("OUTSIDE.DAT", "untouched");
  platform::ArchiveLimits limits;
  limits.maxEntryBytes = 1 << 16;
  limits.maxTotalBytes = 1 << 18;
  limits.maxEntries = 64;

  if (build) {
    // Entries the door itself would write: plain names, any contents.
    std::map<std::string, std::string> given;
    std::vector<platform::ArchiveEntry> entries;
    for (int n = in.ConsumeIntegralInRange(1, 4); n > 0 && in.remaining_bytes() > 0; --n) {
      std::string name;
      for (char c : in.ConsumeRandomLengthString(12))
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.') name += static_cast<char>(std::toupper(c));
      // The door writes no name that unpacking refuses (a device name, a final dot or blank).
      if (!plainUpperName(name) || !platform::isPlainFileName(name)) continue;
      std::string bytes = in.ConsumeRandomLengthString(2000);
      given[name] = bytes;
      entries.push_back({name, bytes});
    }
    fs::remove(door.path("PACKET.ZIP"));
    if (entries.empty()) return 0;
    FUZZ_CHECK(platform::archiveAddEntries(door.path("PACKET.ZIP"), entries), "an archive is written");
    platform::ExtractReport report = platform::archiveExtract(door.path("PACKET.ZIP"), {"*"}, {}, door.path("IN"), limits);
    FUZZ_CHECK(report.opened && report.refused.empty(), "the door's own archive opens whole");
    FUZZ_CHECK(filesIn(door, "IN") == given, "an archive unpacks to exactly its entries (the last of a name)");
    return 0;
  }

  const std::string archive = in.ConsumeRemainingBytesAsString();
  door.writeFile("PACKET.ZIP", archive);
  platform::ExtractReport report = platform::archiveExtract(door.path("PACKET.ZIP"), {"*"}, {"*.EXE"}, door.path("IN"), limits);
  FUZZ_CHECK(door.readFile("PACKET.ZIP") == archive, "unpacking changed the archive");
  FUZZ_CHECK(door.readFile("OUTSIDE.DAT") == "untouched", "unpacking wrote beside the folder");
  std::uint64_t total = 0;
  const std::map<std::string, std::string> files = filesIn(door, "IN");
  for (const auto& [name, bytes] : files) {
    FUZZ_CHECK(plainUpperName(name), "only plain upper-case names are written: " + name);
    FUZZ_CHECK(bytes.size() <= limits.maxEntryBytes, "an entry keeps its bound");
    FUZZ_CHECK(name.size() < 4 || name.compare(name.size() - 4, 4, ".EXE") != 0, "an excluded name is not written");
    total += bytes.size();
  }
  FUZZ_CHECK(total <= limits.maxTotalBytes, "the archive keeps its bound");
  FUZZ_CHECK(files.size() <= report.extracted.size(), "nothing is written but what is reported (no temporary left)");
  for (const std::string& name : report.extracted) FUZZ_CHECK(files.count(name) == 1, "a reported file exists: " + name);
  // Nothing new beside the folder either.
  for (const fs::directory_entry& e : fs::directory_iterator(door.dir()))
    FUZZ_CHECK(e.path().filename() == "IN" || e.path().filename() == "PACKET.ZIP" || e.path().filename() == "OUTSIDE.DAT",
               "unpacking created " + e.path().filename().string());
  return 0;
}
