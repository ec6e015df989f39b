// Making, forwarding and sending league packets.
//
// The packing goes through the archive module; an archive that cannot be written counts as an
// archiver that could not run, which ends the run with error level -1 (OUT\ is then left as it
// was, or the working archive stays for the next packet to add to).
#include "league/outbound.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/identity.h"
#include "common/settings.h"
#include "common/share_open.h"
#include "doorkit/od.h"
#include "fidonet/bso_outbound.h"
#include "fidonet/message_numbering.h"
#include "fidonet/netmail.h"
#include "league/exchange_files.h"
#include "league/packet_trust.h"
#include "messages/message_files.h"
#include "platform/archive.h"
#include "platform/clock.h"
#include "platform/descriptor_io.h"
#include "platform/dir_search.h"
#include "platform/file_copy.h"
#include "platform/file_moves.h"
#include "platform/paths.h"
#include "players/player_file.h"
#include "screens/displayable.h"

namespace league {

fidonet::LeagueResult lastLeagueResult = fidonet::kLeagueSuccess;

namespace {

// A copy whose name another run has just taken moves on by one hundredth of a second; this
// many names are tried.
constexpr int kNameAttempts = 100;
constexpr std::size_t kSubjectChars = 71;

std::string workingArchive() { return platform::doorPath("OUTBOUND\\TEMPFILE.ZIP"); }

void makeDirectoryIfMissing(const char* name) {
  const std::string path = platform::doorPath(name);
  if (!platform::directoryExists(path)) platform::makeDirectory(path);
}

[[noreturn]] void archiverFailed() {
  reportError("`bright red`ERROR: PKZIP execution error.\n\r", "ERROR: PKZIP execution error.");
  od::od_exit(-1, false);
}

// copyFileForRouting, with exclusive creation of the destination on request: 0, -1 when a file
// cannot be opened, 1 when the destination exists and exclusive was asked for.
int copyForRouting(const std::string& from, const std::string& to, bool exclusive) {
  switch (platform::copyFile(from, to, exclusive)) {
    case platform::CopyResult::Copied:
      return 0;
    case platform::CopyResult::DestinationExists:
      return 1;
    case platform::CopyResult::SourceFailed:
      od::_od_printf("`bright red`ERROR: Opening file: %s.\n\r", from.c_str());
      od::od_log_write("ERROR: Opening from file for copying");
      return -1;
    case platform::CopyResult::DestinationFailed:
      od::_od_printf("`bright red`ERROR: Opening file: %s.\n\r", to.c_str());
      od::od_log_write("ERROR: Opening to file for copying");
      return -1;
    case platform::CopyResult::WriteFailed:
      break;
  }
  reportError("`bright red`ERROR: Copying file for routing.\n\r", "ERROR: Copying file for routing.");
  od::od_exit(-1, false);
}

// FROMBBS.DAT: this BBS's address and a line end. False when it cannot be written.
bool writeFromBbs() {
  const std::string path = fromBbsPath();
  const int fd = common::nopen(path, O_WRONLY | O_CREAT | O_TRUNC);
  bool written = false;
  if (fd >= 0) {
    const std::string line = leagueInfo.address + "\r\n";
    written = platform::writeAt(fd, 0, line.data(), line.size());
    platform::closeDescriptor(fd);
  }
  if (!written) {
    od::_od_printf("`BRIGHT RED`ERROR OPENING %s\n\r", path.c_str());
    od::od_log_write("ERROR Opening: FROMBBS.DAT file");
  }
  return written;
}

// The mailer is started elsewhere, so a file handed to it is named by its full path.
std::string fullPath(const std::string& path) { return platform::absolutePath(path); }

std::string attachedPath(const std::string& path) {
  std::string subject = fullPath(path);
  if (leagueInfo.binkley) subject.insert(0, "^");
  return subject;
}

// A copy of the working archive under the destination's packet name, attached to a netmail.
fidonet::LeagueResult sendCopy(const LeagueNode& node) {
  platform::Clock& clock = platform::clock();
  int seconds = clock.localTime().tm_sec;
  int hundredths = static_cast<int>((clock.nowMilliseconds() % 1000 + 1000) % 1000 / 10);
  std::string copy;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    copy = platform::doorPath("OUTBOUND\\" + packetArchiveName(node.number, seconds, hundredths));
    const int copied = copyForRouting(workingArchive(), copy, true);
    if (copied == 0) break;
    if (copied < 0) {
      lastLeagueResult = fidonet::kFileOpenError;
      return lastLeagueResult;
    }
    if (++hundredths == 100) {
      hundredths = 0;
      seconds = (seconds + 1) % 60;
    }
    copy.clear();
  }
  if (copy.empty()) {
    // Every name this second could give is another packet still waiting for the mailer.
    const std::string line = "Packet for BBS " + std::to_string(node.number) + " not sent: " +
                             std::to_string(kNameAttempts) + " packet names in OUTBOUND\\ are all taken";
    od::_od_printf("`bright red`%s\n\r", line.c_str());
    od::od_log_write(line.c_str());
    lastLeagueResult = fidonet::kFileOpenError;
    return lastLeagueResult;
  }
  if (!doorSettings.bsoOutboundDir.empty()) {
    lastLeagueResult = fidonet::queueInBso(doorSettings.bsoOutboundDir, node.address, fullPath(copy));
    return lastLeagueResult;
  }
  leagueInfo.subject = attachedPath(copy);
  if (leagueInfo.subject.size() > kSubjectChars) {
    // A cut path would hand the mailer another file: no netmail, the copy stays in OUTBOUND\.
    const std::string line = "Packet not sent: its path does not fit a netmail subject: " + leagueInfo.subject;
    od::od_log_write(line.c_str());
    lastLeagueResult = fidonet::kAttachPathTooLong;
    return lastLeagueResult;
  }
  leagueInfo.fileAttach = 1;
  leagueInfo.killFileSent = 1;
  lastLeagueResult = fidonet::sendNetmail(&leagueInfo, &node, "", 0);
  return lastLeagueResult;
}

void showSending(const LeagueNode& node) {
  od::_od_printf("`cyan`     - Sending information to `bright cyan`%s\r\n", screens::displayable(node.name).c_str());
}

bool isWagonWheelMember() {
  return useWagonWheel && !leagueInfo.nodes.empty() && ownNumber != leagueInfo.nodes.front().number;
}

// Moves name from the door directory into OUT\ unless OUT\ already has one.
void carryAlong(const char* name) {
  const std::string from = platform::doorPath(name);
  const std::string to = platform::doorPath(std::string("OUT\\") + name);
  if (platform::fileExists(from)) platform::moveFileNoReplace(from, to);
}

std::string dateText(const std::tm& t, char separator) {
  char text[16];
  if (separator == '/')
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", (t.tm_mon + 1) % 100, t.tm_mday % 100, t.tm_year % 100);
  else
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.tm_hour % 100, t.tm_min % 100, t.tm_sec % 100);
  return text;
}

