// Finding out the caller's encoding at the start of an ANSI session: od_init asks the terminal
// where its cursor is before and after a character of three UTF-8 bytes, and a terminal that
// answers as UTF-8 terminals do gets a UTF-8 session, one that answers as code-page-437
// terminals do, or does not answer, or answers too late, gets code page 437. A UTF-8 terminal
// that then takes two columns for a box line gets ASCII stand-ins for such glyphs. The option and the
// keyword decide without asking; keys typed meanwhile are kept; the screen is left blank.
#include <gtest/gtest.h>

#include <deque>

#include "doorkit/encoding_choice.h"
#include "doorkit/od.h"
#include "doorkit/session.h"
#include "doorkit/terminal/key_codes.h"
#include "support/ansi_decoder.h"
#include "support/door_harness.h"
#include "support/terminal_answers.h"
#include "doorkit/screen/frame.h"

namespace {

// A caller's line whose terminal answers the door's questions after delayMs on the fake clock;
// what the caller types is queued as on the test door's own terminal, and arrives before the
// answers: the keys were typed as the door started.
class AnsweringLine : public od::kit::VirtualTerminal {
 public:
  AnsweringLine(AnsweringTerminal kind, int delayMs, platform::FakeClock& clock)
      : answers_(kind), delayMs_(delayMs), clock_(clock) {
    setHangUpWhenEmpty(false);
  }
  bool write(std::string_view bytes) override {
    VirtualTerminal::write(bytes);
    for (char c : answers_.feed(bytes)) due_.push_back({clock_.milliseconds + delayMs_, c});
    return true;
  }
  int readByte(int timeoutMs) override {
    if (!inputEmpty()) return VirtualTerminal::readByte(timeoutMs);
    if (!due_.empty() && due_.front().at <= clock_.milliseconds + std::max(timeoutMs, 0)) {
      clock_.milliseconds = std::max(clock_.milliseconds, due_.front().at);
      const unsigned char byte = static_cast<unsigned char>(due_.front().byte);
      due_.pop_front();
      return byte;
    }
    return VirtualTerminal::readByte(timeoutMs);
  }
  int questions() const {
    int n = 0;
    for (std::size_t at = 0; (at = output().find("\x1b[6n", at)) != std::string::npos; ++at) ++n;
    return n;
  }

 private:
  struct Due {
    std::int64_t at;
    char byte;
  };
  TerminalAnswers answers_;
  int delayMs_;
  platform::FakeClock& clock_;
  std::deque<Due> due_;
};

const char* const kAnsiDoor32 = "0\n0\n38400\nSome BBS\n1\nAnn Caller\nAnn\n90\n42\n1\n1\n";
const char* const kPlainDoor32 = "0\n0\n38400\nSome BBS\n1\nAnn Caller\nAnn\n90\n42\n0\n1\n";

struct Start {
  bool utf8;
  bool narrowStandIns;
  std::string note;      // the start of the log's reason
  int questions;         // cursor-position requests sent
  std::int64_t tookMs;   // on the fake clock
  AnsweringLine* line;
};

// od_init on a line whose terminal answers as kind, after delayMs; the caller has typed typed.
// The line takes the test door's terminal's place: type into start.line afterwards.
Start startOn(DoorHarness& door, AnsweringTerminal kind, int delayMs, const std::string& config = "",
              const std::string& dropFile = kAnsiDoor32, const std::string& typed = "") {
  door.writeFile("DOOR32.SYS", dropFile);
  door.writeFile("ZAB_KS.CFG", config);
  od::od_control.configFile = "ZAB_KS.CFG";
  auto owned = std::make_unique<AnsweringLine>(kind, delayMs, door.clock());
  AnsweringLine* line = owned.get();
  line->pushKeys(typed);
  od::kit::setTerminal(std::move(owned));
  const std::int64_t before = door.clock().milliseconds;
  // The first screen goes out with the first reply, at the first wait for the caller.
  EXPECT_EQ(door.run([] {
    od::od_init();
    od::kit::flushFrame();
  }),
            -1);
  return {od::od_control.utf8, od::od_control.narrowStandIns, od::od_control.encodingNote, line->questions(), door.clock().milliseconds - before, line};
}

}  // namespace

