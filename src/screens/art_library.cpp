// The art library codec: the stored form of a line, the bounded line reader, and the cutting of
// screen sources into pieces the reader takes back unchanged.
#include "screens/art_library.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace screens::art {
namespace {

// White space as the C library's isspace has it in the "C" locale: what the reader skips at the
// start of a line.
bool isWhite(int byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

// The longest line the reader keeps: a stored line, or "@#" and a stored name.
constexpr std::size_t kMaxReadLine = kMaxStoredLine + 2;

constexpr unsigned char kEndOfFile = 0x1A;

std::string hexByte(unsigned char byte) {
  static const char digits[] = "0123456789ABCDEF";
  return std::string("0x") + digits[byte >> 4] + digits[byte & 15];
}

// Marks the positions a stream may not be cut before: inside an escape sequence (from the byte
// after ESC to its final byte) and between CR and LF.
std::vector<bool> uncuttable(std::string_view bytes) {
  std::vector<bool> blocked(bytes.size() + 1, false);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') blocked[i + 1] = true;
    if (bytes[i] != '\x1b' || i + 1 >= bytes.size()) continue;
    std::size_t end = i + 1;  // the last byte of the sequence
    if (bytes[end] == '[') {
      while (end + 1 < bytes.size()) {
        unsigned char b = static_cast<unsigned char>(bytes[++end]);
        if (b >= 0x40 && b <= 0x7E) break;
      }
    }
    for (std::size_t k = i + 1; k <= end; ++k) blocked[k] = true;
  }
  return blocked;
}

}  // namespace

// --- Stored form ----------------------------------------------------------------------------

std::string scramble(std::string_view text) {
  std::string stored(text.rbegin(), text.rend());
  stored.insert(stored.begin(), ' ');  // the appended blank, reversed to the front
  if (stored.size() >= 2) std::swap(stored[0], stored[1]);
  if (stored.size() >= 4) std::swap(stored[2], stored[3]);
  for (char& c : stored) c = static_cast<char>(static_cast<unsigned char>(c) + kScrambleOffset);
  return stored;
}

void unscrambleInPlace(char* buffer) {
  std::size_t length = std::strlen(buffer);
  for (std::size_t i = 0; i < length; ++i)
    buffer[i] = static_cast<char>(static_cast<unsigned char>(buffer[i]) - kScrambleOffset);
  if (length >= 2) std::swap(buffer[0], buffer[1]);
  if (length >= 4) std::swap(buffer[2], buffer[3]);
  std::reverse(buffer, buffer + length);
  if (length > 0 && buffer[length - 1] == ' ') buffer[length - 1] = '\0';
}

