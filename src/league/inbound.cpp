// Finding, unpacking, merging and forwarding received packets; the routing table; the forced
// reset after all packets.
#include "league/inbound.h"

#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "common/identity.h"
#include "common/league_config.h"
#include "common/settings.h"
#include "common/share_open.h"
#include "doorkit/od.h"
#include "fidonet/message_numbering.h"
#include "league/exchange_files.h"
#include "league/inbound_messages.h"
#include "league/outbound.h"
#include "league/packet_trust.h"
#include "league/player_index.h"
#include "league/reset_marker.h"
#include "league/tournament_number.h"
#include "league/tournament_end.h"
#include "messages/message_record.h"
#include "platform/archive.h"
#include "platform/atomic_replace.h"
#include "platform/clock.h"
#include "platform/compare_nocase.h"
#include "platform/descriptor_io.h"
#include "platform/dir_search.h"
#include "platform/file_contents.h"
#include "platform/paths.h"
#include "players/player_record.h"
#include "screens/displayable.h"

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

// Refused entries: each named once, and past the first few a count.
constexpr std::size_t kRefusalsNamed = 10;

void logRefused(const std::string& name, const std::vector<std::string>& refused) {
  if (refused.empty()) return;
  od::_od_printf("`bright red`     - %u entries of %s refused (unsafe name, too large, damaged or encrypted)\n\r",
                 static_cast<unsigned>(refused.size()), name.c_str());
  for (std::size_t i = 0; i < refused.size() && i < kRefusalsNamed; ++i) {
    const std::string line = "Refused entry \"" + screens::displayable(refused[i]) + "\" of " + name;
    od::od_log_write(line.c_str());
  }
  if (refused.size() > kRefusalsNamed) {
    const std::string line =
        "Refused " + std::to_string(refused.size() - kRefusalsNamed) + " more entries of " + name;
    od::od_log_write(line.c_str());
  }
}

const platform::ArchiveEntry* findEntry(const platform::ArchiveContents& packet, const std::string& name) {
  const std::string upper = platform::archiveEntryName(name);
  for (const platform::ArchiveEntry& entry : packet.entries)
    if (entry.name == upper) return &entry;
  return nullptr;
}

