// The stored form and the builder's cutting: every byte the form allows comes back unchanged
// through the door's own unscrambleLine, and every stored line is one the reader keeps whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "screens/art_library.h"
#include "screens/screen_show.h"

namespace art = screens::art;

namespace {

std::string storableBytes() {
  std::string bytes;
  for (int b = 1; b < 256; ++b)
    if (art::isStorableByte(static_cast<unsigned char>(b))) bytes.push_back(static_cast<char>(b));
  return bytes;
}

// Splits a library file into its lines as written (LF ends each).
std::vector<std::string> lines(const std::string& library) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t lf; (lf = library.find('\n', start)) != std::string::npos; start = lf + 1)
    out.push_back(library.substr(start, lf - start));
  EXPECT_EQ(start, library.size()) << "the library ends with a line feed";
  return out;
}

// What the door shows for a library of one screen: each data line through unscrambleLine.
std::string throughDoor(const std::string& library, art::LibraryKind kind) {
  std::string shown;
  std::vector<std::string> all = lines(library);
  for (std::size_t i = 1; i < all.size(); ++i) {
    std::vector<char> buffer(all[i].begin(), all[i].end());
    buffer.push_back('\0');
    screens::unscrambleLine(buffer.data());
    shown += buffer.data();
    if (kind == art::LibraryKind::Ascii) shown += "\r\n";
  }
  return shown;
}

// Every stored line must survive the reader: 4..263 bytes, no NUL, LF or SUB, no leading white
// space, no CR before the line end, and no data line mistaken for a name line.
void expectReaderSafe(const std::string& library) {
  std::vector<std::string> all = lines(library);
  for (std::size_t i = 0; i < all.size(); ++i) {
    std::string stored = i == 0 ? all[i].substr(2) : all[i];
    SCOPED_TRACE("line " + std::to_string(i));
    EXPECT_GE(stored.size(), art::kMinStoredLine);
    EXPECT_LE(stored.size(), art::kMaxStoredLine);
    EXPECT_EQ(stored.find_first_of(std::string("\0\n\x1a", 3)), std::string::npos);
    EXPECT_EQ(std::strchr(" \t\n\v\f\r", stored.front()), nullptr);
    EXPECT_NE(stored.back(), '\r');
    if (i > 0) {
      EXPECT_NE(all[i].substr(0, 2), "@#");
    }
  }
}

}  // namespace

TEST(ArtStoredForm, KeepsItsFixedLayout) {
  // Blank appended, reversed, pairs exchanged, 26 added: libraries made elsewhere depend on it.
  const std::string expected = {'D' + 26, ' ' + 26, 'B' + 26, 'C' + 26, 'A' + 26};
  EXPECT_EQ(art::scramble("ABCD"), expected);
  EXPECT_EQ(art::unscramble(art::scramble("ABCD")), "ABCD");
  // A text ending in a blank keeps it: only the appended one is removed.
  EXPECT_EQ(art::unscramble(art::scramble("AB  ")), "AB  ");
  // Only mu and the triple bar (and NUL) cannot be stored.
  EXPECT_EQ(storableBytes().size(), 253u);
  EXPECT_FALSE(art::isStorableByte(0xE6));
  EXPECT_FALSE(art::isStorableByte(0xF0));
}

TEST(ArtStoredForm, DamagedShortLinesNeverMoveTheTerminator) {
  for (const char* stored : {"", "a", "ab", "abc"}) {
    char buffer[8] = {};
    std::strcpy(buffer, stored);
    screens::unscrambleLine(buffer);
    EXPECT_LE(std::strlen(buffer), std::strlen(stored));
    for (std::size_t i = std::strlen(stored) + 1; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 0);
  }
}

TEST(ArtBuilder, StreamOfEveryStorableByteRoundTrips) {
  std::string all = storableBytes();
  std::string reversed(all.rbegin(), all.rend());
  // Each byte once at the end of a short piece-sized chunk, where the cutting rules bite.
  std::string interleaved;
  for (char b : all) interleaved += std::string("ab") + b;
  for (const std::string& stream : {all, reversed, all + all + all, interleaved}) {
    art::PieceResult cut = art::streamPieces(stream);
    ASSERT_EQ(cut.error, "");
    std::string library = art::writeLibrary({{"ZAB_1", cut.pieces}});
    expectReaderSafe(library);
    EXPECT_EQ(throughDoor(library, art::LibraryKind::Ansi), stream);
    ASSERT_EQ(art::readLibrary(library).size(), 1u);
    EXPECT_EQ(art::joinPieces(art::readLibrary(library)[0], art::LibraryKind::Ansi), stream);
  }
}

