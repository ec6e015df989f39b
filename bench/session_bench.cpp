// A whole caller's visit, as the door runs it from its command line with the shipped art: the
// start-up, enrolment with the instructions, the main menu, a message waiting, a game won to the
// end (with a notice, the help over the board and back), the score menu and a score page, a
// message typed to another player, and the goodbye. For ANSI, AVATAR and ANSI-in-UTF-8 callers,
// each reply of the door (the bytes it sends between two keys) is put under the step kind of the
// key that asked for it and stands beside its byte bound (tests/support/byte_bound.h), which no
// reply may come in under: for a reply of several frames (one shown for a pause, then the
// next), the sum of theirs, each from the screen the one before it left. The ANSI caller's
// replies also stand beside what ncurses sends for the same screens (ncurses_peer.h) and what
// tmux sends its client for the same bytes (tmux_peer.h; left out with KESTROVA_BENCH_NO_TMUX).
// The table gives per kind the replies, the bytes, the bound and their ratio, and the peers';
// then the CPU time the door takes per key, bounds not computed. KESTROVA_BENCH_SHOW=<kind>
// shows the bytes of the first replies of that kind.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "doorkit/od.h"
#include "doorkit/screen/encoder.h"
#include "doorkit/terminal/terminal.h"
#include "game/cards.h"
#include "players/current_player.h"
#include "players/player_file.h"
#include "players/player_record.h"
// The benchmark programs link only the core library; the test door, the solver and the bound
// come in as sources.
#include "../tests/support/byte_bound.cpp"
#include "../tests/support/door_harness.cpp"
#include "../tests/support/player_bytes.h"
#include "../tests/support/solver.cpp"
#ifdef KESTROVA_NCURSES_PEER
#include "ncurses_peer.h"
#endif
#include "tmux_peer.h"

int runDoor(const std::vector<std::string>& args);

namespace {

// One thing the caller does: when the screen shows `waitFor`, the keys (made then, when a
// maker is given), under a step kind.
struct Action {
  std::string waitFor;
  std::string kind;
  std::string keys;
  std::function<std::vector<std::pair<std::string, std::string>>()> make = {};  // (kind, keys) pairs
};

// The caller: hands the door the keys of the next action once the screen shows its text, and
// notes the door's reply to each key.
class ScriptedCaller : public od::kit::VirtualTerminal {
 public:
  std::vector<Action> script;
  std::function<void()> beforeKey;  // just before each key reaches the door
  std::function<void()> atWait;     // each time the door waits or looks for a key
  std::string failure;

  int readByte(int timeoutMs) override {
    if (atWait) atWait();
    if (inputEmpty() && next < script.size()) feed(timeoutMs != 0);
    if (!inputEmpty() && beforeKey) beforeKey();
    return VirtualTerminal::readByte(timeoutMs);
  }

  std::vector<std::string> kinds;  // the kind of each key handed out, in order
  std::size_t next = 0;
  double scriptSeconds = 0;  // the caller's own time (the solver finding the moves)

 private:
  // A look without waiting (a poll) only takes the keys when their screen is there already.
  void feed(bool waiting) {
    const Action& a = script[next];
    bool shown = false;
    for (int r = 1; r <= od::kit::kScreenRows && !shown; ++r)
      shown = od::kit::screen().rowText(r).find(a.waitFor) != std::string::npos;
    if (!shown) {
      if (!waiting) return;
      if (failure.empty()) {
        failure = "waited for \"" + a.waitFor + "\"; the screen:\n";
        for (int r = 1; r <= od::kit::kScreenRows; ++r) failure += od::kit::screen().rowText(r) + "\n";
      }
      next = script.size();
      return;
    }
    ++next;
    std::vector<std::pair<std::string, std::string>> chunks;
    if (a.make) {
      const std::clock_t t0 = std::clock();
      chunks = a.make();
      scriptSeconds += static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC;
    } else {
      chunks.push_back({a.kind, a.keys});
    }
    for (const auto& [kind, keys] : chunks) {
      pushKeys(keys);
      for (std::size_t i = 0; i < keys.size(); ++i) kinds.push_back(kind);
    }
  }
};

int placedCards(const CardBoard& b) {
  int n = 0;
  for (const auto& column : b.boardColumns)
    for (std::uint8_t card : column) n += card != 0;
  for (std::uint8_t card : b.freeSlots) n += card != 0;
  return n;
}

int changedPlaces(const CardBoard& a, const CardBoard& b) {
  int n = 0;
  for (int c = 0; c < 8; ++c)
    for (int r = 0; r < static_cast<int>(sizeof a.boardColumns[0]); ++r) n += a.boardColumns[c][r] != b.boardColumns[c][r];
  for (int f = 0; f < 4; ++f) n += a.freeSlots[f] != b.freeSlots[f];
  return n;
}

// The keys of the game: the solver's moves, each under the kind it turns out to be, with a
// notice and the help between the fifth and the sixth.
std::vector<std::pair<std::string, std::string>> gameKeys() {
  const CardBoard start = players::currentPlayer.board;
  std::vector<std::string> moves = solveToKeys(start);
  if (moves.empty()) std::fprintf(stderr, "session bench: the solver found no way to win the deal\n");
  std::vector<std::pair<std::string, std::string>> keys;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (i == 5) {
      keys.push_back({"notice open", "Z"});
      keys.push_back({"notice close", " "});
      // The instructions take two pages.
      keys.push_back({"help open", "I"});
      keys.push_back({"help open", " "});
      keys.push_back({"help close", " "});
    }
    // Named by its number and destination key, so that its replies can be found and named by
    // what the move did once it is played.
    keys.push_back({"move " + std::to_string(i) + " " + moves[i].substr(1, 1), moves[i]});
  }
  return keys;
}

