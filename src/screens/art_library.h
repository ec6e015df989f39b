// The art library file: many screens of one kind (RIP, ANSI or ASCII) in one text file, and the
// stored form of its lines. Shared by the door, which reads libraries, and the zabart builder,
// which writes them.
//
// A library is a sequence of lines, each ended by a line feed. A line "@#<stored name>" starts a
// screen; every following line up to the next "@#" line holds one stored piece of its text. In an
// ASCII library a piece is one screen line (the reader adds CR LF); in ANSI and RIP libraries a
// piece is a slice of the byte stream carrying its own CR LF pairs. Leading white space and blank
// lines carry nothing.
//
// Stored form of a text: append one blank, reverse all bytes, exchange bytes 0 and 1 and bytes 2
// and 3, add kScrambleOffset to every byte (modulo 256). unscramble undoes it and removes the one
// trailing blank.
//
// Why the offset is 26: the stored bytes must never be NUL (the end of a C string), LF (the line
// end) or SUB 0x1A (the end of file of a DOS or Windows text-mode read). With 26 these come only
// from text bytes 0xE6 (mu), 0xF0 (triple bar) and 0x00, so those two glyphs are the only bytes a
// screen cannot hold. White space other than LF may be stored but never as the first byte of a
// line, which is the last text byte plus 26, and CR may not be the last stored byte (a reader
// takes a CR before the LF as part of a CR LF line end); the builder chooses its pieces so.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace screens::art {

constexpr unsigned char kScrambleOffset = 26;
// Bounds of one stored line (the bytes between the line ends, without the "@#" of a name line).
constexpr std::size_t kMinStoredLine = 4;
constexpr std::size_t kMaxStoredLine = 263;
// A text piece is one byte shorter than its stored line (the appended blank).
constexpr std::size_t kMinPieceText = kMinStoredLine - 1;
constexpr std::size_t kMaxPieceText = kMaxStoredLine - 1;
constexpr std::size_t kMaxScreenName = 15;

enum class LibraryKind { Rip, Ansi, Ascii };

// --- Stored form ----------------------------------------------------------------------------

// The stored form of a text.
std::string scramble(std::string_view text);
// Undoes the stored form of a NUL-terminated buffer in place. Pairs are exchanged only where both
// bytes lie inside the text, so a damaged short line never moves its terminator.
void unscrambleInPlace(char* buffer);
std::string unscramble(std::string_view stored);

// Whether a text byte can appear in a stored text at all.
bool isStorableByte(unsigned char byte);
// Whether a piece of text gives a stored line the reader takes back unchanged: 3..262 bytes, all
// storable, not ending in a byte that would store as leading white space, not starting with a
// byte that would store as a final CR.
bool isStorablePiece(std::string_view text);

// --- Reading --------------------------------------------------------------------------------

// One line as the library reader sees it.
enum class LineStatus { Line, TooLong, End };

// Reads library lines from a stream with a bounded buffer: leading white space and blank lines
// are skipped, the LF and a CR before it removed, the line cut at a NUL byte. A line longer than
// the longest name or stored line is consumed whole and reported TooLong.
class LineReader {
 public:
  explicit LineReader(std::FILE* stream) : stream_(stream) {}
  explicit LineReader(std::string_view bytes) : bytes_(bytes) {}
  LineStatus next(std::string& line);

 private:
  int nextByte();  // 0..255, or EOF

  std::FILE* stream_ = nullptr;
  std::string_view bytes_;
  std::size_t position_ = 0;
};

// True for a line that starts a screen; name receives the unscrambled name ("" when the stored
// name is too short to be a real one).
bool isNameLine(const std::string& line, std::string& name);
// The unscrambled text of a piece line, or nothing for a line no builder writes (too short).
std::optional<std::string> pieceText(const std::string& line);

// --- Writing --------------------------------------------------------------------------------

struct LibraryScreen {
  std::string name;                 // upper case, 3..15 characters
  std::vector<std::string> pieces;  // text pieces, each isStorablePiece
};

// Result of turning a screen source into pieces: the pieces, or why it cannot be stored.
struct PieceResult {
  std::vector<std::string> pieces;
  std::string error;  // "" on success
};

// Removes a SAUCE record (0x1A, then a 128-byte block beginning "SAUCE00", with its optional
// comment block) or a lone end-of-file byte from the end of a screen file.
std::string dropSauce(std::string_view bytes);
// An ASCII screen: one piece per line (LF or CR LF ends a line); short lines and lines that end
// in a byte that cannot end a piece get trailing blanks, which show as nothing.
PieceResult asciiPieces(std::string_view text);
// An ANSI or RIP screen: the byte stream cut into pieces, preferably after a line feed and never
// inside an escape sequence or between CR and LF.
PieceResult streamPieces(std::string_view bytes);
// The screen name for a file name: the base name without directories and extension, upper-cased.
std::string screenNameForFile(std::string_view path);
// "" when name is a usable screen name, else why not.
std::string checkScreenName(std::string_view name);

// The whole library file for these screens, in order.
std::string writeLibrary(const std::vector<LibraryScreen>& screens);
// Every screen of a library file's bytes, for listing and extracting. Lines the reader would
// skip are skipped here too.
std::vector<LibraryScreen> readLibrary(std::string_view bytes);
// A screen's text as the door shows it: ASCII pieces each followed by CR LF, stream pieces joined.
std::string joinPieces(const LibraryScreen& screen, LibraryKind kind);

}  // namespace screens::art