// The files of OUT\, each taken whole under its exclusive lock and removed before the lock
// goes: a node appending a message meanwhile either finished before (its message is taken) or
// finds the name gone once it has the lock and starts a new file (kept for the next packet).
std::vector<platform::ArchiveEntry> takeOutFiles() {
  std::vector<platform::ArchiveEntry> taken;
  const std::string dir = platform::doorPath("OUT\\");
  for (const std::string& name : platform::findMatchingFiles(dir, "*.*")) {
    const std::string path = dir + name;
    const int fd = common::nopen(path, O_RDWR);
    if (fd < 0) continue;  // busy past the retries: it waits for the next packet
    std::string bytes;
    bool read = false;
    if (const long size = platform::descriptorSize(fd); size >= 0) {
      bytes.resize(static_cast<std::size_t>(size));
      read = platform::readAt(fd, 0, bytes.data(), bytes.size());
    }
    if (read && platform::removeFile(path)) taken.push_back({name, std::move(bytes)});
    platform::closeDescriptor(fd);
  }
  return taken;
}

// Files taken from OUT\ for a packet that could not be made go back, after anything written
// there since.
void putBack(const std::vector<platform::ArchiveEntry>& taken) {
  for (const platform::ArchiveEntry& entry : taken)
    messages::appendMessageRecord(platform::doorPath("OUT\\" + entry.name), entry.bytes);
}

}  // namespace

std::string packetArchiveName(int number, int seconds, int hundredths) {
  char name[64];
  std::snprintf(name, sizeof name, "%2.2s%02d%02d%02d.%s", identity::kGameCode, number, seconds, hundredths,
                doorSettings.leagueId.c_str());
  return name;
}

std::vector<const LeagueNode*> packetDestinations(bool forwarding, int excluded, int alsoExcluded) {
  std::vector<const LeagueNode*> destinations;
  const std::vector<LeagueNode>& nodes = leagueInfo.nodes;
  if (isWagonWheelMember()) {
    if (!forwarding) destinations.push_back(&nodes.front());
    return destinations;
  }
  const bool hub = useWagonWheel && !nodes.empty();
  for (const LeagueNode& node : nodes) {
    if (node.number == excluded || (alsoExcluded != 0 && node.number == alsoExcluded)) continue;
    if (node.linked || (hub && node.number != ownNumber)) destinations.push_back(&node);
  }
  return destinations;
}

