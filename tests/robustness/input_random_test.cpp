// The caller's bytes under seeded random and hand-made hostile input: the telnet and Enter
// decoder, the cursor-key decoder, and the line and answer input a caller types into. What
// must hold: no NUL ever becomes a key, nothing comes out that did not go in, a command or
// sequence split across reads decodes the same, and a typed line never outgrows its buffer or
// the codes it allows.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "doorkit/terminal/key_decoder.h"
#include "doorkit/od.h"
#include "doorkit/terminal/telnet_decoder.h"
#include "robustness/random_input.h"
#include "support/clean_channel.h"
#include "support/door_harness.h"

using robustness::RandomInput;

namespace {

// Telnet commands, Enter in its three forms, cursor keys and their broken halves.
const std::string kLineBytes = robustness::literal("\xff\xff\xfb\xfd\xfa\xf0\xf1\r\n\r\0\x1b[O;~0123456789ABCDHFKaZ\b\x7f ");

bool isKey(int key) { return (key >= 1 && key <= 0xFF) || (key >= od::KeyUp && key <= od::KeyF12); }

}  // namespace

TEST(RobustTelnet, RandomLinesDecodeTheSameHoweverTheyAreSplit) {
  RandomInput in(3001);
  for (int i = 0; i < 1500; ++i) {
    std::string bytes = in.bytes(300, kLineBytes);
    for (bool telnet : {false, true}) {
      od::kit::TelnetDecoder whole(telnet), split(telnet);
      std::string once = whole.decode(bytes), pieces;
      for (std::size_t at = 0; at < bytes.size();) {
        std::size_t n = 1 + in.below(7);
        pieces += split.decode(std::string_view(bytes).substr(at, n));
        at += n;
      }
      ASSERT_EQ(pieces, once) << "case " << i;
      EXPECT_LE(once.size(), bytes.size());
      EXPECT_EQ(once.find('\0'), std::string::npos);
      EXPECT_EQ(once.find('\n'), std::string::npos);
      EXPECT_TRUE(telnet || once == cleanChannel(bytes)) << "case " << i;
    }
  }
}

TEST(RobustTelnet, HandMadeCommandsLeaveOnlyTheKeys) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string keys;
  };
  const Case cases[] = {
      {"IAC at the very end", "ab\xff", "ab"},
      {"option byte missing at the end", "ab\xff\xfb", "ab"},
      {"sub-negotiation never closed", "a\xff\xfa" + std::string(100000, 'x'), "a"},
      {"IAC IAC inside a sub-negotiation", "\xff\xfa\x18\xff\xff\x01\xff\xf0z", "z"},
      {"doubled IAC is one data byte", "\xff\xff", "\xff"},
      {"CR NUL, CR LF, lone LF", robustness::literal("1\r\0" "2\r\n" "3\n"), "1\r2\r3\r"},
  };
  for (const Case& c : cases) {
    od::kit::TelnetDecoder decoder(true);
    EXPECT_EQ(decoder.decode(c.bytes), c.keys) << c.name;
  }
}

TEST(RobustKeys, RandomBytesGiveKeysAndNeverMore) {
  RandomInput in(3002);
  for (int i = 0; i < 1500; ++i) {
    std::string bytes = in.bytes(200, kLineBytes);
    if (in.chance(5)) bytes += "\x1b[" + std::string(10000, '1');  // a sequence that never ends
    od::kit::KeyDecoder decoder;
    std::vector<int> keys;
    for (unsigned char b : bytes) decoder.feed(b, keys);
    decoder.flush(keys);
    EXPECT_FALSE(decoder.pending());
    EXPECT_LE(keys.size(), bytes.size());
    // A NUL byte passes as key 0, which the reader drops: 0 is "no key".
    for (int key : keys) EXPECT_TRUE(isKey(key) || key == 0) << "case " << i << " key " << key;
    // Without an ESC nothing is held back or changed: every byte is its key.
    if (bytes.find('\x1b') == std::string::npos) {
      std::vector<int> plain(bytes.begin(), bytes.end());
      for (int& k : plain) k = static_cast<unsigned char>(k);
      EXPECT_EQ(keys, plain);
    }
  }
}

TEST(RobustKeys, TypedLinesStayInsideTheirBufferAndRange) {
  RandomInput in(3003);
  for (int i = 0; i < 300; ++i) {
    DoorHarness door(CallerOptions{});
    std::string typed = in.bytes(120, kLineBytes + robustness::literal("\x01\x1f\x80\xfe"));
    if (in.chance(70)) typed += '\r';
    door.keys(typed);
    const int maxLength = in.below(40);
    const auto lowest = static_cast<unsigned char>(in.chance(50) ? 32 : in.below(256));
    const auto highest = static_cast<unsigned char>(in.chance(50) ? 127 : in.below(256));
    // Exactly the room the caller asks for, on the heap, so one byte too many is caught.
    std::unique_ptr<char[]> buffer(new char[maxLength + 1]);
    door.run([&] { od::od_input_str(buffer.get(), maxLength, lowest, highest); });
    const std::size_t length = strnlen(buffer.get(), maxLength + 1);
    ASSERT_LE(length, static_cast<std::size_t>(maxLength)) << "case " << i;
    for (std::size_t k = 0; k < length; ++k) {
      unsigned char c = static_cast<unsigned char>(buffer[k]);
      EXPECT_TRUE(c >= lowest && c <= highest) << "case " << i;
    }
    EXPECT_GE(od::kit::screen().cursorRow(), 1);
    EXPECT_LE(od::kit::screen().cursorColumn(), od::kit::kScreenColumns);
  }
}

TEST(RobustKeys, AnswersComeOnlyFromTheList) {
  RandomInput in(3004);
  for (int i = 0; i < 300; ++i) {
    DoorHarness door(CallerOptions{});
    door.keys(in.bytes(60, kLineBytes + "ynqYNQ"));
    const char* list = in.chance(50) ? "YNQ" : "yn\n\r";
    char answer = 'x';
    door.run([&] {
      for (;;) {
        answer = od::od_get_answer(list);
        if (answer == '\0') return;
        ASSERT_NE(std::strchr(list, answer), nullptr) << "case " << i;
      }
    });
  }
}
