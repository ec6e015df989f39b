// Reading INTERBBS.CFG: this BBS's league number, the table of member BBSs with their direct
// partners, the league options, and the two tournament values that override the door file.
//
// The file is read in three passes, each opening it afresh: a raw scan for this BBS's number,
// the keyword pass that builds the table (and needs that number to mark the partners), and a
// last keyword pass for Max_Games and Length.
//
// Lines longer than kMaxLineChars are cut and the rest of the line is dropped, in both kinds
// of pass. Reading the rest as a further line would let the tail of a long comment or value be
// taken as a keyword of its own.
#include "common/league_config.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <sstream>

#include "common/config_text.h"
#include "common/identity.h"
#include "common/settings.h"
#include "doorkit/od.h"
#include "platform/file_contents.h"
#include "platform/paths.h"

namespace league {

LeagueInfo leagueInfo;
std::int16_t ownNumber = 0;
std::string ownHostList;
bool useWagonWheel = false;
bool checkForDupes = true;
std::string coordinatorKey;

namespace {

constexpr int kFileOpenError = 6;          // the league result for an unreadable file
constexpr std::size_t kMaxLineChars = 128;
constexpr std::size_t kMaxKeywordChars = 32;
constexpr std::size_t kNodeNameChars = 20;
constexpr std::size_t kHostListChars = 149;

enum TableKeyword { LinkWith, LinkName, LinkLocation, LinkNumber, LinkHost, UseWagonWheel, CheckForDupes };

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// One line without its end, cut to kMaxLineChars; false at end of file.
bool readLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (line.size() > kMaxLineChars) line.resize(kMaxLineChars);
  return true;
}

std::string configPath() { return platform::doorPath("INTERBBS.CFG"); }

// The league numbers of a LinkHost value: pieces between spaces, each read from its leading
// digits as the file's numbers are. Empty pieces (runs of spaces) name nothing.
template <typename Visit>
void forEachHostNumber(const std::string& list, Visit visit) {
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(' ', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) visit(config::numberOrZero(std::string_view(list).substr(start, end - start)));
    start = end + 1;
  }
}

// This BBS's number: the first LINKNUMBER line at or after the first LINKWITH line that holds
// this BBS's address. Plain substring tests on the upper-cased line, so 1:2/3 is also found in
// 1:2/34; the number line may belong to the next block when the own block has none. False
// when the file cannot be opened.
bool findOwnNumber() {
  std::string text;
  if (!platform::readRegularFile(configPath(), text)) return false;
  std::istringstream in(text);
  std::string address = leagueInfo.address;
  for (char& c : address) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Without an address of our own there is no block of ours; an empty text would otherwise be
  // "found" in the first LinkWith line and give this BBS the first member's number.
  if (address.empty()) return true;
  bool found = false;
  std::string line;
  while (ownNumber == 0 && readLine(in, line)) {
    for (char& c : line) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!line.empty() && line[0] == ';') continue;
    if (!found) {
      found = line.find("LINKWITH") != std::string::npos && line.find(address) != std::string::npos;
    } else if (line.find("LINKNUMBER") != std::string::npos) {
      // The second word of the line, whatever the first one is.
      std::size_t i = 0;
      while (i < line.size() && isBlank(line[i])) ++i;
      while (i < line.size() && !isBlank(line[i])) ++i;
      ownNumber = config::leadingNumber(std::string_view(line).substr(i)).value_or(0);
    }
  }
  return true;
}

void tableLine(int index, const std::string& value) {
  std::vector<LeagueNode>& nodes = leagueInfo.nodes;
  switch (index) {
    case LinkWith:
      nodes.push_back(LeagueNode{config::cutTo(value, kAddressChars), 0, "", false, "", "", -1});
      return;
    case UseWagonWheel:
      useWagonWheel = config::equalsNoCase(value, "TRUE");
      return;
    case CheckForDupes:
      checkForDupes = config::equalsNoCase(value, "TRUE");
      return;
  }
  if (nodes.empty()) return;  // block lines before the first LinkWith belong to no member
  LeagueNode& node = nodes.back();
  switch (index) {
    case LinkName:
      node.name = config::cutTo(value, kNodeNameChars);
      break;
    case LinkNumber:
      node.number = config::numberOrZero(value);
      break;
    case LinkHost:
      // In our own block the list names our partners (marked once the table is complete);
      // in another block it says whether that member exchanges with us.
      if (node.number == ownNumber) {
        ownHostList = config::cutTo(value, kHostListChars);
      } else {
        forEachHostNumber(value, [&](std::int16_t n) {
          if (n == ownNumber) node.linked = true;
        });
      }
      break;
  }
}