TEST(EncodingProbe, TheTerminalsAnswersDecide) {
  using T = AnsweringTerminal;
  const int wait = od::kit::kProbeWaitMs;
  const struct {
    const char* name;
    T terminal;
    int delayMs;
    bool utf8;
    bool narrowStandIns;
    const char* note;
    int questions;
    std::int64_t tookMs;
  } cases[] = {
      {"UTF-8 terminal", T::Utf8, 40, true, false,
       "Encoding UTF-8: the terminal moved 1 column for a character of 3 bytes", 3, 120},
      {"UTF-8 terminal drawing ambiguous-width characters wide", T::Utf8WideAmbiguous, 40, true, true,
       "Encoding UTF-8: the terminal moved 1 column for a character of 3 bytes; the terminal draws ambiguous-width "
       "characters wide (a box line took 2 columns): box lines, blocks and suits go as ASCII",
       3, 120},
      {"CP437 terminal", T::Cp437, 40, false, false,
       "Encoding CP437: the terminal moved 3 columns for a character of 3 bytes", 2, 80},
      {"UTF-8 terminal, answering just in time", T::Utf8, wait, true, false, "Encoding UTF-8", 3, 3 * wait},
      {"no answer", T::Silent, 0, false, false,
       "Encoding CP437: the terminal did not answer the cursor-position request within 1000 ms", 1, wait},
      {"a late answer", T::Utf8, wait + 500, false, false, "Encoding CP437: the terminal did not answer", 1, wait},
  };
  for (const auto& c : cases) {
    DoorHarness door;
    const Start start = startOn(door, c.terminal, c.delayMs);
    EXPECT_EQ(start.utf8, c.utf8) << c.name;
    EXPECT_EQ(start.narrowStandIns, c.narrowStandIns) << c.name;
    EXPECT_EQ(start.note.rfind(c.note, 0), 0u) << c.name << ": " << start.note;
    if (!c.narrowStandIns) {
      EXPECT_EQ(start.note.find("ambiguous"), std::string::npos) << c.name;
    }
    EXPECT_EQ(start.questions, c.questions) << c.name;
    EXPECT_EQ(start.tookMs, c.tookMs) << c.name;
    // Nothing of the probe stays on the caller's screen, and the first screen comes after it.
    AnsiDecoder shown;
    shown.feed(start.line->output());
    EXPECT_EQ(shown.differencesFrom(od::kit::screen()), "") << c.name;
    EXPECT_EQ(door.row(25), "") << c.name;
    const std::string& sent = start.line->output();
    EXPECT_LT(sent.rfind("\x1b[6n"), sent.rfind("\x1b[2J")) << c.name;
  }
}

TEST(EncodingProbe, KeysTypedMeanwhileAreKeptAndALateAnswerIsNoKey) {
  DoorHarness door;
  // Typed before the answers came: Y, and half of an é.
  const Start start = startOn(door, AnsweringTerminal::Utf8, od::kit::kProbeWaitMs + 500, "", kAnsiDoor32, "y\xC3");
  EXPECT_FALSE(start.utf8);
  start.line->pushKeys("n");
  std::vector<int> keys;
  door.run([&] {
    for (int i = 0; i < 3; ++i) keys.push_back(od::od_get_key(true));
  });
  EXPECT_EQ(keys, (std::vector<int>{'y', 0xC3, 'n'})) << "in code page 437, as the session is";

  DoorHarness utf8Door;
  const Start utf8Start = startOn(utf8Door, AnsweringTerminal::Utf8, 10, "", kAnsiDoor32, "\xC3");
  EXPECT_TRUE(utf8Start.utf8);
  utf8Start.line->pushKeys("\xA9");
  int key = 0;
  utf8Door.run([&] { key = od::od_get_key(true); });
  EXPECT_EQ(key, 0x82) << "a character begun during the probe ends after it";
}