std::string unscramble(std::string_view stored) {
  std::string buffer(stored);
  unscrambleInPlace(buffer.data());
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

bool isStorableByte(unsigned char byte) {
  unsigned char stored = static_cast<unsigned char>(byte + kScrambleOffset);
  return byte != 0 && stored != 0 && stored != '\n' && stored != kEndOfFile;
}

bool isStorablePiece(std::string_view text) {
  if (text.size() < kMinPieceText || text.size() > kMaxPieceText) return false;
  for (unsigned char b : text)
    if (!isStorableByte(b)) return false;
  std::string stored = scramble(text);
  return !isWhite(static_cast<unsigned char>(stored.front())) && stored.back() != '\r';
}

// --- Reading --------------------------------------------------------------------------------

int LineReader::nextByte() {
  if (stream_) return std::fgetc(stream_);
  if (position_ >= bytes_.size()) return EOF;
  return static_cast<unsigned char>(bytes_[position_++]);
}

LineStatus LineReader::next(std::string& line) {
  line.clear();
  int c = nextByte();
  while (c != EOF && isWhite(c)) c = nextByte();
  if (c == EOF) return LineStatus::End;
  bool tooLong = false;
  for (; c != EOF && c != '\n'; c = nextByte()) {
    if (line.size() <= kMaxReadLine) line.push_back(static_cast<char>(c));  // one spare for a CR
    else tooLong = true;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (tooLong || line.size() > kMaxReadLine) {
    line.clear();
    return LineStatus::TooLong;
  }
  line.resize(std::strlen(line.c_str()));  // a NUL ends the text, as it would in a C buffer
  return LineStatus::Line;
}

bool isNameLine(const std::string& line, std::string& name) {
  if (line.size() < 2 || line[0] != '@' || line[1] != '#') return false;
  std::string_view stored = std::string_view(line).substr(2);
  name = stored.size() >= kMinStoredLine && stored.size() <= kMaxStoredLine ? unscramble(stored) : "";
  return true;
}

std::optional<std::string> pieceText(const std::string& line) {
  if (line.size() < kMinStoredLine || line.size() > kMaxStoredLine) return std::nullopt;
  return unscramble(line);
}

// --- Writing --------------------------------------------------------------------------------

std::string dropSauce(std::string_view bytes) {
  constexpr std::size_t kRecord = 128, kCommentLine = 64;
  std::size_t end = bytes.size();
  if (end >= kRecord && bytes.substr(end - kRecord, 7) == "SAUCE00") {
    std::size_t record = end - kRecord;
    std::size_t comments = static_cast<unsigned char>(bytes[record + 104]);
    std::size_t block = 5 + comments * kCommentLine;
    end = record;
    if (comments > 0 && record >= block && bytes.substr(record - block, 5) == "COMNT") end -= block;
  }
  if (end > 0 && static_cast<unsigned char>(bytes[end - 1]) == kEndOfFile) --end;
  return std::string(bytes.substr(0, end));
}

PieceResult asciiPieces(std::string_view text) {
  PieceResult result;
  auto fail = [&](std::string why) { return PieceResult{{}, std::move(why)}; };
  std::size_t start = 0;
  int lineNo = 0;
  while (start < text.size()) {
    std::size_t lf = text.find('\n', start);
    std::size_t stop = lf == std::string_view::npos ? text.size() : lf;
    std::string line(text.substr(start, stop - start));
    start = lf == std::string_view::npos ? text.size() : lf + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (unsigned char b : line)
      if (!isStorableByte(b)) {
        return fail("line " + std::to_string(lineNo) + " holds byte " + hexByte(b) +
                    ", which a library cannot store");
      }
    if (line.size() > kMaxPieceText) {
      return fail("line " + std::to_string(lineNo) + " is longer than " + std::to_string(kMaxPieceText) +
                  " characters");
    }
    // Trailing blanks show as nothing: they fill a short line and cover a last byte that would
    // store as leading white space.
    while (line.size() < kMinPieceText) line.push_back(' ');
    if (!isStorablePiece(line) && line.size() >= 80) {
      // The covering blank would be the 81st character and wrap the caller's screen.
      return fail("line " + std::to_string(lineNo) + " fills 80 columns and ends in byte " +
                  hexByte(static_cast<unsigned char>(line.back())) + ", which a library cannot store last there");
    }
    if (!isStorablePiece(line) && line.size() < kMaxPieceText) line.push_back(' ');
    if (!isStorablePiece(line)) {
      return fail("line " + std::to_string(lineNo) + " starts with byte " +
                  hexByte(static_cast<unsigned char>(line[0])) + ", which a library cannot store there");
    }
    result.pieces.push_back(std::move(line));
  }
  return result;
}

PieceResult streamPieces(std::string_view bytes) {
  PieceResult result;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (!isStorableByte(static_cast<unsigned char>(bytes[i]))) {
      result.error = "byte " + hexByte(static_cast<unsigned char>(bytes[i])) + " at offset " +
                     std::to_string(i) + " cannot be stored in a library";
      return result;
    }
  std::vector<bool> blocked = uncuttable(bytes);
  const std::size_t n = bytes.size();
  std::size_t pos = 0;
  while (pos < n) {
    // Whether [pos, end) makes a piece and leaves a tail that can still be cut.
    auto fits = [&](std::size_t end) {
      if (end < n && (blocked[end] || n - end < kMinPieceText)) return false;
      return isStorablePiece(bytes.substr(pos, end - pos));
    };
    std::size_t last = std::min(n, pos + kMaxPieceText);
    std::size_t chosen = 0;
    // First choice: the latest end after a line feed (or the end of the stream); else any end.
    for (std::size_t end = last; end >= pos + kMinPieceText && !chosen; --end)
      if ((end == n || bytes[end - 1] == '\n') && fits(end)) chosen = end;
    for (std::size_t end = last; end >= pos + kMinPieceText && !chosen; --end)
      if (fits(end)) chosen = end;
    if (!chosen) {
      result.error = "the bytes from offset " + std::to_string(pos) +
                     " cannot be cut into library lines (too short, or ending in a byte a line cannot end in)";
      result.pieces.clear();
      return result;
    }
    result.pieces.emplace_back(bytes.substr(pos, chosen - pos));
    pos = chosen;
  }
  return result;
}

std::string screenNameForFile(std::string_view path) {
  std::size_t slash = path.find_last_of("/\\");
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::size_t dot = base.rfind('.');
  if (dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
  std::string name(base);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

std::string checkScreenName(std::string_view name) {
  if (name.size() < kMinPieceText || name.size() > kMaxScreenName)
    return "a screen name has 3 to " + std::to_string(kMaxScreenName) + " characters";
  for (unsigned char c : name)
    if (c <= ' ' || c >= 0x7F) return "a screen name holds only printable characters without blanks";
  if (!isStorablePiece(name)) return "this name cannot be stored";
  return "";
}

std::string writeLibrary(const std::vector<LibraryScreen>& screens) {
  std::string out;
  for (const LibraryScreen& screen : screens) {
    out += "@#" + scramble(screen.name) + "\n";
    for (const std::string& piece : screen.pieces) out += scramble(piece) + "\n";
  }
  return out;
}

std::vector<LibraryScreen> readLibrary(std::string_view bytes) {
  std::vector<LibraryScreen> screens;
  LineReader reader(bytes);
  std::string line, name;
  for (LineStatus status; (status = reader.next(line)) != LineStatus::End;) {
    if (status != LineStatus::Line) continue;
    if (isNameLine(line, name)) {
      screens.push_back(LibraryScreen{name, {}});
    } else if (!screens.empty()) {
      if (std::optional<std::string> text = pieceText(line)) screens.back().pieces.push_back(*text);
    }
  }
  return screens;
}

std::string joinPieces(const LibraryScreen& screen, LibraryKind kind) {
  std::string text;
  for (const std::string& piece : screen.pieces) {
    text += piece;
    if (kind == LibraryKind::Ascii) text += "\r\n";
  }
  return text;
}

}  // namespace screens::art
