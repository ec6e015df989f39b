// Screen files and art libraries under seeded random and hand-made hostile bytes: the ANSI
// interpreter of the screen model, the library line reader, the library builder's cutting and
// its round trip, SAUCE records, and whole screens shown to a caller. What must hold: the
// cursor stays on the 25 x 80 screen, a stream split anywhere draws the same screen, lines and
// pieces keep their bounds, the builder gives back exactly what it stored, and showing a screen
// never changes its file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "doorkit/screen/ansi_interpreter.h"
#include "doorkit/od.h"
#include "doorkit/screen/screen_file.h"
#include "doorkit/screen/screen_model.h"
#include "robustness/random_input.h"
#include "screens/art_library.h"
#include "screens/screen_show.h"
#include "support/door_harness.h"

namespace art = screens::art;
using od::kit::ScreenModel;
using robustness::RandomInput;

namespace {

// Bytes that make up ANSI streams, broken ones included.
const std::string kAnsiBytes = robustness::literal("\x1b\x1b[[[;;0123456789HfABCDsuJKm?=\r\n\b\t\x07\x0c ~AZ\xff\xdb\0");

std::string differences(const ScreenModel& a, const ScreenModel& b) {
  if (a.cursorRow() != b.cursorRow() || a.cursorColumn() != b.cursorColumn()) return "cursor differs";
  for (int r = 1; r <= od::kit::kScreenRows; ++r)
    for (int c = 1; c <= od::kit::kScreenColumns; ++c)
      if (!(a.cell(r, c) == b.cell(r, c))) return "cell " + std::to_string(r) + "," + std::to_string(c) + " differs";
  return "";
}

void expectCursorOnScreen(const ScreenModel& m, const std::string& what) {
  EXPECT_GE(m.cursorRow(), 1) << what;
  EXPECT_LE(m.cursorRow(), od::kit::kScreenRows) << what;
  EXPECT_GE(m.cursorColumn(), 1) << what;
  EXPECT_LE(m.cursorColumn(), od::kit::kScreenColumns) << what;
}

// The lines a reader gives for these bytes, each with its status.
std::vector<std::pair<art::LineStatus, std::string>> readAll(art::LineReader reader) {
  std::vector<std::pair<art::LineStatus, std::string>> lines;
  std::string line;
  for (art::LineStatus s; (s = reader.next(line)) != art::LineStatus::End;) lines.emplace_back(s, line);
  return lines;
}

// The bytes with those no library can hold at all (NUL and two glyphs) made 'x'.
std::string storable(std::string bytes) {
  for (char& c : bytes)
    if (!art::isStorableByte(static_cast<unsigned char>(c))) c = 'x';
  return bytes;
}

}  // namespace

TEST(RobustAnsi, RandomStreamsKeepTheCursorOnScreenAndSplitAnywhere) {
  RandomInput in(2001);
  for (int i = 0; i < 600; ++i) {
    std::string stream = in.bytes(400, kAnsiBytes);
    if (in.chance(10)) stream += "\x1b[" + in.number() + ";" + in.number() + "H";
    if (in.chance(10)) stream += "\x1b[" + std::string(in.below(200), ';') + "m";
    ScreenModel whole, split;
    od::kit::interpretAnsi(whole, stream);
    for (std::size_t at = 0; at < stream.size();) {
      std::size_t n = 1 + in.below(12);
      od::kit::interpretAnsi(split, std::string_view(stream).substr(at, n));
      expectCursorOnScreen(split, "case " + std::to_string(i));
      at += n;
    }
    ASSERT_EQ(differences(whole, split), "") << "case " << i;

    ScreenModel plain;
    std::string text = od::kit::stripAnsi(plain, stream);
    EXPECT_LE(text.size(), stream.size());
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
  }
}

TEST(RobustAnsi, HandMadeHostileSequences) {
  const std::pair<const char*, std::string> cases[] = {
      {"cursor past any screen", "\x1b[99999999999;99999999999H*"},
      {"moves far up and left", "\x1b[5;5H\x1b[4294967296A\x1b[2147483648D*"},
      {"moves far down and right", "\x1b[99999B\x1b[99999C*"},
      {"thousands of parameters", "\x1b[" + std::string(100000, '1') + ";" + std::string(5000, ';') + "H*"},
      {"a sequence that never ends", "\x1b[" + std::string(100000, '5')},
      {"a lone ESC at the end", "text\x1b"},
      {"restore without save", "\x1b[u*"},
      {"NUL and 0xFF in text", std::string("a\0b\xff" "c", 5)},
      {"256-colour forms cut short", "\x1b[38;5m\x1b[48;2;1m\x1b[38m*"},
  };
  for (const auto& [name, stream] : cases) {
    ScreenModel model;
    od::kit::interpretAnsi(model, stream);
    expectCursorOnScreen(model, name);
  }
}