RoutingRecord newRoutingRecord() {
  platform::Clock& clock = platform::clock();
  const std::tm now = clock.localTime();
  RoutingRecord record{};
  std::snprintf(record.createdDate, sizeof record.createdDate, "%s", dateText(now, '/').c_str());
  std::snprintf(record.createdTime, sizeof record.createdTime, "%s", dateText(now, ':').c_str());
  record.created = static_cast<std::int32_t>(clock.nowSeconds());
  std::snprintf(record.version, sizeof record.version, "%s", identity::kDataVersion);
  record.origin = ownNumber;
  return record;
}

void writeRoutingRecord() {
  const RoutingRecord record = newRoutingRecord();
  od::_od_printf("`Cyan`     - Creating routing time information...\n\r");
  od::_od_printf("`cyan`       Current Date: `bright cyan`%s`cyan`  Time: `bright cyan`%s`cyan`\n\r", record.createdDate,
                 record.createdTime);
  const std::string path = exchangeFile("OUT", "_R.DAT");
  const int fd = common::nopen(path, O_RDWR | O_CREAT);
  bool written = false;
  if (fd >= 0) {
    std::uint8_t bytes[kRoutingRecordSize];
    encodeRoutingRecord(record, bytes);
    written = platform::writeAt(fd, 0, bytes, sizeof bytes);
    platform::closeDescriptor(fd);
  }
  if (!written) {
    od::_od_printf("`bright red`ERROR: Couldn't create/open the OUT\\%s_R.DAT file\n\r", identity::kBaseName);
    od::od_log_write("ERROR: Couldn't create/open the OUT\\GAME_R.DAT file\n\r");
  }
}

void exportPlayers() {
  od::_od_printf("`Bright cyan`Making Outbound Inter-BBS Packages\n\r\n\r");
  od::_od_printf("`cyan`Reading list of players\n\r");
  players::loadPlayerList(players::kOrderWealth);
  std::vector<PlayerListEntry> own;
  for (const PlayerListEntry& entry : players::playerList)
    if (entry.homeBbs == ownNumber || entry.homeBbs == 0) own.push_back(entry);
  if (own.empty()) return;

  // Players not yet given a home get this BBS, in PLAYER.DAT too (each in one hold of the file,
  // so a caller's progress written meanwhile is kept).
  for (const PlayerListEntry& entry : own) {
    if (entry.homeBbs != 0) continue;
    players::updatePlayerRecord(entry.recordNo, [](PlayerRecord& stored) {
      if (stored.homeBbs != 0) return false;
      stored.homeBbs = ownNumber;
      return true;
    });
  }

  // The records are read in one pass over PLAYER.DAT and written in one pass to the packet's
  // player file, rather than one open of each file per player.
  std::string stored;
  readSharedFile(players::playerFilePath(), stored);
  const std::string outPath = exchangeFile("OUT", "_P.DAT");
  std::FILE* out = common::nfopen(outPath, common::Share::DenyAll);
  if (!out) {
    od::_od_printf("`bright red`ERROR OPENING %s\n\r", outPath.c_str());
    const std::string line = "ERROR Opening: " + outPath;
    od::od_log_write(line.c_str());
    od::od_exit(1, false);
  }
  std::vector<std::uint8_t> image(kPlayerRecordSize);
  long exported = 0;
  bool written = true;
  for (const PlayerListEntry& entry : own) {
    const std::size_t at = static_cast<std::size_t>(entry.recordNo) * kPlayerRecordSize;
    if (at + kPlayerRecordSize > stored.size()) continue;  // gone since the list was read
    PlayerRecord record = decodePlayerRecord(reinterpret_cast<const std::uint8_t*>(stored.data() + at));
    od::_od_printf("`cyan`Writing `bright cyan`");
    od::od_disp_str(screens::displayable(entry.handle, sizeof entry.handle).c_str());
    od::_od_printf("`cyan`'s Information to OUT\\%s_P.DAT file\n\r", identity::kBaseName);
    record.recordNo = entry.recordNo;
    if (record.homeBbs == 0) record.homeBbs = ownNumber;
    encodePlayerRecord(record, image.data());
    written = written && std::fwrite(image.data(), 1, image.size(), out) == image.size();
    ++exported;
  }
  // A player file left behind by a packet that could not be made is overwritten, not added to.
  written = written && std::fflush(out) == 0 &&
            platform::truncateDescriptor(::fileno(out), exported * static_cast<long>(kPlayerRecordSize));
  if (std::fclose(out) != 0) written = false;
  if (!written) {
    od::_od_printf("`bright red`ERROR WRITING %s\n\r", outPath.c_str());
    const std::string line = "ERROR Writing: " + outPath;
    od::od_log_write(line.c_str());
  }
}