struct Reply {
  std::string kind;
  std::size_t bytes = 0, bound = 0, ncurses = 0, tmux = 0;
  std::string sent;  // the bytes themselves, kept only to show them
};

struct Visit {
  std::vector<Reply> replies;
  std::size_t keys = 0;
  bool ncurses = false, tmux = false;  // the peers' figures were taken
  std::size_t glyphsShared = 0, tmuxGlyphsShared = 0;
  double seconds = 0;  // CPU time of the door, the bounds' and the caller's own time taken out
  std::string failure;
};

std::string drop(bool avatar) {
  return "2\n0\n38400\nBench BBS 1.0\n2\nTest Caller\nTest Caller\n100\n60\n" + std::string(avatar ? "2" : "1") + "\n1\n";
}

// A waiting message from the other player for the caller's record (1).
std::string waitingMessage() {
  std::string body = "`bright cyan`Welcome to the tables!`cyan` I will be waiting for a game.\r\nGood luck.\r\n";
  std::string bytes(76, '\0');
  bytes.replace(0, 6, "Solver");
  bytes.replace(21, 7, "Sol Ver");
  bytes[74] = static_cast<char>(body.size() & 0xFF);
  bytes[75] = static_cast<char>(body.size() >> 8);
  return bytes + body;
}

Visit visit(bool avatar, bool utf8, bool bounds) {
  DoorHarness door(CallerOptions{.ansi = true, .avatar = avatar});
  for (const char* library : {"ZAB_ANS.ART", "ZAB_ASC.ART"})
    std::filesystem::copy_file(std::string(KESTROVA_BUILD_DIR) + "/art/" + library, door.path(library));
  door.writeFile("PLAYER.DAT", onePlayerFile("Solver", "Sol Ver"));
  door.writeFile("ZAB_KS.CFG", std::string("SystemName Bench BBS\nMaxGames -1\nEncoding ") + (utf8 ? "UTF8" : "CP437") + "\n");
  door.writeFile("DOOR32.SYS", drop(avatar));
  door.writeFile("1.MSG", waitingMessage());

  auto owned = std::make_unique<ScriptedCaller>();
  ScriptedCaller& caller = *owned;
  od::kit::setTerminal(std::move(owned));
  const std::string twenty = "The quick brown fox jumps over the lazy dog. ";
  caller.script = {
      {"join the Tournament", "enrolment", "Y"},
      {"handle you want to use", "enrolment", "Tester\r"},
      {"read the instructions", "enrolment", "Y"},
      {"Press any key", "instructions", " "},
      {"Press any key", "message read", " "},
      {"reply to this message", "message read", "N"},
      {"Which", "menu", "I"},
      {"Which", "menu", "Q"},
      {"Which", "menu", "P"},
      {"need instructions", "menu", "N"},
      {"Move", "", "", gameKeys},
      {"another game", "menu", "N"},
      {"Which", "menu", "V"},
      {"Which", "score page", "1"},
      {"Press any key", "score page", " "},
      {"Which", "menu", "Q"},
      {"Which", "menu", "S"},
      {"list of players", "editor typing", "N"},
      {"send mail to", "editor typing", "Solver\r"},
      {"", "editor typing", "Y"},
      {"", "editor typing", "Hello from the bench.\r" + twenty + twenty + "\r" + twenty + "\x1a"},
      {"", "editor typing", "S"},
      {"Which", "goodbye", "Q"},
      {"Press any key", "goodbye", " "},
  };

  Visit v;
#ifdef KESTROVA_NCURSES_PEER
  // ncurses speaks ANSI in one byte a glyph: beside the ANSI CP437 caller only.
  std::unique_ptr<NcursesPeer> peer;
  if (bounds && !avatar && !utf8) peer = std::make_unique<NcursesPeer>(std::filesystem::path(door.dir()) / "ncurses");
#endif
  std::unique_ptr<TmuxPeer> tmux;
  if (bounds && !avatar && !utf8 && !std::getenv("KESTROVA_BENCH_NO_TMUX"))
    tmux = std::make_unique<TmuxPeer>(std::filesystem::path(door.dir()) / "tmux");
  std::size_t sent = 0;
  std::size_t key = 0;
  const od::kit::TerminalMode mode = avatar ? od::kit::TerminalMode::Avatar : od::kit::TerminalMode::Ansi;
  std::vector<CardBoard> boards;
  double boundSeconds = 0;
  // A reply may hold several frames (one shown for a pause, then the next): each is bounded
  // from the screen the one before it left, and the reply's bound is their sum.
  od::kit::ScreenModel frameLast;
  std::size_t frameSent = 0, framesBound = 0;
  auto noteFrame = [&] {
    if (!bounds || caller.output().size() == frameSent) return;
    const std::clock_t t0 = std::clock();
    framesBound += byteBound(frameLast, od::kit::screen(), mode, sessionGlyphBytes());
    frameLast = od::kit::screen();
    frameSent = caller.output().size();
    boundSeconds += static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC;
  };
  caller.atWait = noteFrame;
  auto noteReply = [&](const std::string& kind) {
    noteFrame();
    // Process CPU time, as the door's own is measured.
    const std::clock_t t0 = std::clock();
    Reply r{kind, caller.output().size() - sent, framesBound, 0, 0, {}};
    framesBound = 0;
    if (tmux && tmux->ready()) r.tmux = tmux->show(std::string_view(caller.output()).substr(sent));
    if (bounds && std::getenv("KESTROVA_BENCH_SHOW")) r.sent = caller.output().substr(sent);
#ifdef KESTROVA_NCURSES_PEER
    if (peer && peer->ready()) r.ncurses = peer->show(od::kit::screen());
#endif
    v.replies.push_back(r);
    sent = caller.output().size();
    boundSeconds += static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC;
  };
  caller.beforeKey = [&] {
    noteReply(key == 0 ? "start-up" : caller.kinds[key - 1]);
    boards.push_back(players::currentPlayer.board);
    ++key;
  };
  const std::clock_t c0 = std::clock();
  const std::string dir = door.dir();
  door.run([&] { runDoor({"-N", "1", "-P", dir, "-D", dir}); });
  noteReply(key == 0 ? "start-up" : caller.kinds[key - 1]);
  boards.push_back(players::currentPlayer.board);
  v.seconds = static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC - boundSeconds - caller.scriptSeconds;
  v.keys = key;
#ifdef KESTROVA_NCURSES_PEER
  v.ncurses = peer && peer->ready();
  if (v.ncurses) v.glyphsShared = peer->glyphsShared();
#endif
  v.tmux = tmux && tmux->ready();
  if (v.tmux) v.tmuxGlyphsShared = tmux->glyphsShared();
  v.failure = caller.failure;
  if (caller.next < caller.script.size() && v.failure.empty()) {
    v.failure = "the door stopped reading before \"" + caller.script[caller.next].waitFor + "\"; the screen:\n";
    for (int r = 1; r <= od::kit::kScreenRows; ++r) v.failure += od::kit::screen().rowText(r) + "\n";
  }

  // A move's replies take the kind the move turns out to be: replies[k + 1] answers key k.
  for (std::size_t first = 0; first < key;) {
    const std::string label = caller.kinds[first];
    std::size_t end = first;
    while (end + 1 < key && caller.kinds[end + 1] == label) ++end;
    if (label.rfind("move ", 0) == 0) {
      const CardBoard& before = boards[first];
      const CardBoard& after = boards[end + 1];
      const int gone = placedCards(before) - placedCards(after);
      const char destination = game::keyToPlace(label.back());
      const int homed = gone - (game::isHomePlace(destination) ? 1 : 0);
      const std::string kind = homed > 0 ? "auto-home" : changedPlaces(before, after) > 2 ? "run move" : "card move";
      for (std::size_t j = first; j <= end; ++j) v.replies[j + 1].kind = kind;
    }
    first = end + 1;
  }
  return v;
}

