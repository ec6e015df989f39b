// Bytes from the fuzzer as a UTF-8 terminal's typing, through the UTF-8 key decoder and the
// kit's key input. What must hold: every key is a byte or KeyOutsideCodePage, and never more
// keys than bytes; every ASCII byte comes out as itself, in order, whatever broken sequence it
// cuts off (a broken sequence types nothing else), but for a letter that a combining accent after
// it makes an accented one; a key past ASCII is a letter or sign of the
// code page's upper half, which sent again as UTF-8 decodes to itself; code page 437 text sent
// as UTF-8 comes back byte for byte; and a line typed in a UTF-8 session holds exactly the keys
// of its range, its bytes arriving in pieces on the clock or at once.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "doorkit/od.h"
#include "doorkit/terminal/cp437.h"
#include "doorkit/terminal/utf8_key_decoder.h"
#include "fuzz_check.h"
#include "support/door_harness.h"

namespace {

std::vector<int> decode(const std::string& bytes) {
  od::kit::Utf8KeyDecoder decoder;
  std::vector<int> keys;
  for (unsigned char b : bytes) decoder.feed(b, keys);
  decoder.flush(keys);  // the letter held for an accent that might follow: nothing more comes
  return keys;
}

// A line that hands over its bytes in pieces, each a while after the last.
class PiecesTerminal : public od::kit::VirtualTerminal {
 public:
  PiecesTerminal(platform::FakeClock& clock, std::uint32_t cuts) : clock_(clock), cuts_(cuts) {}
  int readByte(int timeoutMs) override {
    if (left_ == 0 && !inputEmpty()) {
      left_ = 1 + (cuts_ & 3);
      cuts_ = (cuts_ >> 2) | (cuts_ << 30);
      clock_.advance(300);  // longer than the wait for the rest of an escape sequence
    }
    if (left_ > 0) --left_;
    return VirtualTerminal::readByte(timeoutMs);
  }

 private:
  platform::FakeClock& clock_;
  std::uint32_t cuts_;
  int left_ = 0;
};

std::string typedLine(const std::string& bytes, bool inPieces, std::uint32_t cuts) {
  DoorHarness door(CallerOptions{.utf8 = true});
  if (inPieces) od::kit::setTerminal(std::make_unique<PiecesTerminal>(door.clock(), cuts));
  dynamic_cast<od::kit::VirtualTerminal*>(od::kit::currentTerminal())->pushKeys(bytes + "\r");
  char line[81] = {};
  door.run([&] { od::od_input_str(line, 80, 32, 254); });
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::uint32_t cuts = in.ConsumeIntegral<std::uint32_t>();
  const std::string bytes = in.ConsumeRemainingBytesAsString();

  const std::vector<int> keys = decode(bytes);
  FUZZ_CHECK(keys.size() <= bytes.size(), "no more keys than bytes");
  std::string ascii, asciiKeys, upper;
  for (unsigned char b : bytes)
    if (b < 0x80) ascii.push_back(static_cast<char>(b));
  for (int key : keys) {
    FUZZ_CHECK((key >= 0 && key <= 0xFF) || key == od::KeyOutsideCodePage, "a key is a byte or KeyOutsideCodePage");
    if (key < 0x80) asciiKeys.push_back(static_cast<char>(key));
    else if (key <= 0xFF) upper.push_back(static_cast<char>(key));
  }
  // A combining accent (U+0300 to U+033F, led by CC) may make the letter before it an accented
  // one: then the other ASCII bytes still come out, in order.
  if (bytes.find('\xCC') == std::string::npos) {
    FUZZ_CHECK(asciiKeys == ascii, "every ASCII byte comes out as itself, in order");
  } else {
    std::size_t at = 0;
    for (char c : ascii)
      if (at < asciiKeys.size() && asciiKeys[at] == c) ++at;
    FUZZ_CHECK(at == asciiKeys.size(), "the ASCII keys are the ASCII bytes, in order, less letters an accent took");
  }
  std::string again;
  for (unsigned char b : upper) again += od::kit::cp437GlyphUtf8(b);
  std::vector<int> upperKeys(upper.begin(), upper.end());
  for (int& k : upperKeys) k &= 0xFF;
  FUZZ_CHECK(decode(again) == upperKeys, "a letter of the upper half sent as UTF-8 decodes to itself");

  // The fuzzer's bytes as code page 437 text (its printable bytes), sent as UTF-8.
  std::string text;
  for (unsigned char b : bytes)
    if (b >= 0x20 && b != 0x7F) text.push_back(static_cast<char>(b));
  std::vector<int> textKeys(text.begin(), text.end());
  for (int& k : textKeys) k &= 0xFF;
  FUZZ_CHECK(decode(od::kit::cp437ToUtf8(text)) == textKeys, "code page 437 text comes back through UTF-8");

  // A line typed in a UTF-8 session, where no control byte or escape sequence takes part, nor a
  // combining accent: typed key by key, a letter goes before the accent after it has come.
  if (bytes.size() <= 200 && bytes.find('\xCC') == std::string::npos && ascii.find_first_of(std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D"
                                                              "\x0E\x0F\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B"
                                                              "\x1C\x1D\x1E\x1F\x7F", 33)) == std::string::npos) {
    std::string expected;
    for (int key : keys)
      if (key >= 32 && key <= 254 && expected.size() < 80) expected.push_back(static_cast<char>(key));
    FUZZ_CHECK(typedLine(bytes, false, cuts) == expected, "the line holds the keys of its range");
    FUZZ_CHECK(typedLine(bytes, true, cuts) == expected, "bytes in pieces type the same line");
  }
  return 0;
}
