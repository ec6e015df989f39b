// Screen lookup as a caller meets it: which file or library screen reaches the screen, keys that
// stop a long screen, and damaged libraries that show nothing or a sane part and never crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "screens/art_library.h"
#include "screens/screen_show.h"
#include "platform/paths.h"
#include "support/door_harness.h"

namespace art = screens::art;
using screens::ScreenKind;

namespace {

// A library file holding these screens (name, source text), cut as the builder cuts them.
std::string library(const std::vector<std::pair<std::string, std::string>>& sources, art::LibraryKind kind) {
  std::vector<art::LibraryScreen> screens;
  for (const auto& [name, text] : sources) {
    art::PieceResult cut = kind == art::LibraryKind::Ascii ? art::asciiPieces(text) : art::streamPieces(text);
    EXPECT_EQ(cut.error, "");
    screens.push_back({name, cut.pieces});
  }
  return art::writeLibrary(screens);
}

// A caller whose screen steps run without keys waiting: reading a key just finds none.
struct Caller {
  explicit Caller(CallerOptions options = {}) : door(options) { door.terminal().setHangUpWhenEmpty(false); }
  int show(const char* name) {
    int shown = -1;
    EXPECT_EQ(door.run([&] { shown = screens::showScreen(name); }), -1);
    return shown;
  }
  DoorHarness door;
};

CallerOptions ascii() {
  CallerOptions o;
  o.ansi = false;
  return o;
}

CallerOptions rip() {
  CallerOptions o;
  o.rip = true;
  return o;
}

}  // namespace

