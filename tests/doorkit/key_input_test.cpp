// Keys as the program reads them: cursor-key sequences, the lone Escape on the clock, the line
// input's limits, the answer keys and clearing the buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>

#include "doorkit/terminal/key_decoder.h"
#include "doorkit/terminal/utf8_key_decoder.h"
#include "doorkit/keys.h"
#include "doorkit/session.h"
#include "support/door_harness.h"

namespace {

// A line whose bytes arrive at set times on the fake clock; reading waits on that clock.
class TimedTerminal : public od::kit::Terminal {
 public:
  explicit TimedTerminal(platform::FakeClock& clock) : clock_(clock) {}
  void at(std::int64_t ms, const std::string& bytes) {
    for (unsigned char b : bytes) arrivals_.push_back({ms, b});
  }
  int readByte(int timeoutMs) override {
    if (arrivals_.empty()) {
      clock_.advance(timeoutMs);
      return od::kit::kReadTimeout;
    }
    auto [when, byte] = arrivals_.front();
    if (when > clock_.milliseconds + timeoutMs) {
      clock_.advance(timeoutMs);
      return od::kit::kReadTimeout;
    }
    if (when > clock_.milliseconds) clock_.milliseconds = when;
    arrivals_.pop_front();
    return byte;
  }
  bool write(std::string_view) override { return true; }

 private:
  platform::FakeClock& clock_;
  std::deque<std::pair<std::int64_t, unsigned char>> arrivals_;
};

std::vector<int> readKeys(int count) {
  std::vector<int> keys;
  for (int i = 0; i < count; ++i) keys.push_back(od::od_get_key(true));
  return keys;
}

}  // namespace

TEST(KeyInput, CursorKeySequencesDecoded) {
  using namespace od;
  struct Case {
    std::string bytes;
    std::vector<int> keys;
  } cases[] = {
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {KeyUp, KeyDown, KeyRight, KeyLeft}},
      {"\x1b[H\x1b[1~\x1b[K\x1b[F\x1b[4~", {KeyHome, KeyHome, KeyEnd, KeyEnd, KeyEnd}},
      {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {KeyInsert, KeyDelete, KeyPageUp, KeyPageDown}},
      {"\x1bOA\x1bOD", {KeyUp, KeyLeft}},
      {"\x7f\b", {0x7F, '\b'}},                 // DEL stays DEL; the editors tell it from Backspace
      {"\x1b[Zq\x1b[12;40Rw", {'q', 'w'}},      // sequences with no key are dropped, not typed
      {"\x1b[4294967298~x", {'x'}},             // 2^32 + 2 is no Insert key
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", {KeyF1, KeyF2, KeyF3, KeyF4}},
      {"\x1b[11~\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~", {KeyF1, KeyF5, KeyF6, KeyF10, KeyF11, KeyF12}},
      {"\x1b[[A\x1b[[E\x1b[1;2P\x1bO2S", {KeyF1, KeyF5, KeyF1, KeyF4}},  // Linux console, modifiers
      {"\x1bOp\x1bOy\x1bOM\x1bOk\x1bOn", {'0', '9', '\r', '+', '.'}},      // application keypad
      // Sequences no key of ours sends are swallowed whole: replies to queries, private forms,
      // intermediates, unknown finals.
      {"a\x1b[?1;2c\x1b[>0;95;0cb\x1b[1 qc\x1bOzd\x1b[200~e", {'a', 'b', 'c', 'd', 'e'}},
      {"\x1b[1\r", {'\r'}},                     // a sequence cut by a control byte is dropped
      {"\x1bx", {27, 'x'}},                     // Escape, then a key typed quickly
      {"\x1b\x1b[A", {27, KeyUp}},
      {"a\nb", {'a', '\r', 'b'}},  // a bare LF from a test script is Enter too
  };
  for (const Case& c : cases) {
    DoorHarness door;
    door.keys(c.bytes);
    std::vector<int> got;
    door.run([&] { got = readKeys(static_cast<int>(c.keys.size())); });
    EXPECT_EQ(got, c.keys) << testing::PrintToString(c.bytes);
  }
}

TEST(KeyInput, LoneEscapeDecidedOnTheClock) {
  DoorHarness door;
  auto line = std::make_unique<TimedTerminal>(door.clock());
  TimedTerminal& timed = *line;
  od::kit::setTerminal(std::move(line));
  // ESC, and the rest of an up-arrow just inside the wait: one key.
  timed.at(0, "\x1b");
  timed.at(od::kit::kEscapeWaitMs - 10, "[A");
  // ESC with nothing after it for longer than the wait: Escape, then "[B" as typed (no ESC
  // leads them).
  timed.at(5000, "\x1b");
  timed.at(5000 + od::kit::kEscapeWaitMs + 10, "[B");
  std::vector<int> keys = readKeys(4);
  EXPECT_EQ(keys, (std::vector<int>{od::KeyUp, 27, '[', 'B'}));
  // Without waiting, a lone ESC still comes back as Escape once its wait is over.
  timed.at(door.clock().milliseconds + 1, "\x1b");
  door.clock().advance(1);
  EXPECT_EQ(od::od_get_key(false), 27);
  EXPECT_EQ(od::od_get_key(false), 0);
}

