// The editor's items and the rules of a typed answer.
#include "door/config_editor_items.h"

#include <cstdlib>

#include "common/config_text.h"
#include "common/settings.h"

namespace door {
namespace {

ConfigItem textItem(char letter, const char* label, std::string ConfigValues::*field, const char* prompt, int length) {
  ConfigItem item{letter, label, ItemKind::Text};
  item.text = field;
  item.prompt = prompt;
  item.inputLength = length;
  return item;
}

ConfigItem directoryItem(char letter, const char* label, std::string ConfigValues::*field, const char* prompt,
                         int inputLength, int storedLength) {
  ConfigItem item{letter, label, ItemKind::Directory};
  item.text = field;
  item.prompt = prompt;
  item.inputLength = inputLength;
  item.storedLength = storedLength;
  return item;
}

ConfigItem numberItem(char letter, const char* label, std::string ConfigValues::*field, const char* prompt,
                      int length, int lowest, int highest) {
  ConfigItem item{letter, label, ItemKind::Number};
  item.text = field;
  item.prompt = prompt;
  item.inputLength = length;
  item.lowest = lowest;
  item.highest = highest;
  return item;
}

ConfigItem toggleItem(char letter, const char* label, bool ConfigValues::*flag) {
  ConfigItem item{letter, label, ItemKind::Toggle};
  item.flag = flag;
  return item;
}

constexpr int kDirectoryInput = static_cast<int>(kDirectoryChars);

std::string trimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool endsInSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

TypedAnswer refused(std::string why) { return {false, "", std::move(why)}; }

// binkd's outbound folder, for a mailer without a tosser; none (the default) sends netmail.
ConfigItem bsoItem() {
  ConfigItem item = directoryItem(
      'D', "BSO Outbound (binkd alone): ", &ConfigValues::bsoOutbound,
      "`bright cyan`Enter binkd's outbound directory (blanks alone: none, send netmail): `bright white`",
      kDirectoryInput, kDirectoryInput);
  item.mayBeEmpty = true;
  return item;
}

// The caller's terminal's encoding, as the kit reads the Encoding keyword; Auto asks the terminal.
ConfigItem encodingItem() {
  ConfigItem item{'C', "Caller Encoding: ", ItemKind::Choice};
  item.text = &ConfigValues::encoding;
  item.choices = {"Auto", "CP437", "UTF8"};
  return item;
}

}  // namespace

const std::vector<ConfigItem>& mainMenuItems() {
  using V = ConfigValues;
  // The door keeps an address of up to 23 characters (zone:net/node.point with five digits in
  // each part), so that is what may be typed. The drop-file directory is the kit's and has no
  // limit of the door's; 128 characters and the '/' fit the kit's longest line.
  static const std::vector<ConfigItem> items = {
      textItem('A', "SysOp Name: ", &V::sysopName, "`bright cyan`Enter the SysOp Name: `bright white`", 80),
      textItem('B', "BBS Name: ", &V::bbsName, "`bright cyan`Enter the BBS Name: `bright white`", 80),
      encodingItem(),
      directoryItem('D', "Dropfile Directory: ", &V::dropFileDir,
                    "`bright cyan`Enter the Directory to your drop files: `bright white`", 128, 129),
      toggleItem('E', "Use Logging: ", &V::useLogging),
      numberItem('F', "Total Nodes: ", &V::totalNodes, "`bright cyan`Enter the Total Number of Nodes: `bright white`",
                 4, 1, 9999),
      numberItem('G', "Maximum Games per Day: ", &V::maxGames,
                 "`bright cyan`Enter the Maximum number of games a user can play per day: `bright white`", 4, 0, 9999),
      numberItem('H', "Tournament Length: ", &V::tournamentLength,
                 "`bright cyan`Enter the length of the Tournament in days (0 disables reset): `bright white`", 5, 0,
                 32767),
      textItem('I', "Inter-BBS League ID: ", &V::leagueId, "`bright cyan`Enter the Inter-BBS League ID: `bright white`",
               static_cast<int>(kLeagueIdChars)),
      textItem('J', "NetMail Address: ", &V::netmailAddress,
               "`bright cyan`Enter your BBS Fidonet Address: `bright white`", static_cast<int>(kAddressChars)),
      directoryItem('K', "Inbound File Directory: ", &V::inboundDir,
                    "`bright cyan`Enter the path to your inbound file directory: `bright white`", kDirectoryInput,
                    kDirectoryInput),
      directoryItem('L', "NetMail Directory (*.MSG): ", &V::netmailDir,
                    "`bright cyan`Enter the path to your netmail directory: `bright white`", kDirectoryInput,
                    kDirectoryInput),
  };
  return items;
}

const std::vector<ConfigItem>& netmailMenuItems() {
  static const std::vector<ConfigItem> items = {
      toggleItem('A', "Crash Mail ALL Messages: ", &ConfigValues::crash),
      toggleItem('B', "Hold ALL Messages: ", &ConfigValues::hold),
      toggleItem('C', "Erase Messages After Sending: ", &ConfigValues::eraseOnSend),
      bsoItem(),
  };
  return items;
}

TypedAnswer acceptTypedAnswer(const ConfigItem& item, const std::string& typed, const std::string& old) {
  if (typed.empty()) return {true, old, ""};
  std::string value = trimmed(typed);
  switch (item.kind) {
    case ItemKind::Text:
      return {true, value, ""};
    case ItemKind::Directory:
      if (value.empty() && item.mayBeEmpty) return {true, "", ""};
      if (value.empty()) return refused("Type a directory, or press Enter alone to keep the old one.");
      if (endsInSeparator(value)) return {true, value, ""};
      if (static_cast<int>(value.size()) >= item.storedLength)
        return refused("No room for the closing " + std::string(1, kDirectorySeparator) + ": use at most " +
                       std::to_string(item.storedLength - 1) + " characters before it.");
      return {true, value + kDirectorySeparator, ""};
    case ItemKind::Number: {
      // The line input lets only digits through, and few enough of them for a long.
      long number = std::strtol(value.c_str(), nullptr, 10);
      if (number < item.lowest || number > item.highest)
        return refused("Enter a number from " + std::to_string(item.lowest) + " to " + std::to_string(item.highest) +
                       ".");
      return {true, std::to_string(number), ""};
    }
    case ItemKind::Toggle:
    case ItemKind::Choice:
      break;
  }
  return refused("This item is switched, not typed.");
}

std::string nextChoice(const ConfigItem& item, const std::string& current) {
  if (item.choices.empty()) return current;
  for (std::size_t i = 0; i < item.choices.size(); ++i)
    if (config::equalsNoCase(item.choices[i], current)) return item.choices[(i + 1) % item.choices.size()];
  return item.choices.front();
}

}  // namespace door