// Writes an unpacked entry whole under its name (a link planted there is replaced, not followed).
bool writeUnpacked(const std::string& path, const std::string& bytes) {
  if (platform::replaceFileAtomically(path, bytes)) return true;
  reportError("`bright red`ERROR: PKUNZIP execution error.\n\r", "ERROR: PKUNZIP execution error.");
  return false;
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

// The player records of the packet whose home BBS is its maker's; the others are dropped, with
// one log line for all of them.
std::string makersPlayers(const std::string& bytes, const PacketVerdict& verdict, const std::string& name) {
  std::string kept;
  std::size_t dropped = 0;
  for (std::size_t at = 0; at + kPlayerRecordSize <= bytes.size(); at += kPlayerRecordSize) {
    const PlayerRecord record = decodePlayerRecord(reinterpret_cast<const std::uint8_t*>(bytes.data() + at));
    if (record.homeBbs == verdict.maker) kept.append(bytes, at, kPlayerRecordSize);
    else ++dropped;
  }
  if (dropped > 0) {
    od::_od_printf("`bright red`     - %u player records of other BBSs dropped: a packet brings only its maker's\n\r",
                   static_cast<unsigned>(dropped));
    const std::string line = "Packet " + name + " made by BBS " + std::to_string(verdict.maker) + ": " +
                             std::to_string(dropped) + " player records whose home is another BBS dropped";
    od::od_log_write(line.c_str());
  }
  return kept;
}

// The messages of a signed packet written by players whose home BBS is its maker's.
std::string makersMessages(const std::string& bytes, const PacketVerdict& verdict, const std::string& name) {
  if (!verdict.signedLeague) return bytes;
  std::string kept;
  std::size_t otherBbs = 0, damaged = 0;
  messages::OutboundMessageView view;
  for (std::size_t at = 0; messages::scanOutboundMessage(bytes, at, view); at = view.message.next) {
    if (view.message.damaged) ++damaged;
    else if (view.message.header.senderHomeBbs != verdict.maker) ++otherBbs;
    else kept.append(bytes, at, std::min(view.message.next, bytes.size()) - at);
  }
  const std::string packet = "Packet " + name + " made by BBS " + std::to_string(verdict.maker) + ": ";
  if (otherBbs > 0) {
    const std::string line = packet + std::to_string(otherBbs) + " messages from players of other BBSs dropped";
    od::od_log_write(line.c_str());
  }
  if (damaged > 0) {
    const std::string line = packet + std::to_string(damaged) + " damaged messages dropped";
    od::od_log_write(line.c_str());
  }
  return kept;
}

// Only the coordinator ends the league's tournament: its marker goes to IN\ for the reset after
// all packets; one in a packet made by any other BBS (or come back to the coordinator) is
// ignored, and logged.
void takeResetMarker(const platform::ArchiveContents& packet, const PacketVerdict& verdict) {
  const platform::ArchiveEntry* marker = findEntry(packet, std::string(identity::kBaseName) + "_N.DAT");
  if (!marker) return;
  if (verdict.maker == 1 && ownNumber != 1) {
    writeUnpacked(exchangeFile("IN", "_N.DAT"), marker->bytes);
    return;
  }
  od::_od_printf("`bright red`     - Reset marker from ");
  od::od_disp_str(screens::displayable(leagueBbsName(verdict.maker)).c_str());
  od::_od_printf("`bright red` ignored: only the League Coordinator resets the league\n\r");
  const std::string line =
      "Reset marker ignored: packet made by BBS " + std::to_string(verdict.maker) + ", not by the coordinator";
  od::od_log_write(line.c_str());
}

// The exchange files of IN\ for this BBS: players, routing record, this BBS's messages.
void unpackExchangeFiles(const platform::ArchiveContents& packet, const PacketVerdict& verdict, const std::string& name) {
  if (const platform::ArchiveEntry* players = findEntry(packet, std::string(identity::kBaseName) + "_P.DAT"))
    writeUnpacked(exchangeFile("IN", "_P.DAT"), makersPlayers(players->bytes, verdict, name));
  if (const platform::ArchiveEntry* routing = findEntry(packet, std::string(identity::kBaseName) + "_R.DAT"))
    writeUnpacked(exchangeFile("IN", "_R.DAT"), routing->bytes);
  const std::string messageSuffix = "_M." + std::to_string(ownNumber);
  if (const platform::ArchiveEntry* mail = findEntry(packet, identity::kBaseName + messageSuffix))
    writeUnpacked(exchangeFile("IN", messageSuffix), makersMessages(mail->bytes, verdict, name));
  takeResetMarker(packet, verdict);
}

// The coordinator's INTERBBS.CFG as this member keeps it: the CoordinatorKey that this BBS's
// sysop pinned stays, whatever the file brought; the pin is never taken from a packet.
std::string withOwnPin(const std::string& incoming) {
  std::string kept;
  std::size_t at = 0;
  while (at < incoming.size()) {
    std::size_t end = incoming.find('\n', at);
    end = end == std::string::npos ? incoming.size() : end + 1;
    const std::string line = incoming.substr(at, end - at);
    std::size_t word = line.find_first_not_of(" \t");
    const bool pin = word != std::string::npos && line.size() - word >= 14 &&
                     platform::compareNoCase(line.c_str() + word, "CoordinatorKey", 14) == 0 &&
                     (line.size() == word + 14 || std::isspace(static_cast<unsigned char>(line[word + 14])));
    if (!pin) kept += line;
    at = end;
  }
  if (!coordinatorKey.empty()) {
    if (!kept.empty() && kept.back() != '\n') kept += "\r\n";
    kept += "CoordinatorKey " + coordinatorKey + "\r\n";
  }
  return kept;
}

// Only the exchange files the coordinator sends to members; never a program, a data file or a
// screen of the door directory.
void takeCoordinatorFiles(const platform::ArchiveContents& packet) {
  for (const platform::ArchiveEntry& entry : packet.entries) {
    if (!isCoordinatorFile(entry.name) || entry.name == "FROMBBS.DAT") continue;
    const std::string bytes = entry.name == "INTERBBS.CFG" ? withOwnPin(entry.bytes) : entry.bytes;
    writeUnpacked(platform::doorPath(entry.name), bytes);
  }
}

void refusePacket(const std::string& archive, const std::string& name, const PacketVerdict& verdict, int from) {
  od::_od_printf("`bright red`     - Packet %s refused: %s\n\r", name.c_str(), verdict.reason.c_str());
  const std::string line = "Packet " + name + " refused (maker BBS " + std::to_string(verdict.maker) +
                           ", last hop BBS " + std::to_string(from) + "): " + verdict.reason;
  od::od_log_write(line.c_str());
  platform::removeFile(archive);
}

// IN\ZAB_KS_N.DAT: read, deleted, and a reset when it holds the marker; true when it reset.
bool forcedResetWhenMarked() {
  const std::string path = exchangeFile("IN", "_N.DAT");
  if (!platform::fileExists(path)) return false;
  std::string bytes;
  const bool read = platform::readRegularFile(path, bytes);
  platform::removeFile(path);
  if (!read || !holdsResetMarker(bytes)) {
    od::od_log_write("Reset marker of unknown content ignored");
    return false;
  }
  od::_od_printf("`bright cyan`     - Forced reset message found\n\r");
  od::od_log_write("Game Reset from remote system");
  league::forceTournamentEnd();
  return true;
}

// The coordinator signed this packet in a later tournament: the reset that ended this BBS's
// tournament never came (lost, or still on its way), so it is carried out now, before the
// packet's own files are taken into the new tournament.
void catchUpWithTournament(const PacketVerdict& verdict) {
  od::_od_printf("`bright cyan`     - The League Coordinator has started tournament %lu\n\r",
                 static_cast<unsigned long>(verdict.tournament));
  const std::string line = "Game Reset: the coordinator's packets are of tournament " + std::to_string(verdict.tournament) +
                           ", this BBS was in tournament " + std::to_string(currentTournament());
  od::od_log_write(line.c_str());
  league::forceTournamentEnd();
  storeTournament(verdict.tournament);
}

// One packet: its origin, its maker, its files, the merge, the forwarding.
void processPacket(const std::string& inbound, const std::string& name) {
  const std::string archive = inbound + name;
  // A file the mailer is still writing, or one that arrived damaged, is no archive yet.
  const platform::ArchiveContents packet = platform::archiveRead(archive);
  if (!packet.opened) {
    od::_od_printf("`bright red`     - Skipping %s: not a readable packet\n\r", name.c_str());
    const std::string line = "Skipping inbound file " + archive + ": " + packet.error;
    od::od_log_write(line.c_str());
    return;
  }
  logRefused(name, packet.refused);

  od::_od_printf("`cyan`     - Extracting FROMBBS.DAT\n\r");
  platform::removeFile(fromBbsPath());  // an older one must not pass for this packet's
  if (const platform::ArchiveEntry* fromBbs = findEntry(packet, "FROMBBS.DAT")) writeUnpacked(fromBbsPath(), fromBbs->bytes);
  const std::string origin = readOrigin();
  const int from = originNumber(origin);
  od::_od_printf("`bright cyan`     Processing inbound data from `bright cyan`");
  od::od_disp_str(screens::displayable(leagueBbsName(from)).c_str());
  od::_od_printf("\n\r");

  const PacketVerdict verdict = judgePacket(packet.entries, from);
  if (!verdict.accepted) {
    refusePacket(archive, name, verdict, from);
    return;
  }
  if (verdict.laterTournament) catchUpWithTournament(verdict);
  od::_od_printf("`bright cyan`     - Unzipping data\n\r");
  unpackExchangeFiles(packet, verdict, name);
  if (verdict.maker == 1 && ownNumber != 1) takeCoordinatorFiles(packet);

  mergeInbound(verdict.maker);

  // A verified packet goes on to every partner it would reach with an intact FROMBBS.DAT: that
  // file, which nothing signs, only names the hop not to send it back to, and a copy that comes
  // back anyway is refused there as one taken before. Without proof of the maker, a packet with
  // no FROMBBS.DAT stays here.
  if (verdict.signedLeague) sendPackets(1, origin.empty() ? 0 : from, archive, verdict.maker);
  else if (!origin.empty()) sendPackets(1, from, archive);
  else od::_od_printf("`bright cyan`     - Will not route information without FROMBBS.DAT file.\n\r");
  platform::removeFile(archive);

  // The coordinator's reset of this tournament: carried out at once, so that the packets after it
  // in this run are taken into the next tournament, not merged and then reset away.
  if (verdict.signedLeague && verdict.maker == 1 && forcedResetWhenMarked()) storeTournament(verdict.tournament + 1);
}

// IN\ holds what one run unpacks. What an earlier run left there goes, but for the two files
// kept on purpose: a player file not merged whole, and a reset marker not yet carried out.
void clearLeftovers() {
  const std::string dir = platform::doorPath("IN\\");
  const std::string players = std::string(identity::kBaseName) + "_P.DAT";
  const std::string marker = std::string(identity::kBaseName) + "_N.DAT";
  std::size_t removed = 0;
  for (const std::string& file : platform::findMatchingFiles(dir, "*")) {
    if (platform::compareNoCase(file.c_str(), players.c_str()) == 0 ||
        platform::compareNoCase(file.c_str(), marker.c_str()) == 0)
      continue;
    if (platform::removeFile(dir + file)) ++removed;
  }
  if (removed > 0) {
    const std::string line = "Removed " + std::to_string(removed) + " files left in IN\\ by earlier runs";
    od::od_log_write(line.c_str());
  }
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
  // In the order their makers signed them (unsigned ones first, in name order), so that an
  // earlier packet of a maker is not taken for an old one sent again.
  std::vector<std::pair<std::int64_t, std::string>> timed;
  for (const std::string& name : names) timed.emplace_back(packetSigningTime(inbound + name), name);
  std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = timed[i].second;
  return names;
}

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

void readRoutingRecord(int maker) {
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
  if (maker != 0 && record.origin != maker) {
    // A packet tells how long it took from its own maker, never another BBS's time.
    od::_od_printf("`bright red`     - Routing record naming %s refused: the packet was made by %s\n\r",
                   screens::displayable(leagueBbsName(record.origin)).c_str(),
                   screens::displayable(leagueBbsName(maker)).c_str());
    const std::string line = "Routing record refused: it names BBS " + std::to_string(record.origin) +
                             ", the packet was made by BBS " + std::to_string(maker);
    od::od_log_write(line.c_str());
    return;
  }
  const std::int64_t arrived = platform::clock().nowSeconds();
  record.arrived = static_cast<std::int32_t>(arrived);
  record.routingSeconds = static_cast<std::int32_t>(arrived - record.created);
  const long seconds = record.routingSeconds;
  od::_od_printf("\n\r`Cyan`     - Origin `bright cyan`%s`cyan`      Routing time `bright cyan`%2.2ld:%2.2ld`cyan` (hours:min)\n\r",
                 screens::displayable(leagueBbsName(record.origin)).c_str(), seconds / 3600, (seconds % 3600) / 60);
  od::_od_printf("`cyan`       Packet created on `bright cyan`%s`cyan` at `bright cyan`%s`cyan`\n\r",
                 screens::displayable(record.createdDate, sizeof record.createdDate).c_str(),
                 screens::displayable(record.createdTime, sizeof record.createdTime).c_str());
  od::_od_printf("`cyan`       Remote Version `bright cyan`%s",
                 screens::displayable(record.version, sizeof record.version).c_str());
  od::_od_printf("`cyan`");
  od::_od_printf("\n\r");
  storeRoutingInfo(record);
}

void mergeInbound(int maker) {
  readRoutingRecord(maker);
  mergeInboundPlayers();
  deliverInboundMessages();
}

void processInbound() {
  // Forwarding writes a netmail per copy, thousands at a hub: the directory is read once; and
  // the players are indexed by name once, not for each packet.
  const fidonet::MessageNumbering numbering;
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
  clearLeftovers();
  const std::vector<std::string> packets = inboundPackets(inbound, pattern);
  if (!packets.empty()) noteUnsignedLeague();
  for (const std::string& name : packets) processPacket(inbound, name);

  forcedResetWhenMarked();
  od::_od_printf("\n\r");
}

}  // namespace league