TEST(ScreenLookup, RichestFormFirstThenLibraryThenAscii) {
  struct Case {
    const char* what;
    CallerOptions caller;
    std::vector<const char*> present;  // of: file ANS, lib ANS, file ASC, lib ASC
    const char* seen;
  };
  const Case cases[] = {
      {"ANSI caller, ANSI file", {}, {"ANS", "libANS", "ASC", "libASC"}, "ANSI FILE"},
      {"ANSI caller, ANSI library", {}, {"libANS", "ASC", "libASC"}, "ANSI LIBRARY"},
      {"ANSI caller, ASCII file", {}, {"ASC", "libASC"}, "ASCII FILE"},
      {"ANSI caller, ASCII library", {}, {"libASC"}, "ASCII LIBRARY"},
      {"RIP caller, only ANSI", rip(), {"ANS", "ASC"}, "ANSI FILE"},
      {"RIP caller, ANSI library", rip(), {"libANS"}, "ANSI LIBRARY"},
      {"plain caller never gets ANSI", ascii(), {"ANS", "libANS", "libASC"}, "ASCII LIBRARY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Caller caller(c.caller);
    for (std::string p : c.present) {
      if (p == "ANS") caller.door.writeFile("zab_ks_1.ans", "ANSI FILE");  // any case on disk
      if (p == "ASC") caller.door.writeFile("ZAB_KS_1.ASC", "ASCII FILE");
      if (p == "libANS") caller.door.writeFile("ZAB_ANS.ART", library({{"ZAB_KS_1", "ANSI LIBRARY"}}, art::LibraryKind::Ansi));
      if (p == "libASC") caller.door.writeFile("zab_asc.art", library({{"ZAB_KS_1", "ASCII LIBRARY"}}, art::LibraryKind::Ascii));
    }
    EXPECT_EQ(caller.show("ZAB_KS_1"), 1);
    EXPECT_EQ(caller.door.row(1), c.seen);
  }
}

TEST(ScreenLookup, NothingFoundShowsNothing) {
  Caller caller;
  caller.door.writeFile("ZAB_ANS.ART", library({{"ZAB_3", "OTHER"}}, art::LibraryKind::Ansi));
  std::filesystem::create_directory(caller.door.path("ZAB_KS_1.ANS"));  // a directory is no screen
  EXPECT_EQ(caller.show("ZAB_KS_1"), 0);
  EXPECT_EQ(caller.show("ZAB_KS_1_TOO_LONG_NAME"), 0);
  EXPECT_EQ(caller.door.screenText(), std::string(25, '\n'));
}

TEST(ScreenLookup, DirectoryInPlaceOfAFileFallsBackToTheLibrary) {
  Caller caller;
  std::filesystem::create_directory(caller.door.path("ZAB_KS_1.ANS"));
  caller.door.writeFile("ZAB_ANS.ART", library({{"ZAB_KS_1", "FROM LIBRARY"}}, art::LibraryKind::Ansi));
  EXPECT_EQ(caller.show("ZAB_KS_1"), 1);
  EXPECT_EQ(caller.door.row(1), "FROM LIBRARY");
}

TEST(ArtLibraryScreen, FoundInAnyCaseAndEndsAtTheNextName) {
  Caller caller;
  caller.door.writeFile("ZAB_ASC.ART", library({{"ZAB_4", "FOURTH\r\n"},
                                                {"ZAB_KS_9", "INFO ONE\r\nINFO TWO\r\n"},
                                                {"ZAB_10", "TENTH\r\n"}},
                                               art::LibraryKind::Ascii));
  int shown = 0;
  caller.door.run([&] { shown = screens::showFromLibrary("zab_ks_9", ScreenKind::Ascii); });
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(caller.door.row(1), "INFO ONE");
  EXPECT_EQ(caller.door.row(2), "INFO TWO");
  EXPECT_EQ(caller.door.row(3), "");
}

TEST(ArtLibraryScreen, SpaceEndsALongScreenAndOtherKeysWaitForTheQuestion) {
  std::string longScreen;
  for (int i = 1; i <= 20; ++i) longScreen += "LINE " + std::to_string(i) + "\r\n";
  const struct {
    const char* typed;
    const char* lastRow;  // row 20
    int keyLeft;          // the next key read after the screen
  } cases[] = {
      {" ", "", 0},               // taken: the screen stops after its first line
      {"y", "LINE 20", 'y'},      // typed ahead for the question after the screen
      {"\r ", "LINE 20", '\r'},  // a Space behind another key is that question's too
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Caller caller(ascii());
    caller.door.writeFile("ZAB_ASC.ART", library({{"ZAB_KS", longScreen}}, art::LibraryKind::Ascii));
    caller.door.keys(c.typed);
    EXPECT_EQ(caller.show("ZAB_KS"), 1);
    EXPECT_EQ(caller.door.row(1), "LINE 1");
    EXPECT_EQ(caller.door.row(20), c.lastRow);
    int key = -1;
    caller.door.run([&] { key = od::od_get_key(false); });
    EXPECT_EQ(key, c.keyLeft);
  }
}

TEST(ArtLibraryScreen, DamagedLibrariesShowNothingOrASanePart) {
  const std::string good = library({{"ZAB_1", "GOOD TEXT"}}, art::LibraryKind::Ansi);
  const std::string name = good.substr(0, good.find('\n') + 1);  // "@#<ZAB_1>\n"
  const std::string piece = good.substr(name.size());            // "<GOOD TEXT>\n"
  const std::string stored = piece.substr(0, piece.size() - 1);
  std::string junk;
  for (int i = 0; i < 3000; ++i) junk.push_back(static_cast<char>((i * 7919) % 256));
  struct Case {
    const char* what;
    std::string bytes;
    int shown;
    const char* row1;
  };
  const Case cases[] = {
      {"no final line end", name + stored, 1, "GOOD TEXT"},
      {"CR LF line ends", name.substr(0, name.size() - 1) + "\r\n" + stored + "\r\n", 1, "GOOD TEXT"},
      {"blank lines and indentation", "\n\n  " + name + "\n\t " + piece, 1, "GOOD TEXT"},
      {"short lines are skipped", name + "ab\nx\n" + piece, 1, "GOOD TEXT"},
      {"an overlong line is skipped", name + std::string(5000, 'Q') + "\n" + piece, 1, "GOOD TEXT"},
      {"an overlong name line never matches", "@#" + std::string(400, 'Q') + "\n" + piece, 0, ""},
      {"a name line with no name", "@#\n" + piece + name + piece, 1, "GOOD TEXT"},
      {"NUL inside a line cuts it", name + stored.substr(0, 2) + std::string(1, '\0') + stored + "\n", 1, ""},
      {"binary junk", junk, 0, ""},
      {"junk after the screen", name + piece + junk, 1, "GOOD TEXT"},
      {"empty file", "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Caller caller;
    caller.door.writeFile("ZAB_ANS.ART", c.bytes);
    EXPECT_EQ(caller.show("ZAB_1"), c.shown);
    if (c.shown) {
      EXPECT_EQ(caller.door.row(1).substr(0, 9), c.row1);
    }
  }
}

TEST(ScreenLookup, PathsLongerThan127CharactersAreNotLookedAt) {
  Caller caller;
  std::string deep = caller.door.dir() + std::string(120, 'd') + "/";
  std::filesystem::create_directory(deep);
  std::ofstream(deep + "ZAB_1.ASC") << "TOO DEEP";
  platform::setDoorDir(deep);
  EXPECT_EQ(caller.show("ZAB_1"), 0);
  platform::setDoorDir(caller.door.dir());
}
