// Door folders named with any letters on Windows: accents, CJK letters, and a path longer than
// the 260 characters of the old limit. Every file call of the platform, and libzip beneath the
// archive calls, reaches the file the UTF-8 name means.
#include <windows.h>

#include <gtest/gtest.h>

#include <fcntl.h>

#include <string>
#include <vector>

#include "platform/archive.h"
#include "platform/atomic_replace.h"
#include "platform/descriptor_io.h"
#include "platform/dir_search.h"
#include "platform/file_contents.h"
#include "platform/file_copy.h"
#include "platform/file_moves.h"
#include "platform/file_stream.h"
#include "platform/locked_file.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace {

// The folder's name as Windows itself lists it, through the wide-character API.
bool windowsListsFolder(const std::string& parent, const std::wstring& name) {
  std::wstring pattern = L"\\\\?\\";
  for (char c : parent) pattern.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  pattern += L"\\*";
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool seen = false;
  do seen = seen || name == found.cFileName;
  while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return seen;
}

struct Folder {
  const char* what;
  std::string name;         // UTF-8, as the door holds it
  std::wstring firstLevel;  // the first folder below the temporary one, as Windows names it
};

std::vector<Folder> folders() {
  std::string deep;
  for (int i = 0; i < 6; ++i) deep += "LEAGUE_FOLDER_WITH_A_LONG_NAME_" + std::to_string(i) + "_ABCDEFGHIJKLMNOP\\";
  deep.pop_back();
  return {
      {"accents", "K\xC3\x9CSTE", L"K\u00DCSTE"},
      {"CJK letters", "\xE6\xB5\xB7\xE5\xB2\xB8\xE3\x81\xAE\xE9\x83\xA8\xE5\xB1\x8B", L"\u6D77\u5CB8\u306E\u90E8\u5C4B"},
      {"over 260 characters", deep, L"LEAGUE_FOLDER_WITH_A_LONG_NAME_0_ABCDEFGHIJKLMNOP"},
  };
}

}  // namespace

TEST(WindowsFolderNames, EveryFileCallAndTheArchivesWorkInTheFolder) {
  for (const Folder& folder : folders()) {
    SCOPED_TRACE(folder.what);
    const std::string parent = makeTempDir("kestrova-names-");
    std::string dir = parent;
    for (std::size_t from = 0;;) {
      const std::size_t at = folder.name.find('\\', from);
      dir += "\\" + folder.name.substr(from, at == std::string::npos ? std::string::npos : at - from);
      ASSERT_TRUE(platform::makeDirectory(dir) || platform::directoryExists(dir)) << dir;
      if (at == std::string::npos) break;
      from = at + 1;
    }
    dir += "\\";
    ASSERT_TRUE(platform::directoryExists(dir));
    EXPECT_TRUE(windowsListsFolder(parent, folder.firstLevel)) << "the name reached Windows in another form";
    if (folder.name.size() > 200) {
      EXPECT_GT((dir + "PLAYER.DAT").size(), 260u);
    }

    // Shared opens, streams, whole files and the atomic replacement.
    platform::LockedOpen opened = platform::openLocked(dir + "PLAYER.DAT", O_RDWR | O_CREAT, platform::ShareMode::DenyAll);
    ASSERT_EQ(opened.status, platform::OpenStatus::Opened);
    EXPECT_TRUE(platform::writeAt(opened.fd, 0, "record", 6));
    platform::closeDescriptor(opened.fd);
    EXPECT_EQ(platform::regularFileSize(dir + "PLAYER.DAT"), 6);
    EXPECT_TRUE(platform::isPlainFile(dir + "PLAYER.DAT"));
    std::FILE* log = platform::openFileStream(dir + "ZAB_KS.LOG", "ab");
    ASSERT_NE(log, nullptr);
    std::fputs("line\r\n", log);
    std::fclose(log);
    EXPECT_TRUE(platform::writeWholeFile(dir + "ZAB_KS.CFG", "LEAGUE 001\r\n"));
    EXPECT_TRUE(platform::replaceFileAtomically(dir + "BULLETIN.TXT", "news"));
    std::string text;
    EXPECT_TRUE(platform::readRegularFile(dir + "BULLETIN.TXT", text));
    EXPECT_EQ(text, "news");
    EXPECT_EQ(platform::copyFile(dir + "PLAYER.DAT", dir + "PLAYER.BAK", true), platform::CopyResult::Copied);
    EXPECT_TRUE(platform::moveFileNoReplace(dir + "PLAYER.BAK", dir + "PLAYER.OLD"));
    EXPECT_EQ(platform::findFileNoCase(dir, "player.old"), dir + "PLAYER.OLD");
    EXPECT_EQ(platform::findMatchingFiles(dir, "*.DAT"), std::vector<std::string>{"PLAYER.DAT"});
    EXPECT_EQ(platform::absolutePath(dir + "OUT\\..\\PLAYER.DAT"), dir + "PLAYER.DAT");

    // The league's packets: made, updated, listed and unpacked by libzip in this folder.
    const std::string packet = dir + "KS07.001";
    ASSERT_TRUE(platform::archiveAddEntries(packet, {{"ZAB_KS_P.DAT", "players"}}));
    ASSERT_TRUE(platform::archiveUpdateFile(packet, dir + "PLAYER.DAT"));
    EXPECT_EQ(platform::archiveEntryNames(packet), (std::vector<std::string>{"ZAB_KS_P.DAT", "PLAYER.DAT"}));
    ASSERT_TRUE(platform::makeDirectory(dir + "IN"));
    const platform::ExtractReport report = platform::archiveExtract(packet, {"*.DAT"}, {}, dir + "IN", {});
    EXPECT_TRUE(report.opened) << report.error;
    EXPECT_EQ(report.extracted, (std::vector<std::string>{"ZAB_KS_P.DAT", "PLAYER.DAT"})) << report.error;
    EXPECT_TRUE(platform::readRegularFile(dir + "IN\\ZAB_KS_P.DAT", text));
    EXPECT_EQ(text, "players");
    EXPECT_TRUE(platform::removeFile(packet));
    EXPECT_FALSE(platform::fileExists(packet));
  }
}