TEST(KeyInput, InputStrLimits) {
  struct Case {
    const char* name;
    std::string keys;
    int maxLength;
    unsigned char lowest, highest;
    std::string text;
    std::string echo;
  } cases[] = {
      {"length limit", "abcdef\r", 4, 32, 127, "abcd", "abcd"},
      {"code range", "a1b2\x01\r", 10, '0', '9', "12", "12"},
      {"backspace at the start does nothing", "\b\x7f" "ab\r", 10, 32, 126, "ab", "ab"},
      {"backspace and DEL erase", "abc\b\x7f" "d\r", 10, 32, 127, "ad", "abc\b \b\b \bd"},
      {"DEL erases even where 127 is in range", "ab\x7f\r", 10, 32, 127, "a", "ab\b \b"},
      {"cursor keys ignored", "a\x1b[Db\r", 10, 1, 255, "ab", "ab"},
      {"function keys type nothing", "Al\x1bOQ\x1bOSx\x1b[15~\r", 20, 32, 127, "Alx", "Alx"},
      {"Enter alone", "\r", 10, 32, 127, "", ""},
  };
  for (const Case& c : cases) {
    DoorHarness door;
    door.keys(c.keys);
    char buffer[64];
    std::memset(buffer, 'Z', sizeof buffer);
    EXPECT_EQ(door.run([&] { od::od_input_str(buffer, c.maxLength, c.lowest, c.highest); }), -1) << c.name;
    EXPECT_EQ(std::string(buffer), c.text) << c.name;
    // The first colour of a session goes out from a reset: the BBS may have left any set.
    EXPECT_EQ(door.sent(), c.echo.empty() ? "" : "\x1b[0m" + c.echo) << c.name;
  }
}

TEST(KeyInput, InputStrTerminatedWhenTheCallerHangsUp) {
  DoorHarness door;
  door.keys("abc");
  char buffer[8];
  std::memset(buffer, 'Z', sizeof buffer);
  EXPECT_EQ(door.run([&] { od::od_input_str(buffer, 7, 32, 127); }), 0);
  EXPECT_STREQ(buffer, "abc");
}

TEST(KeyInput, GetAnswerWaitsForAListedKey) {
  DoorHarness door;
  door.keys("xqy\x1b[A" "n");
  char first = 0, second = 0;
  door.run([&] {
    first = od::od_get_answer("YN\r");
    second = od::od_get_answer("yN");
  });
  EXPECT_EQ(first, 'Y');   // 'y' typed: the list's own character comes back
  EXPECT_EQ(second, 'N');
}

TEST(KeyInput, ClearKeybufferDropsDecodedKeys) {
  DoorHarness door;
  auto line = std::make_unique<TimedTerminal>(door.clock());
  TimedTerminal& timed = *line;
  od::kit::setTerminal(std::move(line));
  timed.at(0, "\x1bx");  // Escape and x are decoded together; x waits in the kit's buffer
  timed.at(100, "k");
  EXPECT_EQ(od::od_get_key(true), 27);
  od::od_clear_keybuffer();
  EXPECT_EQ(od::od_get_key(true), 'k');
}

// A sequence cut anywhere by the time-out gives no typed key: only a lone ESC is Escape.
TEST(KeyDecoder, SequencesCutAnywhereTypeNothing) {
  const std::pair<std::string, int> sequences[] = {
      {"\x1b[A", od::KeyUp},   {"\x1bOD", od::KeyLeft},  {"\x1b[6~", od::KeyPageDown}, {"\x1bOP", od::KeyF1},
      {"\x1b[24~", od::KeyF12}, {"\x1b[[C", od::KeyF3},  {"\x1b[1;5S", od::KeyF4},     {"\x1bOq", '1'},
  };
  for (const auto& [bytes, key] : sequences) {
    for (std::size_t cut = 1; cut <= bytes.size(); ++cut) {
      od::kit::KeyDecoder decoder;
      std::vector<int> keys;
      for (std::size_t i = 0; i < cut; ++i) decoder.feed(static_cast<unsigned char>(bytes[i]), keys);
      decoder.flush(keys);
      const std::vector<int> expected = cut == bytes.size() ? std::vector<int>{key}
                                        : cut == 1          ? std::vector<int>{27}
                                                            : std::vector<int>{};
      EXPECT_EQ(keys, expected) << testing::PrintToString(bytes) << " cut after " << cut;
    }
  }
}