TEST(RobustArtLibrary, LineReaderKeepsItsBoundsForAnyBytes) {
  RandomInput in(2002);
  const std::string alphabet = robustness::literal("@#@#\n\n\r \t\x1a\0abc");
  for (int i = 0; i < 400; ++i) {
    std::string bytes = in.bytes(1200, alphabet);
    if (in.chance(10)) bytes += std::string(300 + in.below(300), 'L');  // past the longest line
    auto lines = readAll(art::LineReader(bytes));
    for (const auto& [status, line] : lines) {
      if (status == art::LineStatus::TooLong) {
        EXPECT_TRUE(line.empty());
        continue;
      }
      EXPECT_LE(line.size(), art::kMaxStoredLine + 2);
      EXPECT_EQ(line.find_first_of(std::string("\n\0", 2)), std::string::npos);
      // A line may be empty: its text was cut at a NUL right at the start.
      EXPECT_TRUE(line.empty() || !(line[0] == ' ' || (line[0] >= '\t' && line[0] <= '\r')));
    }
    // The door reads libraries from a stream, the tool from memory: the same lines either way.
    if (!bytes.empty()) {
      std::FILE* stream = std::tmpfile();
      ASSERT_NE(stream, nullptr);
      ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), stream), bytes.size());
      std::rewind(stream);
      EXPECT_EQ(readAll(art::LineReader(stream)), lines) << "case " << i;
      std::fclose(stream);
    }
    for (const art::LibraryScreen& screen : art::readLibrary(bytes)) {
      EXPECT_LE(screen.name.size(), art::kMaxStoredLine);
      for (const std::string& piece : screen.pieces) EXPECT_LE(piece.size(), art::kMaxStoredLine);
    }
  }
}

TEST(RobustArtLibrary, BuilderGivesBackExactlyWhatItStored) {
  RandomInput in(2003);
  int streamsStored = 0, asciiStored = 0;
  for (int i = 0; i < 150; ++i) {
    // ANSI and RIP screens: a byte stream, given back byte for byte.
    std::string stream = storable(in.bytes(1500, kAnsiBytes + "\r\n\r\n"));
    art::PieceResult cut = art::streamPieces(stream);
    if (cut.error.empty()) {
      ++streamsStored;
      for (const std::string& piece : cut.pieces) ASSERT_TRUE(art::isStorablePiece(piece)) << "case " << i;
      auto back = art::readLibrary(art::writeLibrary({{"ZAB_KS_1", cut.pieces}}));
      ASSERT_EQ(back.size(), 1u);
      EXPECT_EQ(back[0].name, "ZAB_KS_1");
      EXPECT_EQ(art::joinPieces(back[0], art::LibraryKind::Ansi), stream) << "case " << i;
    } else {
      EXPECT_TRUE(cut.pieces.empty());
    }

    // ASCII screens: one piece per line; only blanks at the ends of lines may differ.
    std::string text = storable(in.bytes(1500, robustness::literal("\r\n\n  ab\t\xdb\xb0")));
    art::PieceResult lines = art::asciiPieces(text);
    if (!lines.error.empty()) continue;
    ++asciiStored;
    auto back = art::readLibrary(art::writeLibrary({{"ZAB_1", lines.pieces}}));
    ASSERT_EQ(back.size(), 1u);
    std::string shown = art::joinPieces(back[0], art::LibraryKind::Ascii);
    auto trimmedLines = [](std::string s) {
      std::vector<std::string> out;
      std::size_t start = 0;
      while (start < s.size()) {
        std::size_t lf = s.find('\n', start);
        std::string line = s.substr(start, (lf == std::string::npos ? s.size() : lf) - start);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        out.push_back(line);
        start = lf == std::string::npos ? s.size() : lf + 1;
      }
      return out;
    };
    EXPECT_EQ(trimmedLines(shown), trimmedLines(text)) << "case " << i;
  }
  // Most random screens must be storable, or the round trip above proves little.
  EXPECT_GT(streamsStored, 75);
  EXPECT_GT(asciiStored, 75);
}

