// A caller who hangs up at any point of a long session: enrolment, instructions, the menus, the
// scores, a game with moves and a save, the saved game taken up and saved again, a message
// written and read, a reply written and read, and the goodbye. The session
// is a list of key presses, each with what it leads to; the sweep plays the first k of them for
// every k, each run in its own door directory, waits for the k-th key's answer, then ends the
// call by closing the line, by SIGTERM or by SIGHUP. After every run: the door ended with error
// level 0 within seconds, its node file is gone, PLAYER.DAT holds whole records and the caller
// once they joined, with the game saved while one was open, and the messages stored are whole,
// each kept until it was read (the message being answered until its reply is done with).
//
// Runs go four at a time. Every wait is on the door's output or its exit, never on a clock; the
// pauses the door makes for the caller's eyes are capped through KESTROVA_PAUSE_LIMIT_MS.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "messages/message_record.h"
#include "players/player_record.h"
#include "support/ansi_decoder.h"

namespace {

using namespace std::chrono_literals;

// What the session has reached once a key's answer was seen.
struct State {
  bool joined = false;
  bool gameOpen = false;  // dealt and not given up: the record must hold it as saved
  int messages = 0;       // whole messages stored for the caller, to read or being read
};

struct Press {
  std::string key;
  std::string expect;  // text in the output that follows the key (or, with onScreen, on the screen)
  bool onScreen = false;
  State after;
};

constexpr const char* kHandle = "Hu";
constexpr const char* kMessage = "Hello me, see you at the tables tonight.";
constexpr const char* kReply = "Sure, bring the cards.";

std::vector<Press> session() {
  std::vector<Press> s;
  State st;
  auto press = [&](const std::string& key, const std::string& expect, bool onScreen = false) {
    s.push_back({key, expect, onScreen, st});
  };
  auto typed = [&](const std::string& text) {
    for (char c : text) press(std::string(1, c), std::string(1, c));
  };
  // Enrolment and the instructions; the record is written once the instructions are done with.
  press("Y", "Please enter the handle");
  typed(kHandle);
  press("\r", "read the instructions");
  press("Y", "Press any key");
  st.joined = true;
  press(" ", "Which: ");
  // The information menu, the player list, the scores and the competing BBSs.
  press("I", "Which [Q]: ");
  press("R", "Press any key");
  press(" ", "Which [Q]: ");
  press("I", "Press any key");
  press(" ", "Which [Q]: ");
  press("Q", "Which: ");
  press("L", "Press any key");
  press(" ", "Which: ");
  press("V", "Which [Q]: ");
  for (const char* view : {"1", "2", "3", "4", "5"}) {
    press(view, "Press any key");
    press(" ", "Which [Q]: ");
  }
  press("Q", "Which: ");
  press("C", "Press any key");
  press(" ", "Which: ");
  // A game: two cards to free cells (with two cells left no deal warns of a last legal move),
  // the quit window twice, then saved.
  press("P", "Do you need instructions");
  st.gameOpen = true;
  press("N", "Move: ? to ?", true);
  press("1", "Move: 1 to ?", true);
  press("A", "Move: ? to ?", true);
  press("2", "Move: 2 to ?", true);
  press("S", "Move: ? to ?", true);
  press("Q", "o back to the game");
  press("G", "Move: ? to ?", true);
  press("Q", "o back to the game");
  press("S", "Come back when you want to continue.");
  press(" ", "Which: ");
  // The saved game taken up again, the quit window, saved once more.
  press("P", "Do you need instructions");
  press("N", "continue your saved game");
  press("Y", "Move: ? to ?", true);
  for (int i = 0; i < 3; ++i) {
    press("Q", "o back to the game");
    press("G", "Move: ? to ?", true);
  }
  press("Q", "o back to the game");
  press("S", "Come back when you want to continue.");
  press(" ", "Which: ");
  // A message to the caller themselves, shown at once by the next pass of the menu.
  press("S", "or q)uit");
  press("N", "send mail to:");
  typed(kHandle);
  press("\r", "Do you mean");
  press("Y", "To: Hu on Test BBS", true);
  typed(kMessage);
  press("\x1a", "Save Message");
  st.messages = 1;
  press("S", "Press any key");
  press(" ", "Do you want to reply");
  // A reply, to themselves again: the message read stays in the reading copy until the reply
  // is done with, then the reply waits alone and is shown at the next pass of the menu.
  press("Y", "quote the original message");
  press("N", "To: Hu on Test BBS", true);
  typed(kReply);
  press("\x1a", "Save Message");
  press("S", "Which: ");
  press("R", "Press any key");
  press(" ", "Do you want to reply");
  st.messages = 0;
  press("N", "Which: ");
  press("Q", "Press any key");
  press(" ", "");  // the door ends by itself
  return s;
}

enum class Ending { Close, Term, Hup };

std::string screenText(const std::string& output) {
  AnsiDecoder screen;
  screen.feed(output);
  std::string text;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) text += static_cast<char>(screen.ch(r, c));
    text += '\n';
  }
  return text;
}

// The text on the screen once the door has answered (sent something after `sent` bytes): a text
// still there from before, as the move line under a window, does not count until then, or the
// next key would be typed ahead of the reply.
bool waitOnScreen(DoorProcess& door, const std::string& text, std::size_t sent, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (door.output().size() > sent && screenText(door.output()).find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Reads what arrives meanwhile; the text waited for never comes in the stream.
    door.waitFor(std::string("\x01\x02"), 20ms);
  }
}