// Characters from a UTF-8 terminal, as the decoder hands them on once the line is quiet: code page
// 437 bytes where the code page has the character, KeyOutsideCodePage where it has none, nothing
// for broken bytes; a letter and a combining accent after it as the precomposed letter.
TEST(Utf8KeyDecoder, CharactersBecomeCodePage437) {
  const int other = od::KeyOutsideCodePage;
  const struct {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
  } cases[] = {
      {"ASCII as it is", "Jo\r\x1b", {'J', 'o', '\r', 0x1B}},
      {"two-byte letters", "Jos\xC3\xA9 \xC3\xBC\xC3\x91", {'J', 'o', 's', 0x82, ' ', 0x81, 0xA5}},
      {"three-byte box, block and currency", "\xE2\x94\x80\xE2\x96\x88\xE2\x82\xA7", {0xC4, 0xDB, 0x9E}},
      {"no-break space is 255", "\xC2\xA0", {0xFF}},
      {"not in the code page", "\xE2\x82\xAC\xC4\x9F\xF0\x9F\x98\x80", {other, other, other}},
      {"a suit is no Ctrl key", "\xE2\x99\xA5", {other}},
      {"C1 control", "\xC2\x85", {other}},
      {"stray continuation bytes", "\x80\xBFx", {'x'}},
      {"lead byte broken off by ASCII", "\xC3x\xE2\x94y", {'x', 'y'}},
      {"lead byte broken off by a lead byte", "\xE2\xC3\xA9", {0x82}},
      {"overlong forms", "\xC0\xAF\xC1\xBF\xE0\x80\xAF\xF0\x80\x80\xAF", {}},
      {"surrogate", "\xED\xA0\x80", {}},
      {"past U+10FFFF, and bytes UTF-8 never uses", "\xF4\x90\x80\x80\xF5\xFE\xFF", {}},
      {"decomposed letters compose", "Jose\xCC\x81 u\xCC\x88" "N\xCC\x83" "C\xCC\xA7" "a\xCC\x8A\xC3\xA9",
       {'J', 'o', 's', 0x82, ' ', 0x81, 0xA5, 0x80, 0x86, 0x82}},
      {"an accent the letter has no form with", "E\xCC\x80" "x\xCC\x81", {'E', other, 'x', other}},
      {"an accent with no letter before it", "\xCC\x81 \xCC\x81", {other, ' ', other}},
      {"an accent after a letter already accented", "\xC3\xA9\xCC\x81", {0x82, other}},
      {"a broken byte keeps the letter", "e\x80\xCC\x81", {0x82}},
  };
  for (const auto& c : cases) {
    od::kit::Utf8KeyDecoder decoder;
    std::vector<int> keys;
    for (unsigned char b : c.bytes) decoder.feed(b, keys);
    decoder.flush(keys);
    EXPECT_EQ(keys, c.keys) << c.name;
  }
}

// In a UTF-8 session, typed characters reach the prompts as code page 437: a name holds them,
// a character the code page lacks is refused like any key the prompt does not take (a "press
// any key" takes it), and a character cut between two reads, however far apart, is the same.
TEST(KeyInput, Utf8SessionTypesCodePage437) {
  {
    DoorHarness door(CallerOptions{.utf8 = true});
    door.keys("Jos\xC3\xA9\xE2\x82\xAC\xE2\x99\xA5!\r" "\xE2\x82\xAC");
    char name[32] = {};
    int anyKey = 0;
    door.run([&] {
      od::od_input_str(name, 20, 32, 254);
      anyKey = od::od_get_key(true);
    });
    EXPECT_STREQ(name, "Jos\x82!");
    EXPECT_EQ(anyKey, od::KeyOutsideCodePage);
    EXPECT_NE(door.sent().find("Jos\xC3\xA9!"), std::string::npos) << "the echo in UTF-8 too";
  }
  {
    DoorHarness door(CallerOptions{.utf8 = true});
    auto line = std::make_unique<TimedTerminal>(door.clock());
    TimedTerminal& timed = *line;
    od::kit::setTerminal(std::move(line));
    timed.at(0, "\xC3");
    timed.at(3000, "\xBC");
    timed.at(3100, "\xE2\x94");
    timed.at(9000, "\x80\r");
    char text[8] = {};
    door.run([&] { od::od_input_str(text, 7, 32, 254); });
    EXPECT_STREQ(text, "\x81\xC4");
  }
}

// A text line takes the letters past ASCII from a CP437 terminal and a UTF-8 one alike, and a
// decomposed letter pasted from a UTF-8 terminal as the precomposed one; a cursor key pasted
// along with letters stays a cursor key, though its last byte is a letter.
TEST(KeyInput, TextLinesTakeLettersPastAscii) {
  {
    DoorHarness door;
    door.keys("M\x81ller\xFF\x7Fr\r");
    char name[32] = {};
    door.run([&] { od::od_input_text(name, 20); });
    EXPECT_STREQ(name, "M\x81lle" "r") << "255 refused, DEL a Backspace";
  }
  {
    DoorHarness door(CallerOptions{.utf8 = true});
    door.terminal().setKeysArrived(true);
    door.keys("Jose\xCC\x81 Zo\xC3\xAB\r" "a\x1b[A");
    char name[32] = {};
    int keys[2] = {};
    door.run([&] {
      od::od_input_text(name, 20);
      keys[0] = od::od_get_key(true);
      keys[1] = od::od_get_key(true);
    });
    EXPECT_STREQ(name, "Jos\x82 Zo\x89");
    EXPECT_NE(door.sent().find("Jos\xC3\xA9 Zo\xC3\xAB"), std::string::npos) << "the echo shows the letter once";
    EXPECT_EQ(keys[0], 'a');
    EXPECT_EQ(keys[1], od::KeyUp);
  }
}