TEST(EncodingProbe, TheOptionAndTheKeywordDecideWithoutAsking) {
  using T = AnsweringTerminal;
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string config;
    std::string dropFile;
    bool utf8;
    const char* note;
  } cases[] = {
      {"option", {"-E", "UTF8"}, "Encoding CP437\n", kAnsiDoor32, true, "Encoding UTF-8, as the command line says"},
      {"option CP437", {"-E", "cp437"}, "Encoding UTF8\n", kAnsiDoor32, false, "Encoding CP437, as the command line says"},
      {"keyword", {}, "Encoding UTF8\n", kAnsiDoor32, true, "Encoding UTF-8, as the configuration file says"},
      {"keyword for a plain caller", {}, "Encoding utf-8\n", kPlainDoor32, true,
       "Encoding UTF-8, as the configuration file says"},
      {"plain caller", {}, "", kPlainDoor32, false, "Encoding CP437: a plain-text terminal is not asked"},
      {"local console", {"-L"}, "", kAnsiDoor32, false, "Encoding CP437: the local console's locale is not UTF-8"},
  };
  for (const auto& c : cases) {
    DoorHarness door;
    od::od_parse_cmd_line(c.args);
    const Start start = startOn(door, T::Cp437, 10, c.config, c.dropFile);
    EXPECT_EQ(start.utf8, c.utf8) << c.name;
    EXPECT_EQ(start.note, c.note) << c.name;
    EXPECT_EQ(start.questions, 0) << c.name;
    EXPECT_EQ(start.tookMs, 0) << c.name;
  }
}

TEST(EncodingProbe, ColumnsTellTheEncoding) {
  const struct {
    int before, after;
    bool utf8;
  } cases[] = {{1, 2, true}, {1, 3, true}, {1, 4, false}, {1, 1, false}, {5, 2, false}, {79, 80, true}};
  for (const auto& c : cases)
    EXPECT_EQ(od::kit::encodingFromColumns(c.before, c.after).utf8, c.utf8) << c.before << " " << c.after;
}

TEST(EncodingProbe, KeysThatLookLikeAnswersArePassedOn) {
  // Ctrl-F3 and Shift-F3 as xterm-style terminals send them (row 1; the modifier as the column),
  // and a report of a column the probe never put the cursor on, typed before the terminal answered.
  DoorHarness door;
  const Start start = startOn(door, AnsweringTerminal::Utf8, 40, "", kAnsiDoor32, "\x1b[1;5R\x1b[1;2R\x1b[7;3R");
  EXPECT_TRUE(start.utf8) << start.note;
  EXPECT_EQ(start.note, "Encoding UTF-8: the terminal moved 1 column for a character of 3 bytes");
  start.line->pushKeys("y");
  std::vector<int> keys;
  door.run([&] {
    for (int i = 0; i < 3; ++i) keys.push_back(od::od_get_key(true));
  });
  EXPECT_EQ(keys, (std::vector<int>{od::KeyF3, od::KeyF3, 'y'})) << "a report of row 7 is no key";
}

TEST(EncodingProbe, AnUnknownKeywordValueIsLoggedAndTheTerminalAsked) {
  DoorHarness door;
  od::od_control.logFile = "ZAB1.LOG";
  const Start start = startOn(door, AnsweringTerminal::Utf8, 40, "Encoding Latin1\n");
  EXPECT_TRUE(start.utf8);
  EXPECT_EQ(start.questions, 3);  // a UTF-8 terminal is also asked how wide a box line is
  EXPECT_NE(door.readFile("ZAB1.LOG").find("ZAB_KS.CFG: Encoding \"Latin1\" names no encoding"), std::string::npos)
      << door.readFile("ZAB1.LOG");
}
