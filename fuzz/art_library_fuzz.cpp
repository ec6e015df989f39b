// Art libraries from the fuzzer's bytes: the line reader over memory and over a stream, the
// library reader, and the builder's cutting and writing. What must hold: lines keep their bounds
// and carry no line end or NUL; the stream and memory readers give the same lines; screens read
// back keep their bounds; the stored form of any storable text unscrambles to that text; a screen the
// builder accepts reads back byte for byte (ANSI) or line for line up to trailing blanks (ASCII).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "screens/art_library.h"

namespace art = screens::art;

namespace {

using Lines = std::vector<std::pair<art::LineStatus, std::string>>;

Lines readAll(art::LineReader reader) {
  Lines lines;
  std::string line;
  for (art::LineStatus s; (s = reader.next(line)) != art::LineStatus::End;) lines.emplace_back(s, line);
  return lines;
}

std::vector<std::string> trimmedLines(const std::string& s) {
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(fuzz::bytesOf(data, size));

  // The reader over whatever a library file holds.
  const Lines lines = readAll(art::LineReader(bytes));
  for (const auto& [status, line] : lines) {
    if (status == art::LineStatus::TooLong) {
      FUZZ_CHECK(line.empty(), "a line too long gives no text");
      continue;
    }
    FUZZ_CHECK(line.size() <= art::kMaxStoredLine + 2, "a line keeps its bound");
    FUZZ_CHECK(line.find_first_of(std::string("\n\0", 2)) == std::string::npos, "no LF or NUL in a line");
  }
  if (!bytes.empty()) {
    std::FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb");
    FUZZ_CHECK(stream != nullptr, "fmemopen");
    FUZZ_CHECK(readAll(art::LineReader(stream)) == lines, "stream and memory readers give the same lines");
    std::fclose(stream);
  }
  for (const art::LibraryScreen& screen : art::readLibrary(bytes)) {
    FUZZ_CHECK(screen.name.size() <= art::kMaxStoredLine, "a screen name keeps its bound");
    for (const std::string& piece : screen.pieces) FUZZ_CHECK(piece.size() <= art::kMaxStoredLine, "piece bound");
  }

  // The same bytes as a screen source for the builder.
  const std::string text = bytes.substr(0, art::kMaxPieceText);
  bool storable = true;
  for (unsigned char b : text) storable = storable && art::isStorableByte(b);
  if (storable) FUZZ_CHECK(art::unscramble(art::scramble(text)) == text, "the stored form unscrambles to the text");
  art::PieceResult cut = art::streamPieces(bytes);
  if (cut.error.empty()) {
    for (const std::string& piece : cut.pieces) FUZZ_CHECK(art::isStorablePiece(piece), "pieces are storable");
    auto back = art::readLibrary(art::writeLibrary({{"ZAB_KS_1", cut.pieces}}));
    FUZZ_CHECK(back.size() == 1 && back[0].name == "ZAB_KS_1", "the one screen reads back");
    FUZZ_CHECK(art::joinPieces(back[0], art::LibraryKind::Ansi) == bytes, "an ANSI screen reads back byte for byte");
  }
  art::PieceResult rows = art::asciiPieces(bytes);
  if (rows.error.empty()) {
    auto back = art::readLibrary(art::writeLibrary({{"ZAB_1", rows.pieces}}));
    FUZZ_CHECK(back.size() == 1 && back[0].name == "ZAB_1", "the one screen reads back");
    FUZZ_CHECK(trimmedLines(art::joinPieces(back[0], art::LibraryKind::Ascii)) == trimmedLines(bytes),
               "an ASCII screen reads back line for line");
  }
  return 0;
}
