// Which BBS may change which player in PLAYER.DAT: a player belongs to its home BBS, only that
// BBS's records change or delete it, namesakes of two BBSs are two players (or the second is
// refused, with Check_For_Dupes on), and no member holds more players here than its room.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "league/league_door.h"
#include "league/player_index.h"

namespace {

using P = LeagueDoor;

std::string withDupes(bool on) { return std::string(kLeagueFile) + "Check_For_Dupes " + (on ? "TRUE" : "FALSE") + "\r\n"; }

// BBS 4 sends records of the names of Carol, a player of BBS 5, and of Alice, one of this BBS (3)
// stored with home 0, in another case; and deletions of both. Neither player changes: with
// Check_For_Dupes off the namesakes are new players of BBS 4, with it on they are refused. Records
// that claim this BBS as their home are never taken: its players change here alone.
TEST(PlayerOwnership, NoRecordChangesOrDeletesAPlayerOfAnotherBbs) {
  for (bool dupes : {true, false}) {
    SCOPED_TRACE(dupes ? "Check_For_Dupes on" : "Check_For_Dupes off");
    LeagueDoor league("1:1/3", withDupes(dupes));
    league.door.writeFile("PLAYER.DAT", P::images({P::player("Carol", "Carol Clark", 5, 5, 300),
                                                   P::player("Alice", "Alice Adams", 0, 5, 200)}));
    const std::string owners = league.door.readFile("PLAYER.DAT");
    league.incomingPlayers({P::player("Deleted", "carol clark", 4, 9, 0), P::player("DELETED", "ALICE ADAMS", 4, 9, 0),
                            P::player("Mallory", "Carol Clark", 4, 9, 900), P::player("Mal", "aLiCe AdAmS", 4, 9, 900)});
    league.mergeIncoming();
    league.incomingPlayers({P::player("Mallory", "Alice Adams", 3, 9, 900), P::player("Deleted", "Alice Adams", 0, 9, 0)});
    league.mergeIncoming();

    EXPECT_EQ(league.door.readFile("PLAYER.DAT").substr(0, owners.size()), owners);
    const std::string log = league.door.readFile("ZAB1.LOG");
    EXPECT_EQ(countIn(log, "2 records of this BBS's own players ignored: they change only here"), 1);
    const std::string refusal = "BBS 4: 2 new players not added: their user names are taken (Check_For_Dupes)";
    const std::vector<PlayerRecord> stored = league.storedPlayers();
    if (dupes) {
      EXPECT_EQ(stored.size(), 2u);
      EXPECT_EQ(countIn(log, refusal), 1);
      EXPECT_NE(league.shown().find(refusal), std::string::npos);
    } else {
      ASSERT_EQ(stored.size(), 4u);
      EXPECT_STREQ(stored[2].handle, "Mallory");
      EXPECT_STREQ(stored[3].handle, "Mal");
      EXPECT_EQ(stored[2].homeBbs, 4);
      EXPECT_EQ(stored[3].homeBbs, 4);
      EXPECT_EQ(countIn(log, "Check_For_Dupes"), 0);
    }
  }
}

// With Check_For_Dupes off, the John Smith of BBS 4, the one of BBS 5 and this BBS's own are three
// players: each BBS's packets change only its own, older ones are ignored, in a run that keeps its
// index from packet to packet and with the list loaded for each alike.
TEST(PlayerOwnership, NamesakesOfDifferentBbssStayApart) {
  struct Step {
    int bbs;
    const char* handle;
    int day;
  };
  const Step steps[] = {{5, "Five John", 1}, {4, "Four John", 1}, {5, "Five J2", 2},
                        {4, "Four J2", 2},   {5, "Five Old", 1},  {4, "Four J3", 3}};
  for (bool keptIndex : {false, true}) {
    SCOPED_TRACE(keptIndex ? "kept index" : "fresh loads");
    LeagueDoor league("1:1/3", withDupes(false));
    league.door.writeFile("PLAYER.DAT", P::images({P::player("Here John", "John Smith", 3, 1, 50)}));
    const std::string own = league.door.readFile("PLAYER.DAT");
    league.door.run([&] {
      std::optional<league::PlayerIndexKeeper> keeper;
      if (keptIndex) keeper.emplace();
      for (const Step& s : steps) {
        league.incomingPlayers({P::player(s.handle, s.bbs == 5 ? "JOHN SMITH" : "john smith", s.bbs, s.day, 100u * s.day)});
        league::mergeInboundPlayers();
      }
    });
    const std::vector<PlayerRecord> stored = league.storedPlayers();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(league.door.readFile("PLAYER.DAT").substr(0, own.size()), own);
    EXPECT_STREQ(stored[1].handle, "Five J2");
    EXPECT_EQ(stored[1].homeBbs, 5);
    EXPECT_STREQ(stored[2].handle, "Four J3");
    EXPECT_EQ(stored[2].homeBbs, 4);
    EXPECT_NE(league.shown().find("Old information for Five Old ignored"), std::string::npos);
  }
}

// A member's players take at most its room here: its LinkMaxPlayers, or else an equal share of the
// file for each member. A replacement always goes through, a deletion frees room, and the excess
// of a packet is refused with one counted line; other members' players do not count.
TEST(PlayerOwnership, AMemberHoldsNoMorePlayersThanItsRoom) {
  std::string wide;  // 64 members: a share of 32768 / 64
  for (int n = 1; n <= 64; ++n) wide += "LinkWith 1:1/" + std::to_string(n) + "\r\nLinkNumber " + std::to_string(n) + "\r\n";
  std::string capped = kLeagueFile;
  capped.insert(capped.find("LinkNumber 5\r\n") + 14, "LinkMaxPlayers 3\r\n");
  struct Case {
    const char* name;
    std::string leagueFile;
    int room;
  };
  for (const Case& c : {Case{"LinkMaxPlayers", capped, 3}, Case{"the fair share", wide, 512}}) {
    SCOPED_TRACE(c.name);
    LeagueDoor league("1:1/3", c.leagueFile);
    // The room of BBS 5 but one is taken, beside players of this BBS and of BBS 4.
    std::vector<PlayerRecord> players = {P::player("Own", "Own One", 3, 1, 1), P::player("Four", "Four One", 4, 1, 1)};
    for (int i = 0; i + 1 < c.room; ++i) players.push_back(P::player("F" + std::to_string(i), "Five " + std::to_string(i), 5, 1, 1));
    league.door.writeFile("PLAYER.DAT", P::images(players));
    league.incomingPlayers({P::player("F0 again", "FIVE 0", 5, 2, 9), P::player("New A", "New A", 5, 2, 9),
                            P::player("New B", "New B", 5, 2, 9), P::player("New C", "New C", 5, 2, 9)});
    league.mergeIncoming();
    std::vector<PlayerRecord> stored = league.storedPlayers();
    ASSERT_EQ(stored.size(), players.size() + 1);
    EXPECT_STREQ(stored[2].handle, "F0 again");
    EXPECT_STREQ(stored.back().handle, "New A");
    const std::string refusal = "BBS 5 may hold " + std::to_string(c.room) + " players here: 2 new players not added";
    EXPECT_EQ(countIn(league.door.readFile("ZAB1.LOG"), refusal), 1);
    EXPECT_NE(league.shown().find(refusal + " (LinkMaxPlayers)"), std::string::npos);

    league.incomingPlayers({P::player("Deleted", "Five 0", 5, 3, 0), P::player("New B", "New B", 5, 3, 9)});
    league.mergeIncoming();
    stored = league.storedPlayers();
    ASSERT_EQ(stored.size(), players.size() + 2);
    EXPECT_STREQ(stored[2].handle, "Deleted");
    EXPECT_STREQ(stored.back().handle, "New B");
    EXPECT_EQ(countIn(league.door.readFile("ZAB1.LOG"), "may hold"), 1);
  }
}

// A number INTERBBS.CFG does not list is no member: it has no room here.
TEST(PlayerOwnership, ANumberOutsideTheLeagueHasNoRoom) {
  LeagueDoor league;
  league.incomingPlayers({P::player("Stray", "Stray One", 9, 1, 1)});
  league.mergeIncoming();
  EXPECT_TRUE(league.storedPlayers().empty());
  EXPECT_TRUE(league.logged("BBS 9 may hold 0 players here: 1 new players not added"));
}

}  // namespace
