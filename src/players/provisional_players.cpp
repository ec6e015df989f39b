// PROVISIONAL: no player file until the player database lands; the player work deletes this file.
#include <cstring>
#include <strings.h>

#include "players/player_file.h"
#include "players/share_open.h"

#include <fcntl.h>
#include <unistd.h>

#include "doorkit/od.h"

namespace players {
std::int16_t currentDay = 0;
PlayerRecord currentPlayer{};
PlayerRecord otherPlayer{};
std::vector<PlayerListEntry> playerList;
bool noPlayer = true;

void writePlayerRecord(const PlayerRecord&, int, int) {}
int readPlayerRecord(PlayerRecord&, int, int) { return -1; }
void loadPlayerList(int) { playerList.clear(); }
void freePlayerList() { playerList.clear(); }
std::string currentDayPath() { return "CURRENT.DAY"; }
std::string playerFilePath() { return "PLAYER.DAT"; }

int nopen(const std::string& path, int flags) { return ::open(path.c_str(), flags & ~kDenyNone, 0666); }
std::FILE* nfopen(const std::string& path, Share share) {
  int fd = ::open(path.c_str(), (share == Share::DenyAll ? O_RDWR : O_RDONLY) | O_CREAT, 0666);
  return fd < 0 ? nullptr : ::fdopen(fd, share == Share::DenyAll ? "r+b" : "rb");
}
std::FILE* openStreamRetry(const std::string& path, const char* mode, Share) { return std::fopen(path.c_str(), mode); }
void pause(int milliseconds) { od::od_sleep(milliseconds); }
}  // namespace players

PlayerRecord emptyPlayerRecord() { PlayerRecord r; std::memset(&r, 0, sizeof r); return r; }
void encodePlayerRecord(const PlayerRecord&, std::uint8_t out[kPlayerRecordSize]) { std::memset(out, 0, kPlayerRecordSize); }
PlayerRecord decodePlayerRecord(const std::uint8_t*) { return emptyPlayerRecord(); }
void setRecordString(char* field, std::size_t size, const char* text) {
  std::memset(field, 0, size);
  std::strncpy(field, text, size - 1);
}
bool isDeletedHandle(const char* handle, std::size_t size) { return strncasecmp(handle, "Deleted", size) == 0; }