std::string tail(const std::string& s) { return s.substr(s.size() > 1500 ? s.size() - 1500 : 0); }

// The stored messages of a message file; false when any is damaged.
bool wholeMessages(const std::string& data, std::vector<std::string>& bodies) {
  messages::StoredMessageView m;
  for (std::size_t at = 0; messages::scanStoredMessage(data, at, m); at = m.next) {
    if (m.damaged) return false;
    bodies.emplace_back(m.body);
  }
  return true;
}

// One run: the first `presses` keys, then the ending. "" when every check held, else why not.
std::string runOnce(const std::vector<Press>& all, std::size_t presses, Ending ending) {
  DoorDir dir;
  dir.write("ZAB_KS.CFG", "SystemName Test BBS\nMaxGames -1\n");
  dir.write("door32.sys", "2\n" + std::to_string(kChildSocketFd) +
                              "\n38400\nSome BBS 1.0\n1\nHang Upper\nHang Upper\n100\n60\n1\n1\n");
  DoorProcess door(DoorProcess::Channel::Socket, dir.path, {"-D", dir.path, "-N", "1"});
  const std::string where = "after " + std::to_string(presses) + " keys: ";
  if (!door.waitFor("Would you like to join the Tournament", 10s)) return where + "no first screen\n" + tail(door.output());
  State state;
  for (std::size_t i = 0; i < presses; ++i) {
    const Press& p = all[i];
    door.mark();
    const std::size_t sent = door.output().size();
    door.send(p.key);
    const bool seen = p.onScreen ? waitOnScreen(door, p.expect, sent, 10s) : door.waitFor(p.expect, 10s);
    if (!seen) {
      return where + "key " + std::to_string(i + 1) + " did not lead to \"" + p.expect + "\"\n" +
             (p.onScreen ? screenText(door.output()) : tail(door.output()));
    }
    state = p.after;
  }
  switch (ending) {
    case Ending::Close: door.hangUp(); break;
    case Ending::Term: door.signal(SIGTERM); break;
    case Ending::Hup: door.signal(SIGHUP); break;
  }
  const int level = door.wait(10s);
  if (level != 0) return where + "error level " + std::to_string(level);

  std::string failures;
  auto fail = [&](const std::string& why) { failures += where + why + "\n"; };
  if (dir.exists("ONLINE.1")) fail("ONLINE.1 left behind");
  const std::string players = dir.read("PLAYER.DAT");
  if (players.size() % kPlayerRecordSize != 0) fail("PLAYER.DAT torn: " + std::to_string(players.size()) + " bytes");
  if (state.joined) {
    if (players.size() != kPlayerRecordSize) {
      fail("PLAYER.DAT holds " + std::to_string(players.size()) + " bytes, not the one player");
    } else {
      const PlayerRecord r = decodePlayerRecord(reinterpret_cast<const std::uint8_t*>(players.data()));
      if (std::string(r.handle) != kHandle || std::string(r.userName) != "Hang Upper") fail("the player is not theirs");
      if (state.gameOpen && (r.savedGame != 1 || r.gamesPlayed != 1)) fail("the open game was not saved");
    }
  } else if (!players.empty()) {
    fail("a player was stored before they joined");
  }
  std::vector<std::string> bodies;
  if (!wholeMessages(dir.read("0.MSG"), bodies) || !wholeMessages(dir.read("0.TMP"), bodies)) fail("a message is torn");
  if (bodies.size() != static_cast<std::size_t>(state.messages))
    fail(std::to_string(bodies.size()) + " messages stored, not " + std::to_string(state.messages));
  for (const std::string& body : bodies)
    if (body.find(kMessage) == std::string::npos && body.find(kReply) == std::string::npos) fail("a message lost its text");
  return failures;
}

// Every point of the session, four runs at a time.
void sweep(Ending ending) {
  const std::vector<Press> all = session();
  ::setenv("KESTROVA_PAUSE_LIMIT_MS", "0", 1);
  // HANGUP_SWEEP_POINT=k runs that point alone, for looking into one failure.
  const char* only = std::getenv("HANGUP_SWEEP_POINT");
  std::atomic<std::size_t> next{only ? std::stoul(only) : 0};
  const std::size_t last = only ? std::min<std::size_t>(std::stoul(only), all.size()) : all.size();
  std::mutex lock;
  std::vector<std::string> failures;
  std::vector<std::thread> pool;
  for (int t = 0; t < 4; ++t) {
    pool.emplace_back([&] {
      for (std::size_t k; (k = next++) <= last;) {
        std::string failure = runOnce(all, k, ending);
        if (failure.empty()) continue;
        std::lock_guard<std::mutex> hold(lock);
        failures.push_back(failure);
      }
    });
  }
  for (std::thread& t : pool) t.join();
  ::unsetenv("KESTROVA_PAUSE_LIMIT_MS");
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << all.size() + 1 << " points failed:\n"
                                << (failures.empty() ? "" : failures.front());
  for (std::size_t i = 1; i < failures.size() && i < 5; ++i) ADD_FAILURE() << failures[i];
}

}  // namespace

TEST(HangupSweep, ClosingTheLineAtAnyPointLosesNothing) { sweep(Ending::Close); }
TEST(HangupSweep, SigtermAtAnyPointLosesNothing) { sweep(Ending::Term); }
TEST(HangupSweep, SighupAtAnyPointLosesNothing) { sweep(Ending::Hup); }
