// The players of PLAYER.DAT by user name, as the league's inbound side looks them up: the merge
// of received players takes the first player in wealth order (highest first, among equal wealth
// the later record) whose user name and home BBS match, the delivery of received messages the
// first whose handle and user name both match, of any home; names ignoring case either way. The
// index gives the same answers as a search of the player list loaded by wealth, and follows the
// changes the merge makes; it also counts the players of each home BBS. A stored home of 0 is
// this BBS's own (league::ownNumber), as for the rest of the door.
//
// While a run holds a PlayerIndexKeeper, the index also outlives the packet: a hub's INBOUND takes
// in one packet from every member, and loading the list afresh for each would read PLAYER.DAT
// whole every time, longer by what the packets before added. It is kept only while PLAYER.DAT is
// as the last merge left it (same size and time of change); once another node wrote to it, the
// list is loaded again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace league {

// A field's text up to its NUL, at most limit characters, in lower case.
std::string foldedKey(const char* field, std::size_t width, std::size_t limit);
// The keys as the player list holds the names: a user name of at most 50 characters, a handle
// of at most 20.
std::string userNameKey(const char* field, std::size_t width);
std::string handleKey(const char* field, std::size_t width);

// A stored home of 0 read as this BBS's number.
std::int16_t homeOf(std::int16_t storedHomeBbs);

struct IndexedPlayer {
  int recordNo;
  std::uint32_t wealth;
  std::string handle;     // its handleKey
  std::int16_t homeBbs;   // its homeOf
};

class PlayerIndex {
 public:
  // The player list of PLAYER.DAT, loaded now.
  void load();
  // The first player of that user name and home BBS in list order, or nullptr.
  IndexedPlayer* first(const std::string& userName, std::int16_t homeBbs);
  // The first of that user name, of any home, whose handle is this one (a key, not cut), or nullptr.
  const IndexedPlayer* first(const std::string& userName, const std::string& handle) const;
  // Whether a player of that user name has a home other than homeBbs.
  bool heldElsewhere(const std::string& userName, std::int16_t homeBbs) const;
  // How many players have that home BBS.
  int playersOf(std::int16_t homeBbs) const;
  void add(const std::string& userName, IndexedPlayer player);
  void remove(const std::string& userName, const IndexedPlayer* player);

 private:
  std::unordered_map<std::string, std::vector<IndexedPlayer>> byName_;
  std::unordered_map<std::int16_t, int> perHome_;
};

// The index for one merge or delivery: the kept one while PLAYER.DAT is as it was left, or one
// loaded now (into fresh when no keeper is held).
PlayerIndex& playerIndexFor(PlayerIndex& fresh);
// This run has written PLAYER.DAT: the kept index matches the file now (written whole), or no
// longer (a write failed).
void keepPlayerIndex(bool matchesFile);

// Held by a run that takes in many packets (processInbound holds one).
class PlayerIndexKeeper {
 public:
  PlayerIndexKeeper();
  ~PlayerIndexKeeper();
  PlayerIndexKeeper(const PlayerIndexKeeper&) = delete;
  PlayerIndexKeeper& operator=(const PlayerIndexKeeper&) = delete;

  struct Kept;  // the index and the stamp of PLAYER.DAT it matches

 private:
  Kept* outer_;
};

}  // namespace league
