// Encoders: the bytes one kind of caller terminal needs for each thing the writer does. ANSI,
// AVATAR (AVT/0) and plain text each have one; the writer picks the caller's and never builds
// terminal bytes itself.
#pragma once

#include <cstdint>
#include <string>

namespace od::kit {

enum class TerminalMode { Plain, Ansi, Avatar };

// The caller's terminal as od_control says: AVATAR when its flag is set (AVATAR terminals
// understand ANSI too, but AVATAR is shorter), ANSI for ANSI and RIP callers, else plain text.
TerminalMode callerMode();

class Encoder {
 public:
  virtual ~Encoder() = default;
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
};

const Encoder& encoderFor(TerminalMode mode);

}  // namespace od::kit