struct Totals {
  int replies = 0;
  std::size_t bytes = 0, bound = 0, ncurses = 0, tmux = 0;
};

void printTable(const char* name, const Visit& v) {
  const char* order[] = {"start-up",     "enrolment",  "instructions", "message read", "menu",
                         "card move",    "run move",   "auto-home",    "notice open",  "notice close",
                         "help open",    "help close", "score page",   "editor typing", "goodbye"};
  std::map<std::string, Totals> byKind;
  Totals all;
  int under = 0;
  for (const Reply& r : v.replies) {
    Totals& t = byKind[r.kind];
    ++t.replies;
    t.bytes += r.bytes;
    t.bound += r.bound;
    t.ncurses += r.ncurses;
    t.tmux += r.tmux;
    ++all.replies;
    all.bytes += r.bytes;
    all.bound += r.bound;
    all.ncurses += r.ncurses;
    all.tmux += r.tmux;
    if (r.bytes < r.bound) {
      ++under;
      std::printf("FAULT: a %s reply of %zu bytes came in under its bound of %zu\n", r.kind.c_str(), r.bytes, r.bound);
    }
  }
  std::printf("\n%s caller, %zu keys%s\n", name, v.keys, v.failure.empty() ? "" : " (the script stopped early)");
  if (!v.failure.empty()) std::printf("%s\n", v.failure.c_str());
  std::printf("%-14s %8s %9s %9s %7s", "step kind", "replies", "bytes", "bound", "ratio");
  if (v.ncurses) std::printf(" %9s %7s", "ncurses", "door/nc");
  if (v.tmux) std::printf(" %9s %7s", "tmux", "door/tm");
  std::printf("\n");
  auto line = [&v](const std::string& kind, const Totals& t) {
    std::printf("%-14s %8d %9zu %9zu %7.2f", kind.c_str(), t.replies, t.bytes, t.bound,
                t.bound ? static_cast<double>(t.bytes) / static_cast<double>(t.bound) : 0.0);
    if (v.ncurses)
      std::printf(" %9zu %7.2f", t.ncurses, t.ncurses ? static_cast<double>(t.bytes) / static_cast<double>(t.ncurses) : 0.0);
    if (v.tmux) std::printf(" %9zu %7.2f", t.tmux, t.tmux ? static_cast<double>(t.bytes) / static_cast<double>(t.tmux) : 0.0);
    std::printf("\n");
  };
  for (const char* kind : order)
    if (byKind.count(kind)) line(kind, byKind[kind]);
  for (const auto& [kind, t] : byKind) {
    bool listed = false;
    for (const char* o : order) listed |= kind == o;
    if (!listed) line(kind, t);
  }
  line("whole visit", all);
  if ((v.ncurses && v.glyphsShared) || (v.tmux && v.tmuxGlyphsShared))
    std::printf("(peers: %zu glyphs drawn alike, their figures a little low)\n", std::max(v.glyphsShared, v.tmuxGlyphsShared));
  std::printf("CPU per key: %.3f ms\n", v.keys ? v.seconds * 1000.0 / static_cast<double>(v.keys) : 0.0);
  // KESTROVA_BENCH_SHOW=<kind> prints the first replies of that kind as they went out.
  if (const char* show = std::getenv("KESTROVA_BENCH_SHOW")) {
    int shown = 0;
    for (const Reply& r : v.replies) {
      if (r.kind != show || ++shown > 8) continue;
      std::string text;
      for (unsigned char ch : r.sent) {
        char hex[8];
        if (ch == 0x1B) text += "\\e";
        else if (ch < 0x20 || ch >= 0x7F) std::snprintf(hex, sizeof hex, "\\x%02X", ch), text += hex;
        else text += static_cast<char>(ch);
      }
      std::printf("%s: %zu bytes, bound %zu\n  %s\n", show, r.bytes, r.bound, text.c_str());

    }
  }
  if (under > 0) {
    std::printf("FAULT: %d replies came in under their bound\n", under);
    std::exit(1);
  }
}

void BM_WholeVisit(benchmark::State& state) {
  const bool avatar = state.range(0) == 1, utf8 = state.range(0) == 2;
  Visit v;
  for (auto _ : state) v = visit(avatar, utf8, false);
  std::size_t bytes = 0;
  for (const Reply& r : v.replies) bytes += r.bytes;
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["keys"] = static_cast<double>(v.keys);
  state.counters["ms_per_key"] = v.keys ? v.seconds * 1000.0 / static_cast<double>(v.keys) : 0;
}
// 0: ANSI, 1: AVATAR, 2: ANSI in UTF-8.
BENCHMARK(BM_WholeVisit)->ArgName("caller")->Arg(0)->Arg(1)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  printTable("ANSI", visit(false, false, true));
  printTable("AVATAR", visit(true, false, true));
  printTable("ANSI UTF-8", visit(false, true, true));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
