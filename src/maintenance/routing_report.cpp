// The routing-time bulletins.
#include "maintenance/routing_report.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/identity.h"
#include "common/league_config.h"
#include "common/share_open.h"
#include "doorkit/od.h"
#include "league/routing_record.h"
#include "platform/file_contents.h"
#include "platform/paths.h"

namespace maintenance {
namespace {

constexpr int kRuleWidth = 79;
constexpr char kLineCharacter = static_cast<char>(196);  // code page 437's horizontal line

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// A text field of a record another BBS made: up to its NUL, and no control byte, so that a
// packet cannot put escape sequences into a bulletin the callers are shown.
std::string recordText(const char* field, std::size_t width) {
  std::string text(field, strnlen(field, width));
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return text;
}

bool readRecord(const std::string& table, int number, RoutingRecord& record) {
  if (number < 0) return false;
  const std::size_t at = static_cast<std::size_t>(number) * kRoutingRecordSize;
  if (at + kRoutingRecordSize > table.size()) return false;
  record = league::decodeRoutingRecord(reinterpret_cast<const std::uint8_t*>(table.data()) + at);
  return true;
}

std::string toCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

void reportOpenError(const std::string& path) {
  od::_od_printf("`BRIGHT RED`ERROR OPENING %s\n\r", path.c_str());
  od::od_log_write("ERROR Opening: ROUTEINF.DAT file");
}

// The routing table created with its 257 empty records when missing, then read whole.
bool readRoutingTable(const std::string& path, std::string& table) {
  std::FILE* file = common::nfopen(path, common::Share::DenyAll);
  if (!file) return false;
  bool ok = true;
  if (std::fseek(file, 0, SEEK_END) == 0 && std::ftell(file) == 0) {
    const std::string empty(kRoutingRecordSize * kRoutingTableRecords, '0');
    ok = std::fwrite(empty.data(), 1, empty.size(), file) == empty.size();
  }
  std::rewind(file);
  table.clear();
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) table.append(chunk, got);
  if (std::fclose(file) != 0) ok = false;
  return ok;
}

}  // namespace

RoutingBulletins formatRoutingBulletins(const std::string& table) {
  RoutingBulletins out;
  std::string& ans = out.ansi;
  std::string& asc = out.plain;
  ans += formatted("\n\n                \033[0;1;37m*** \033[0;1;36mRouting Times for %s \033[0;1;37m***\n\n",
                   identity::kProgramName);
  asc += formatted("\n\n                *** Routing Times for %s ***\n\n", identity::kProgramName);
  ans += formatted("\n \033[0;1;37m%-3s %-25s %-23s     %s\n", " #", "BBS Name", "Route Time (Packet Date)", "Version");
  ans += "\033[0;36m";
  asc += formatted(" %-3s %-25s %-23s     %s\n", " #", "BBS Name", "Route Time (Packet Date)", "Version");
  ans += std::string(kRuleWidth, kLineCharacter) + "\n";
  asc += std::string(kRuleWidth, '-') + "\n";

  for (const LeagueNode& node : league::leagueInfo.nodes) {
    const int n = node.number;
    RoutingRecord record{};
    if (n == league::ownNumber) {
      const std::string name = league::leagueBbsName(n);
      ans += formatted("\033[1;37m%3d  \033[0;36m%-25.25s \033[0;37m%-25.25s   \033[0;1;36m%5.5s", n, name.c_str(),
                       "Created Report", identity::kDataVersion) + "\n";
      asc += formatted("%3d  %-25.25s %-25.25s   %5.5s", n, name.c_str(), "Created Report", identity::kDataVersion) +
             "\n";
    } else if (readRecord(table, n, record) && record.origin == n) {
      const std::string name = league::leagueBbsName(record.origin);
      const long seconds = record.routingSeconds;
      const long hours = seconds / 3600, minutes = (seconds % 3600) / 60;
      const std::string date = recordText(record.createdDate, sizeof record.createdDate);
      const std::string time = recordText(record.createdTime, sizeof record.createdTime);
      const std::string version = recordText(record.version, sizeof record.version);
      ans += formatted("\033[1;37m%3d  \033[0;36m%-25.25s \033[0;1;35m%2.2ld:%2.2ld \033[0;1;37m(%8.8s %8.8s)   "
                       "\033[0;1;36m%5.5s",
                       record.origin, name.c_str(), hours, minutes, date.c_str(), time.c_str(), version.c_str()) +
             "\n";
      asc += formatted("%3d  %-25.25s %2.2ld:%2.2ld (%8.8s %8.8s)   %5.5s", record.origin, name.c_str(), hours, minutes,
                       date.c_str(), time.c_str(), version.c_str()) +
             "\n";
    } else {
      const std::string name = league::leagueBbsName(n);
      ans += formatted("\033[1;37m%3d  \033[0;36m%-25.25s \033[0;37m%s\n", n, name.c_str(), "No data available");
      asc += formatted("%3d  %-25.25s %s\n", n, name.c_str(), "No data available");
    }
  }
  return out;
}

void writeRoutingBulletins() {
  const std::string tablePath = platform::doorPath("ROUTEINF.DAT");
  std::string table;
  if (!readRoutingTable(tablePath, table)) {
    reportOpenError(tablePath);
    return;
  }
  od::_od_printf("`Bright cyan`Creating Routing Bulletins.\n\r\n\r");
  const std::string ascPath = platform::doorPath("BBSTIMES.ASC");
  const std::string ansPath = platform::doorPath("BBSTIMES.ANS");
  od::_od_printf("`Cyan`Removing old files...\n\r");
  for (const std::string& path : {ansPath, ascPath})
    if (platform::fileExists(path)) platform::removeFile(path);

  od::_od_printf("`Cyan`Opening new bulletins ...\n\r");
  // Read again under its exclusive hold, as a packet taken in meanwhile may have written it.
  if (!readRoutingTable(tablePath, table)) {
    reportOpenError(tablePath);
    return;
  }
  od::_od_printf("`Cyan`Writing new bulletins ..");
  const RoutingBulletins bulletins = formatRoutingBulletins(table);
  for (std::size_t i = 0; i < league::leagueInfo.nodes.size(); ++i) od::_od_printf("`Cyan`.");
  od::_od_printf("`Cyan`\n\r");
  od::_od_printf("`Cyan`Closing all files...\n\r");
  // A bulletin that cannot be written is left out; the other one is still written.
  for (const auto& [path, text] : {std::pair{ansPath, bulletins.ansi}, std::pair{ascPath, bulletins.plain}}) {
    if (!platform::writeWholeFile(path, toCrLf(text))) {
      od::_od_printf("`BRIGHT RED`ERROR CREATING %s\n\r", path.c_str());
      const std::string line = "ERROR Creating: " + path;
      od::od_log_write(line.c_str());
    }
  }
  od::_od_printf("`Cyan`All finished creating score files\n\r");
}

}  // namespace maintenance
