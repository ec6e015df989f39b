// Encoders: the bytes one kind of caller terminal needs for each thing the writer does. ANSI,
// AVATAR (AVT/0) and plain text each have one, in code page 437 and in UTF-8; the writer picks
// the caller's and never builds terminal bytes itself.
//
// The encoding touches glyphs alone: the screen model holds code-page-437 bytes, and a UTF-8
// encoder sends each of them as its Unicode character (the glyphs of bytes 0x01-0x1F and 0x7F,
// the suits, the box lines, the blocks, the accented letters), through the one table of
// doorkit/terminal/cp437.h. Commands are the same bytes in both. A terminal that draws the
// characters of ambiguous East Asian width two columns wide gets UTF-8 with one-column ASCII
// stand-ins for those glyphs (Utf8Narrow), so that every cell stays in its column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace od::kit {

enum class TerminalMode { Plain, Ansi, Avatar };
enum class Charset { Cp437, Utf8, Utf8Narrow };

// The caller's terminal as od_control says: AVATAR when its flag is set (AVATAR terminals
// understand ANSI too, but AVATAR is shorter), ANSI for ANSI and RIP callers, else plain text.
TerminalMode callerMode();
// The session's encoding, as od_init chose it.
Charset callerCharset();

class Encoder {
 public:
  explicit Encoder(Charset charset) : charset_(charset) {}
  virtual ~Encoder() = default;
  Charset charset() const { return charset_; }
  // Appends the bytes that draw the glyph of ch (a byte the terminal is to draw, not act on).
  void glyph(std::string& out, unsigned char ch) const;
  // How many bytes glyph() sends for ch: 1 in code page 437 and for a stand-in, 1 to 3 in UTF-8.
  std::size_t glyphLength(unsigned char ch) const;

  // False for plain text: no colours, no cursor positioning, no clearing of a line.
  virtual bool addressable() const { return true; }
  // Changes the terminal's attribute from `from` (-1 when not known) to `to`.
  virtual std::string attribute(int from, std::uint8_t to) const = 0;
  virtual std::string up(int n) const = 0;
  virtual std::string down(int n) const = 0;
  virtual std::string left(int n) const = 0;
  virtual std::string right(int n) const = 0;
  virtual std::string position(int row, int column) const = 0;
  // Clears the screen and homes the cursor.
  virtual std::string clearScreen() const = 0;
  // The attribute a clear screen leaves the terminal in (its cells too); -1: the one it had.
  virtual int attributeAfterClear() const { return -1; }
  virtual std::string clearToEndOfLine() const = 0;
  // The glyph ch count times, or "" when nothing is shorter than sending the bytes.
  virtual std::string repeat(unsigned char /*ch*/, int /*count*/) const { return ""; }
  // A byte that would start one of this terminal's commands, so it cannot go out as text.
  virtual bool commandByte(unsigned char byte) const { return byte == 0x1B; }

 private:
  Charset charset_;
};

// One encoder of a kind for each charset, made once.
template <class Kind>
const Encoder& encoderOf(Charset charset) {
  static const Kind encoders[] = {Kind(Charset::Cp437), Kind(Charset::Utf8), Kind(Charset::Utf8Narrow)};
  return encoders[static_cast<int>(charset)];
}

const Encoder& encoderFor(TerminalMode mode, Charset charset);
// In the session's encoding.
const Encoder& encoderFor(TerminalMode mode);

}  // namespace od::kit