TEST(ArtBuilder, AsciiLinesOfEveryStorableByteRoundTrip) {
  std::string text;
  for (char b : storableBytes())
    if (b != '\r' && b != '\n') text += std::string("x") + b + "\r\n" + b + "\r\n";
  text += "\r\nab\r\n";  // an empty and a short line are padded with blanks
  art::PieceResult cut = art::asciiPieces(text);
  ASSERT_EQ(cut.error, "");
  std::string library = art::writeLibrary({{"ZAB_1", cut.pieces}});
  expectReaderSafe(library);
  std::string shown = throughDoor(library, art::LibraryKind::Ascii);
  // The door shows the same lines; padding blanks at the line ends are all that differs.
  std::string trimmedShown, trimmedText;
  for (auto [from, to] : {std::pair{&shown, &trimmedShown}, std::pair{&text, &trimmedText}}) {
    for (char c : *from) {
      if (c == '\r') while (!to->empty() && to->back() == ' ') to->pop_back();
      to->push_back(c);
    }
  }
  EXPECT_EQ(trimmedShown, trimmedText);
}

TEST(ArtBuilder, StreamPiecesKeepEscapesAndLineEndsWhole) {
  // Long stretches without a line feed force cuts in the middle of rows.
  std::string screen;
  for (int i = 0; i < 200; ++i) {
    screen += "\x1b[" + std::to_string(i % 24 + 1) + ";" + std::to_string(i % 70 + 1) + "H\x1b[1;36;44m\xdb\xdc";
    if (i % 30 == 29) screen += "\r\n";
  }
  art::PieceResult cut = art::streamPieces(screen);
  ASSERT_EQ(cut.error, "");
  std::size_t offset = 0;
  for (const std::string& piece : cut.pieces) {
    offset += piece.size();
    if (offset == screen.size()) break;
    EXPECT_FALSE(screen[offset - 1] == '\r' && screen[offset] == '\n') << "CR LF split at " << offset;
    std::size_t esc = screen.rfind('\x1b', offset - 1);
    if (esc != std::string::npos) {
      std::size_t final = screen.find_first_of("Hm", esc);
      EXPECT_LT(final, offset) << "escape sequence cut at " << offset;
    }
  }
  EXPECT_EQ(offset, screen.size());
  EXPECT_GT(cut.pieces.size(), 10u);
}

TEST(ArtBuilder, RefusesWhatItCannotStore) {
  struct Case { const char* what; art::PieceResult result; };
  const Case cases[] = {
      {"mu in a stream", art::streamPieces("abc\xe6" "def")},
      {"triple bar in an ASCII line", art::asciiPieces("ok\r\nbad \xf0\r\n")},
      {"stream of two bytes", art::streamPieces("ab")},
      {"ASCII line too long", art::asciiPieces(std::string(300, 'x'))},
      {"80 columns ending in a spade", art::asciiPieces(std::string(79, '-') + "\x06")},
  };
  for (const Case& c : cases) {
    EXPECT_NE(c.result.error, "") << c.what;
    EXPECT_TRUE(c.result.pieces.empty()) << c.what;
  }
  // One column shorter, the covering blank fits.
  EXPECT_EQ(art::asciiPieces(std::string(78, '-') + "\x06").error, "");
  EXPECT_NE(art::checkScreenName("AB"), "");
  EXPECT_NE(art::checkScreenName("SIXTEEN_CHARS_XX"), "");
  EXPECT_NE(art::checkScreenName("ZAB 1"), "");
  EXPECT_EQ(art::checkScreenName("ZAB_KS_1"), "");
  EXPECT_EQ(art::screenNameForFile("art/zab_ks_1.ans"), "ZAB_KS_1");
}

TEST(ArtBuilder, DropsSauceRecord) {
  std::string sauce = "SAUCE00" + std::string(121, ' ');
  std::string withComments = sauce;
  withComments[104] = 2;
  const std::string body = "\x1b[2Jart\r\n";
  EXPECT_EQ(art::dropSauce(body + "\x1a" + sauce), body);
  EXPECT_EQ(art::dropSauce(body + "\x1a" + "COMNT" + std::string(128, 'c') + withComments), body);
  EXPECT_EQ(art::dropSauce(body + "\x1a"), body);
  EXPECT_EQ(art::dropSauce(body), body);
}