TEST(RobustArtLibrary, SauceRecordsOfAnyShape) {
  RandomInput in(2004);
  for (int i = 0; i < 2000; ++i) {
    std::string picture = in.bytes(300, kAnsiBytes + "\x1a" "SAUCE00COMNT");
    std::string file = picture;
    bool wellFormed = in.chance(50);
    if (wellFormed) {
      int comments = in.below(4);
      file += '\x1a';
      if (comments > 0) file += "COMNT" + std::string(64 * comments, 'c');
      std::string record = "SAUCE00" + std::string(121, ' ');
      record[104] = static_cast<char>(comments);
      file += record;
    } else {
      // A record whose comment count promises more comment lines than the file holds.
      std::string record = "SAUCE00" + std::string(121, static_cast<char>(in.byte()));
      file += in.bytes(200) + record;
    }
    std::string_view kit = od::kit::withoutSauce(file);
    std::string builder = art::dropSauce(file);
    EXPECT_EQ(file.compare(0, kit.size(), kit), 0);
    EXPECT_EQ(file.compare(0, builder.size(), builder), 0);
    if (wellFormed) {
      EXPECT_EQ(std::string(kit), picture) << "case " << i;
      EXPECT_EQ(builder, picture) << "case " << i;
    }
  }
}

TEST(RobustScreenShow, RandomScreenFilesAndLibrariesShowSafelyAndStayUnchanged) {
  RandomInput in(2005);
  const char* const libraries[] = {"ZAB_ANS.ART", "ZAB_ASC.ART", "ZAB_RIP.ART"};
  const std::vector<std::string> names = {"ZAB_KS_1", "ZAB_1", "zab_ks_9", "KESTTITL", "ZAB_KS_1X", ""};
  for (int i = 0; i < 150; ++i) {
    CallerOptions options;
    options.ansi = in.chance(70);
    options.rip = in.chance(30);
    options.avatar = options.ansi && in.chance(30);
    DoorHarness door(options);
    door.terminal().setHangUpWhenEmpty(false);

    std::vector<std::pair<std::string, std::string>> files;
    for (const char* library : libraries) {
      std::string bytes;
      if (in.chance(50)) {
        // A damaged library: random lines around stored names that do exist.
        for (int n = in.below(30); n > 0; --n)
          bytes += (in.chance(30) ? "@#" + art::scramble(in.word(names)) : in.bytes(300, kAnsiBytes)) + "\n";
      } else {
        std::vector<art::LibraryScreen> screens;
        for (int n = in.below(4); n > 0; --n) {
          art::PieceResult cut = art::streamPieces(in.bytes(2000, kAnsiBytes));
          if (cut.error.empty()) screens.push_back({art::screenNameForFile(in.word(names)), cut.pieces});
        }
        bytes = art::writeLibrary(screens);
      }
      files.emplace_back(library, bytes);
    }
    for (const char* extension : {".ANS", ".ASC", ".RIP"})
      if (in.chance(40)) files.emplace_back("ZAB_KS_1" + std::string(extension), in.bytes(3000, kAnsiBytes));
    for (const auto& [name, bytes] : files) door.writeFile(name, bytes);

    const std::string what = "case " + std::to_string(i);
    for (int shows = 0; shows < 3; ++shows) {
      std::string name = in.word(names);
      int shown = -1;
      ASSERT_EQ(door.run([&] { shown = screens::showScreen(name.c_str()); }), -1) << what;
      EXPECT_TRUE(shown == 0 || shown == 1) << what;
      expectCursorOnScreen(od::kit::screen(), what);
    }
    for (const auto& [name, bytes] : files) EXPECT_EQ(door.readFile(name), bytes) << what << ": " << name;
  }
}

TEST(RobustScreenShow, HugeAndEndlessScreenFiles) {
  DoorHarness door;
  door.terminal().setHangUpWhenEmpty(false);
  const std::pair<const char*, std::string> cases[] = {
      {"BIG.ANS", std::string(1 << 18, '\xdb')},
      {"ESC.ANS", "\x1b[" + std::string(1 << 18, '9')},
      {"LONE.ANS", "\x1b[1;33mtext\x1b"},
      {"NUL.ASC", std::string(50000, '\0')},
      {"LINES.ASC", std::string(100000, '\n')},
      {"ONLYSAUCE.ANS", "SAUCE00" + std::string(121, '\xff')},
  };
  for (const auto& [name, bytes] : cases) {
    door.writeFile(name, bytes);
    int shown = -1;
    ASSERT_EQ(door.run([&] { shown = od::od_send_file(door.path(name).c_str()); }), -1) << name;
    EXPECT_EQ(shown, 1) << name;
    expectCursorOnScreen(od::kit::screen(), name);
    EXPECT_EQ(door.readFile(name), bytes) << name;
  }
  // A library line of a quarter megabyte and no line end at all.
  door.writeFile("ZAB_ANS.ART", "@#" + art::scramble("ZAB_KS_1") + "\n" + std::string(1 << 18, 'q'));
  int shown = -1;
  ASSERT_EQ(door.run([&] { shown = screens::showScreen("ZAB_KS_1"); }), -1);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(door.run([&] { shown = screens::showScreen(std::string(5000, 'Z').c_str()); }), -1);
  EXPECT_EQ(shown, 0);
}