bool packOutFolder(const std::string& archive) {
  const std::vector<platform::ArchiveEntry> taken = takeOutFiles();
  if (platform::archiveAddEntries(archive, taken)) return true;
  putBack(taken);
  return false;
}

int copyFileForRouting(const std::string& from, const std::string& to) { return copyForRouting(from, to, false); }

void sendPackets(int forwarding, int excluded, const std::string& receivedArchive, int maker) {
  leagueInfo.leagueName = packetLeagueName();
  leagueInfo.fromName = leagueInfo.leagueName;
  leagueInfo.toName = leagueInfo.leagueName;
  const std::vector<const LeagueNode*> destinations = packetDestinations(forwarding != 0, excluded, maker);
  if (!forwarding && destinations.empty()) {
    // Packed, the files would be deleted with the working archive: they wait in OUT\ instead.
    od::_od_printf("`bright red`     - No linked partner to send to: the files stay in OUT\\\n\r");
    od::od_log_write("No linked partner in INTERBBS.CFG: the packet's files stay in OUT\\");
    return;
  }
  const bool fromBbsWritten = writeFromBbs();
  const std::string working = workingArchive();

  if (!forwarding) {
    od::_od_printf("`Cyan`     - Zipping outbound data files...\n\r");
    if (!packOutFolder(working)) archiverFailed();
    if (platform::fileExists(working) && fromBbsWritten && !platform::archiveUpdateFile(working, fromBbsPath()))
      archiverFailed();
    if (platform::fileExists(working) && !signOwnPacket(working))
      od::_od_printf("`bright red`     - The packet goes unsigned\n\r");
  } else if (!receivedArchive.empty() && platform::fileExists(receivedArchive)) {
    od::_od_printf("`Cyan`     - Updating outbound data file for routing...\n\r");
    if (fromBbsWritten && !platform::archiveUpdateFile(receivedArchive, fromBbsPath())) archiverFailed();
  }

  if (isWagonWheelMember()) {
    if (forwarding) {
      platform::removeFile(receivedArchive);
    } else {
      if (!platform::fileExists(working)) {
        od::_od_printf("`bright cyan`     - No Data to Send\n\r");
        return;
      }
      showSending(*destinations.front());
      sendCopy(*destinations.front());
    }
  } else {
    bool first = true;
    for (const LeagueNode* node : destinations) {
      if (forwarding && first) {
        od::_od_printf("`bright cyan`     - Copying file for routing\n\r");
        if (platform::fileExists(receivedArchive)) copyFileForRouting(receivedArchive, working);
        platform::removeFile(receivedArchive);
      }
      first = false;
      if (!platform::fileExists(working)) {
        od::_od_printf("`bright cyan`     - No Data to Send\n\r");
        return;
      }
      showSending(*node);
      const fidonet::LeagueResult result = sendCopy(*node);
      if (result != fidonet::kLeagueSuccess) fidonet::showLeagueResult(result);
    }
  }
  fidonet::showLeagueResult(lastLeagueResult);
  platform::removeFile(working);
}

void makeOutbound(int mode) {
  const fidonet::MessageNumbering numbering;  // the netmail directory read once for every copy
  makeDirectoryIfMissing("OUT");
  makeDirectoryIfMissing("OUTBOUND");
  od::_od_printf("`Bright cyan`Making Outbound Inter-BBS Packages\n\r\n\r");
  noteUnsignedLeague();
  if (mode == kWithPlayers) {
    od::_od_printf("`Cyan`     - Creating outbound player information.\n\r");
    exportPlayers();
    writeRoutingRecord();
  } else {
    od::_od_printf("`Cyan`     - Will ONLY send message information in OUTBOUND mode...\n\r");
    // The reset marker takes a routing record along too: it names the coordinator as the maker
    // of the packet on every hop, which is what a member checks before it resets.
    const std::string outDir = platform::doorPath("OUT");
    const std::string base = identity::kBaseName;
    if (!platform::findMatchingFiles(outDir, base + "_M.*").empty() ||
        !platform::findMatchingFiles(outDir, base + "_N.DAT").empty())
      writeRoutingRecord();
  }
  if (ownNumber != 1) {
    carryAlong("PLAYINFO.DAT");
    carryAlong("NEWDATA.DAT");
  } else if (mode == kWithPlayers && platform::fileExists(platform::doorPath("INTERBBS.CFG"))) {
    copyFileForRouting(platform::doorPath("INTERBBS.CFG"), platform::doorPath("OUT\\INTERBBS.CFG"));
  }
  sendPackets(0, ownNumber);
}

}  // namespace league