// The lines of a member block beyond the table's, read in a pass of their own: in a member's
// block (after its LinkWith line) LinkKey is the member's public packet key, LinkPacketPassword
// the password of the FidoNet packets sent to that member, cut to the eight characters a packet
// header holds (blank: none), and LinkMaxPlayers how many live players of that member PLAYER.DAT
// may hold (from 0 to the file's limit; a value that is no number leaves the fair share).
// CoordinatorKey stands anywhere.
constexpr std::size_t kPacketPasswordChars = 8;

void readLinkExtras(const std::string& path) {
  coordinatorKey.clear();
  enum { With, Key, Coordinator, PacketPassword, MaxPlayers };
  static const std::vector<std::string> keywords = {"LinkWith", "LinkKey", "CoordinatorKey", "LinkPacketPassword",
                                                    "LinkMaxPlayers"};
  std::size_t block = 0;
  readKeywordFile(path, keywords, [&block](int index, const std::string& value) {
    if (index == With) {
      ++block;
    } else if (index == Coordinator) {
      coordinatorKey = value;
    } else if (block > 0 && block <= leagueInfo.nodes.size()) {
      LeagueNode& node = leagueInfo.nodes[block - 1];
      if (index == Key) {
        node.key = value;
      } else if (index == PacketPassword) {
        node.packetPassword = config::cutTo(value, kPacketPasswordChars);
      } else if (const std::optional<std::int16_t> most = config::leadingNumber(value)) {
        // 16 bits hold at most 32767; a sysop who means the whole file writes that.
        node.maxPlayers = std::max<int>(0, *most);
      }
    }
  });
}

}  // namespace

bool readKeywordFile(const std::string& path, const std::vector<std::string>& keywords,
                     const std::function<void(int index, const std::string& value)>& handler) {
  std::string text;
  if (!platform::readRegularFile(path, text)) return false;
  std::istringstream in(text);
  std::string line;
  while (readLine(in, line)) {
    std::size_t end = line.find_first_of("\r\n;");
    if (end != std::string::npos) line.resize(end);
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i == line.size()) continue;
    std::size_t keyEnd = i;
    while (keyEnd < line.size() && !isBlank(line[keyEnd])) ++keyEnd;
    std::string keyword = line.substr(i, std::min(keyEnd - i, kMaxKeywordChars));
    std::size_t valueStart = keyEnd;
    while (valueStart < line.size() && isBlank(line[valueStart])) ++valueStart;
    std::size_t valueEnd = line.size();
    while (valueEnd > valueStart && isBlank(line[valueEnd - 1])) --valueEnd;
    std::string value = line.substr(valueStart, valueEnd - valueStart);
    for (std::size_t k = 0; k < keywords.size(); ++k)
      if (config::equalsNoCase(keyword, keywords[k])) handler(static_cast<int>(k), value);
  }
  return true;
}

int readLeagueConfig() {
  leagueInfo.address = doorSettings.thisBbsAddress;
  leagueInfo.leagueName = std::string(identity::kBaseName) + " League " + doorSettings.leagueId;
  leagueInfo.netmailDir = doorSettings.netmailDir;
  leagueInfo.nodes.clear();
  ownNumber = 0;
  ownHostList.clear();  // a second read in one run starts from a clean list too
  coordinatorKey.clear();

  const std::string path = configPath();
  if (!findOwnNumber()) od::_od_printf("`bright red`Unable to open %s, forcing local game.\n\r", path.c_str());

  leagueInfo.nodes.clear();
  useWagonWheel = false;
  checkForDupes = true;
  static const std::vector<std::string> tableKeywords = {
      "LinkWith", "LinkName", "LinkLocation", "LinkNumber", "LinkHost", "Use_Wagon_Wheel", "Check_For_Dupes"};
  if (!readKeywordFile(path, tableKeywords, tableLine)) return kFileOpenError;

  forEachHostNumber(ownHostList, [](std::int16_t n) {
    for (LeagueNode& node : leagueInfo.nodes)
      if (node.number == n) node.linked = true;
  });

  readLinkExtras(path);

  static const std::vector<std::string> tournamentKeywords = {"Max_Games", "Length"};
  bool read = readKeywordFile(path, tournamentKeywords, [](int index, const std::string& value) {
    if (index == 0) doorSettings.maxGamesPerDay = config::numberOrZero(value);
    else doorSettings.tournamentLength = config::numberOrZero(value);
  });
  return read ? 0 : kFileOpenError;
}

std::string leagueBbsName(int number) {
  if (number == ownNumber) return od::od_control.systemName;
  for (const LeagueNode& node : leagueInfo.nodes)
    if (node.number == number) return node.name;
  return "BBS " + std::to_string(number) + " (Unknown)";
}

}  // namespace league
