// The web page of the top-15 tables.
#include "scores/bulletin_page.h"

#include <cstring>

#include "common/identity.h"
#include "common/league_config.h"
#include "doorkit/terminal/cp437.h"
#include "screens/displayable.h"

namespace scores {
namespace {

constexpr std::size_t kRows = 15;

constexpr const char* kStyle =
    "body{font-family:system-ui,sans-serif;margin:0 auto;max-width:44em;padding:0.5em;"
    "background:#000;color:#5ff}"
    "h1{font-size:1.3em;color:#fff}h2{font-size:1.1em;color:#5ff;margin-top:1.5em}"
    "div{overflow-x:auto}table{border-collapse:collapse;width:100%}"
    "th,td{padding:0.25em 0.5em;text-align:left;border-bottom:1px solid #0aa;white-space:nowrap}"
    "th{color:#fff}td.n{text-align:right}";

std::string cell(const std::string& text, bool number = false) {
  return std::string(number ? "<td class=\"n\">" : "<td>") + text + "</td>";
}

}  // namespace

std::string htmlText(const std::string& cp437) {
  std::string out;
  for (char c : screens::displayable(cp437)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += od::kit::cp437GlyphUtf8(static_cast<unsigned char>(c));
    }
  }
  return out;
}

std::string formatBulletinPage(const std::vector<PlayerListEntry>& players, const std::vector<BbsTotal>& bbss, int day) {
  const std::string title = htmlText(identity::kProgramName);
  std::string page = "<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
                     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n<title>" +
                     title + " - Top 15</title>\r\n<style>" + kStyle + "</style>\r\n</head>\r\n<body>\r\n";
  page += "<h1>" + title + ": the current tournament</h1>\r\n<p>Standings on day " + std::to_string(day) + ".</p>\r\n";

  page += "<h2>Top 15 Players</h2>\r\n<div><table>\r\n"
          "<tr><th>Rank</th><th>Player's Handle</th><th>Wealth</th><th>BBS Name</th></tr>\r\n";
  for (std::size_t i = 0; i < players.size() && i < kRows; ++i) {
    const PlayerListEntry& p = players[i];
    page += "<tr>" + cell(std::to_string(i + 1), true) + cell(htmlText(std::string(p.handle, strnlen(p.handle, sizeof p.handle)))) +
            cell("$" + std::to_string(p.wealth), true) + cell(htmlText(league::leagueBbsName(p.homeBbs))) + "</tr>\r\n";
  }
  page += "</table></div>\r\n";

  page += "<h2>Top 15 BBSs</h2>\r\n<div><table>\r\n"
          "<tr><th>Rank</th><th>BBS Name</th><th>Total Players</th><th>Average Wealth</th></tr>\r\n";
  for (std::size_t i = 0; i < bbss.size() && i < kRows; ++i) {
    const BbsTotal& b = bbss[i];
    page += "<tr>" + cell(std::to_string(i + 1), true) + cell(htmlText(league::leagueBbsName(b.bbsNumber))) +
            cell(std::to_string(b.playerCount), true) + cell("$" + std::to_string(b.value), true) + "</tr>\r\n";
  }
  page += "</table></div>\r\n</body>\r\n</html>\r\n";
  return page;
}

}  // namespace scores
