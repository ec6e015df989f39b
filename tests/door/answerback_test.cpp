// The answerback test as the caller's line meets it: ENQ and the half-second wait for an answer
// in a code-page-437 session; nothing at all in a UTF-8 one, where byte 5 would go out as the
// club glyph and no terminal could answer it.
#include <gtest/gtest.h>

#include "door/answerback.h"
#include "support/door_harness.h"

TEST(AnswerbackTest, EnqOnlyInCodePage437Sessions) {
  const struct {
    bool utf8;
    bool sendsEnq;
  } cases[] = {{false, true}, {true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8 ? "UTF-8" : "CP437");
    CallerOptions options;
    options.utf8 = c.utf8;
    DoorHarness door(options);
    door.terminal().setHangUpWhenEmpty(false);
    EXPECT_EQ(door.run([] { door::runAnswerbackTest(); }), -1);
    EXPECT_EQ(door.sent().find('\x05') != std::string::npos, c.sendsEnq);
    EXPECT_EQ(door.sent().find("\xE2\x99\xA3"), std::string::npos) << "no club glyph";
    EXPECT_EQ(door.clock().sleptMs, c.sendsEnq ? 500 : 0);
  }
}
