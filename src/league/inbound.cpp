// Finding, unpacking, merging and forwarding received packets; the routing table; the forced
// reset after all packets.
#include "league/inbound.h"

#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "common/identity.h"
#include "common/settings.h"
#include "common/share_open.h"
#include "doorkit/od.h"
#include "league/exchange_files.h"
#include "league/inbound_messages.h"
#include "league/league_config.h"
#include "league/message_numbering.h"
#include "league/outbound.h"
#include "league/player_index.h"
#include "league/reset_marker.h"
#include "platform/archive.h"
#include "platform/clock.h"
#include "platform/compare_nocase.h"
#include "platform/descriptor_io.h"
#include "platform/dir_search.h"
#include "platform/file_contents.h"
#include "platform/paths.h"
#include "scores/tournament_end.h"

namespace league {
namespace {

constexpr std::size_t kAddressWordChars = 80;

// Exchange files that the coordinator's packets carry to the door directory of a member.
bool isCoordinatorFile(const std::string& name) {
  for (const char* fixed : {"INTERBBS.CFG", "PLAYINFO.DAT", "NEWDATA.DAT", "FROMBBS.DAT"})
    if (platform::compareNoCase(name.c_str(), fixed) == 0) return true;
  // Message files ZAB_KS_M.<n>: the base name, "_M." and a league number.
  const std::string prefix = std::string(identity::kBaseName) + "_M.";
  if (name.size() <= prefix.size() || name.size() > prefix.size() + 3) return false;
  if (platform::compareNoCase(name.c_str(), prefix.c_str(), prefix.size()) != 0) return false;
  return std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

void logRefused(const std::string& archive, const platform::ExtractReport& report) {
  for (const std::string& name : report.refused) {
    const std::string line = "Refused entry \"" + name + "\" of " + archive;
    od::od_log_write(line.c_str());
  }
}

// Unpacks the entries of archive matching include into dir; false when it could not be read.
bool unpack(const std::string& archive, const std::vector<std::string>& include, const std::string& dir) {
  const platform::ExtractReport report = platform::archiveExtract(archive, include, {}, dir);
  logRefused(archive, report);
  return report.opened;
}

void unzipFailed(const std::string& archive) {
  reportError("`bright red`ERROR: PKUNZIP execution error.\n\r", "ERROR: PKUNZIP execution error.");
  platform::removeFile(archive);
}

// The first word of FROMBBS.DAT in the door directory; "" when there is none.
std::string readOrigin() {
  const std::string path = fromBbsPath();
  std::string text;
  if (!platform::fileExists(path) || !platform::readRegularFile(path, text)) {
    od::_od_printf("`BRIGHT RED`ERROR OPENING %s\n\r", path.c_str());
    od::od_log_write("ERROR Opening: FROMBBS.DAT file");
    return "";
  }
  std::size_t start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  std::size_t end = start;
  while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && end - start < kAddressWordChars)
    ++end;
  return text.substr(start, end - start);
}

int originNumber(const std::string& address) {
  if (!address.empty())
    for (const LeagueNode& node : leagueInfo.nodes)
      if (node.address.find(address) != std::string::npos) return node.number;
  return ownNumber;
}

// The BBS that made the packet: the origin of the routing record it carries (forwarding keeps
// it), or else the BBS of its last hop.
int creatorNumber(int lastHop) {
  std::string bytes;
  const std::string path = exchangeFile("IN", "_R.DAT");
  if (!platform::fileExists(path) || !platform::readRegularFile(path, bytes) || bytes.size() < kRoutingRecordSize)
    return lastHop;
  return decodeRoutingRecord(reinterpret_cast<const std::uint8_t*>(bytes.data())).origin;
}

// Only the coordinator ends the league's tournament: its marker goes to IN\ for the reset after
// all packets; one in a packet made by any other BBS (or come back to the coordinator) is left
// in the packet, and logged.
void takeResetMarker(const std::string& archive, const std::string& marker, int creator) {
  bool carried = false;
  for (const std::string& entry : platform::archiveEntryNames(archive))
    carried = carried || platform::compareNoCase(entry.c_str(), marker.c_str()) == 0;
  if (!carried) return;
  if (creator == 1 && ownNumber != 1) {
    unpack(archive, {marker}, platform::doorPath("IN\\"));
    return;
  }
  od::_od_printf("`bright red`     - Reset marker from %s ignored: only the League Coordinator resets the league\n\r",
                 leagueBbsName(creator).c_str());
  const std::string line = "Reset marker ignored: packet made by BBS " + std::to_string(creator) + ", not by the coordinator";
  od::od_log_write(line.c_str());
}

// One packet: its origin, its files, the merge, the forwarding.
void processPacket(const std::string& inbound, const std::string& name) {
  const std::string archive = inbound + name;
  // A file the mailer is still writing, or one that arrived damaged, is no archive yet.
  {
    const platform::ExtractReport probe = platform::archiveExtract(archive, {}, {}, platform::doorDir());
    if (!probe.opened) {
      od::_od_printf("`bright red`     - Skipping %s: not a readable packet\n\r", name.c_str());
      const std::string line = "Skipping inbound file " + archive + ": " + probe.error;
      od::od_log_write(line.c_str());
      return;
    }
  }

  od::_od_printf("`cyan`     - Extracting FROMBBS.DAT\n\r");
  platform::removeFile(fromBbsPath());  // an older one must not pass for this packet's
  if (!unpack(archive, {"FROMBBS.DAT"}, platform::doorDir()))
    reportError("`bright red`ERROR: PKUNZIP execution error.\n\r", "ERROR: PKUNZIP execution error.");
  const std::string origin = readOrigin();
  const int from = originNumber(origin);
  od::_od_printf("`bright cyan`     Processing inbound data from `bright cyan`%s\n\r", leagueBbsName(from).c_str());
  od::_od_printf("`bright cyan`     - Unzipping data\n\r");

  if (!platform::fileExists(archive)) {
    od::_od_printf("`bright red`     ERROR: Opening %s\r\n", archive.c_str());
    od::od_log_write("ERROR: Opening");
    od::od_log_write(archive.c_str());
  }
  const std::string base = identity::kBaseName;
  const std::string marker = base + "_N.DAT";
  if (!platform::archiveExtract(archive, {base + "*.DAT", base + "*." + std::to_string(ownNumber)}, {marker},
                                platform::doorPath("IN\\"))
           .opened)
    unzipFailed(archive);
  else
    takeResetMarker(archive, marker, creatorNumber(from));

  if (from == 1 && ownNumber != 1 && platform::fileExists(archive)) {
    // Only the exchange files the coordinator sends to members; never a program, a data file
    // or a screen of the door directory.
    std::vector<std::string> wanted;
    for (const std::string& entry : platform::archiveEntryNames(archive))
      if (platform::isPlainFileName(entry) && isCoordinatorFile(entry)) wanted.push_back(entry);
    if (!wanted.empty() && !unpack(archive, wanted, platform::doorDir())) unzipFailed(archive);
  }

  mergeInbound();

  if (!origin.empty()) sendPackets(1, from, archive);
  else od::_od_printf("`bright cyan`     - Will not route information without FROMBBS.DAT file.\n\r");
  platform::removeFile(archive);
}

// IN\ZAB_KS_N.DAT after all packets: read, deleted, and a reset when it holds the marker.
void forcedResetWhenMarked() {
  const std::string path = exchangeFile("IN", "_N.DAT");
  if (!platform::fileExists(path)) return;
  std::string bytes;
  const bool read = platform::readRegularFile(path, bytes);
  platform::removeFile(path);
  if (!read || !holdsResetMarker(bytes)) {
    od::od_log_write("Reset marker of unknown content ignored");
    return;
  }
  od::_od_printf("`bright cyan`     - Forced reset message found\n\r");
  od::od_log_write("Game Reset from remote system");
  scores::forceTournamentEnd();
}

// The packets of this game and league in the inbound directory, in name order. A mailer that
// receives a name already there keeps both, the new one with a number after one more dot
// (KS031234.001.1); such a copy is a packet too.
std::vector<std::string> inboundPackets(const std::string& inbound, const std::string& pattern) {
  std::vector<std::string> names = platform::findMatchingFiles(inbound, pattern);
  for (const std::string& name : platform::findMatchingFiles(inbound, pattern + ".*")) {
    const std::size_t dot = name.rfind('.');
    const std::string suffix = name.substr(dot + 1);
    if (!suffix.empty() && std::all_of(suffix.begin(), suffix.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }) &&
        platform::matchesDosWildcard(pattern, std::string_view(name).substr(0, dot)))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::string fieldText(const char* field, std::size_t width) { return std::string(field, strnlen(field, width)); }

}  // namespace

void storeRoutingInfo(const RoutingRecord& record) {
  if (record.origin < 0 || record.origin >= kRoutingTableRecords) {
    const std::string line = "Routing record of BBS " + std::to_string(record.origin) + " not stored: no such league number";
    od::od_log_write(line.c_str());
    return;
  }
  const std::string path = platform::doorPath("ROUTEINF.DAT");
  std::FILE* file = common::nfopen(path, common::Share::DenyAll);
  if (!file) {
    od::_od_printf("`BRIGHT RED`ERROR OPENING %s\n\r", path.c_str());
    od::od_log_write("ERROR Opening: ROUTEINF.DAT file");
    return;
  }
  // A new table is filled in the same hold that writes the record, so that two runs making it
  // at once never blank a record the other has just written.
  bool written = true;
  if (platform::streamFileSize(file) == 0) {
    const std::string empty(kRoutingRecordSize * kRoutingTableRecords, '0');
    written = std::fwrite(empty.data(), 1, empty.size(), file) == empty.size();
  }
  std::uint8_t bytes[kRoutingRecordSize];
  encodeRoutingRecord(record, bytes);
  written = written && std::fseek(file, static_cast<long>(record.origin) * static_cast<long>(kRoutingRecordSize), SEEK_SET) == 0 &&
                 std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
  if (std::fclose(file) != 0) written = false;
  if (!written) {
    od::_od_printf("`BRIGHT RED`ERROR WRITING %s\n\r", path.c_str());
    od::od_log_write("ERROR Writing: ROUTEINF.DAT file");
  }
}

void readRoutingRecord() {
  const std::string path = exchangeFile("IN", "_R.DAT");
  if (!platform::fileExists(path)) return;
  const int fd = common::nopen(path, O_RDWR | O_CREAT);
  if (fd < 0) {
    od::_od_printf("`bright red`ERROR: Couldn't create/open the IN\\%s_R.DAT file\n\r", identity::kBaseName);
    od::od_log_write("ERROR: Couldn't create/open the IN\\GAME_R.DAT file\n\r");
    return;
  }
  std::uint8_t bytes[kRoutingRecordSize];
  std::size_t got = 0;
  if (std::FILE* stream = platform::streamOnDescriptor(fd, "rb")) {
    got = std::fread(bytes, 1, sizeof bytes, stream);
    std::fclose(stream);
  } else {
    platform::closeDescriptor(fd);
  }
  platform::removeFile(path);
  if (got < sizeof bytes) {
    od::od_log_write("Routing record cut short: ignored");
    return;
  }
  RoutingRecord record = decodeRoutingRecord(bytes);
  const std::int64_t arrived = platform::clock().nowSeconds();
  record.arrived = static_cast<std::int32_t>(arrived);
  record.routingSeconds = static_cast<std::int32_t>(arrived - record.created);
  const long seconds = record.routingSeconds;
  od::_od_printf("\n\r`Cyan`     - Origin `bright cyan`%s`cyan`      Routing time `bright cyan`%2.2ld:%2.2ld`cyan` (hours:min)\n\r",
                 leagueBbsName(record.origin).c_str(), seconds / 3600, (seconds % 3600) / 60);
  od::_od_printf("`cyan`       Packet created on `bright cyan`%s`cyan` at `bright cyan`%s`cyan`\n\r",
                 fieldText(record.createdDate, sizeof record.createdDate).c_str(),
                 fieldText(record.createdTime, sizeof record.createdTime).c_str());
  od::_od_printf("`cyan`       Remote Version `bright cyan`%s", fieldText(record.version, sizeof record.version).c_str());
  od::_od_printf("`cyan`");
  od::_od_printf("\n\r");
  storeRoutingInfo(record);
}

void mergeInbound() {
  readRoutingRecord();
  mergeInboundPlayers();
  deliverInboundMessages();
}

void processInbound() {
  // Forwarding writes a netmail per copy, thousands at a hub: the directory is read once; and
  // the players are indexed by name once, not for each packet.
  const MessageNumbering numbering;
  const PlayerIndexKeeper playerIndex;
  for (const char* dir : {"IN", "OUT", "OUTBOUND"}) {
    const std::string path = platform::doorPath(dir);
    if (!platform::directoryExists(path)) platform::makeDirectory(path);
  }
  od::od_clr_scr();
  od::_od_printf("`Brigth cyan`Processing Incoming %s Inter-BBS Packages\n\r\n\r", identity::kProgramName);
  od::_od_printf("`bright Cyan`  - Searching for Incoming Player Information.\n\r\n\r");
  leagueInfo.leagueName = packetLeagueName();
  od::_od_printf("`bright cyan`     - Finding First Inbound File\n\r");

  // Without an inbound directory the search looks in the door directory.
  std::string inbound = doorSettings.inboundDir.empty() ? platform::doorDir() : doorSettings.inboundDir;
  if (!inbound.empty() && inbound.back() != '/') inbound.push_back('/');
  char pattern[32];
  std::snprintf(pattern, sizeof pattern, "%2.2s*.%.3s", identity::kGameCode, doorSettings.leagueId.c_str());
  for (const std::string& name : inboundPackets(inbound, pattern)) processPacket(inbound, name);

  forcedResetWhenMarked();
  od::_od_printf("\n\r");
}

}  // namespace league
