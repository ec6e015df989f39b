// The editor's menus and questions on the local console.
//
// Values are put on the screen as plain text, never through the colour-code formatting, so a
// backquote in a name shows as itself.
#include "door/config_editor_screens.h"

#include <cstring>
#include <vector>

#include "common/identity.h"
#include "door/config_editor_items.h"
#include "doorkit/od.h"
#include "league/packet_keys.h"

namespace door {
namespace {

// The input box under the menu, and where its lines start.
constexpr int kBoxLeft = 5, kBoxTop = 12, kBoxRight = 75, kBoxBottom = 16;
constexpr int kTextColumn = 7;
constexpr int kNoticeRow = 13, kPromptRow = 14, kAnswerRow = 15;
// The public key's two lines, under the input box.
constexpr int kKeyRow = 18;
// Directories are long: the menu shows their first characters only.
constexpr std::size_t kShownDirectoryChars = 40;

bool hasGraphics() { return od::od_control.ansi || od::od_control.avatar || od::od_control.rip; }

// The header lines stand 20 columns in, or less where a line would otherwise run past the
// screen's edge and wrap.
int headerIndent(std::size_t length) {
  constexpr std::size_t kIndent = 20, kWidth = 79;
  return static_cast<int>(length + kIndent <= kWidth ? kIndent : length < kWidth ? kWidth - length : 0);
}

void printHeader(const char* nameColour, const char* wordColour) {
  const std::string title = std::string(identity::kProgramName) + " Configuration";
  od::od_clr_scr();
  od::_od_printf("%s%*s%s %sConfiguration\n\r", nameColour, headerIndent(title.size()), "", identity::kProgramName,
                 wordColour);
  od::_od_printf("`dark cyan`%*s%s\n\r", headerIndent(std::strlen(identity::kNotice)), "", identity::kNotice);
  od::_od_printf("`dark red`");
  const bool lineCharacters = od::od_control.ansi || od::od_control.avatar;
  od::od_repeat(lineCharacters ? static_cast<char>(0xC4) : '-', 79);
  od::_od_printf("\n\r`dark cyan`");
}

std::string shownValue(const ConfigItem& item, const ConfigValues& values) {
  if (item.kind == ItemKind::Toggle) return values.*item.flag ? "Yes" : "No";
  const std::string& value = values.*item.text;
  if (item.kind == ItemKind::Directory && value.empty() && item.mayBeEmpty) return "None (netmail)";
  if (item.kind == ItemKind::Directory) return value.substr(0, kShownDirectoryChars);
  return value;
}

void printItemLine(const ConfigItem& item, const ConfigValues& values, int labelWidth) {
  od::_od_printf("`dark cyan`  [`bright cyan`%c`dark cyan`] %-*s`bright cyan`", item.letter, labelWidth, item.label);
  od::od_disp_str(shownValue(item, values).c_str());
  od::od_disp_str("\n\r");
}

void printChoicePrompt() {
  od::_od_printf("`bright white`Press the key corresponding to the option of your choice: `dark cyan`");
}

const ConfigItem* findItem(const std::vector<ConfigItem>& items, char letter) {
  for (const ConfigItem& item : items)
    if (item.letter == letter) return &item;
  return nullptr;
}

std::string lettersOf(const std::vector<ConfigItem>& items, const char* more) {
  std::string letters;
  for (const ConfigItem& item : items) letters.push_back(item.letter);
  return letters + more;
}

// With graphics, a fresh box under the menu with the cursor on its prompt line; without, a new
// line. A notice, when given, stands in bright red above the prompt.
void openInputBox(const std::string& notice) {
  if (hasGraphics()) {
    od::od_draw_box(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom);
    if (!notice.empty()) {
      od::od_set_cursor(kNoticeRow, kTextColumn);
      od::_od_printf("`bright red`");
      od::od_disp_str(notice.c_str());
    }
    od::od_set_cursor(kPromptRow, kTextColumn);
    return;
  }
  od::od_disp_str("\n\r");
  if (!notice.empty()) {
    od::_od_printf("`bright red`");
    od::od_disp_str(notice.c_str());
    od::od_disp_str("\n\r");
  }
}

void moveToAnswerLine() {
  if (hasGraphics()) od::od_set_cursor(kAnswerRow, kTextColumn);
  else od::od_disp_str("\n\r");
}

// Asks for the item's value until the answer is one the item takes (Enter alone always is).
void askTypedValue(const ConfigItem& item, ConfigValues& values) {
  std::string refusal;
  for (;;) {
    openInputBox(refusal);
    od::_od_printf("%s", item.prompt);
    if (item.kind == ItemKind::Directory) moveToAnswerLine();
    std::vector<char> typed(static_cast<std::size_t>(item.inputLength) + 1, '\0');
    if (item.kind == ItemKind::Number) od::od_input_str(typed.data(), item.inputLength, '0', '9');
    // A folder is a name of the file system, in its own encoding: a letter past ASCII typed here
    // would become a code-page-437 byte and name another folder. Such a path is written into
    // ZAB_KS.CFG with an editor.
    else if (item.kind == ItemKind::Directory) od::od_input_str(typed.data(), item.inputLength, 32, 127);
    else od::od_input_text(typed.data(), item.inputLength);
    TypedAnswer answer = acceptTypedAnswer(item, typed.data(), values.*item.text);
    if (answer.accepted) {
      values.*item.text = answer.value;
      return;
    }
    refusal = answer.refusal;
  }
}

void changeItem(const ConfigItem& item, ConfigValues& values) {
  if (item.kind == ItemKind::Toggle) values.*item.flag = !(values.*item.flag);
  else if (item.kind == ItemKind::Choice) values.*item.text = nextChoice(item, values.*item.text);
  else askTypedValue(item, values);
}

// This BBS's public packet key, as the coordinator pastes it into INTERBBS.CFG: with graphics
// below the input box's place, else under the menu. The cursor is left where it was.
void printPublicKey(const std::string& keyLine, int promptRow) {
  if (keyLine.empty()) return;
  if (hasGraphics()) od::od_set_cursor(kKeyRow, 1);
  od::_od_printf("`dark cyan`  This BBS's league key, for the coordinator's INTERBBS.CFG:\n\r  `bright cyan`");
  od::od_disp_str(keyLine.c_str());
  od::od_disp_str("\n\r");
  if (hasGraphics()) od::od_set_cursor(promptRow, 1);
}

void netmailMenu(ConfigValues& values) {
  const std::vector<ConfigItem>& items = netmailMenuItems();
  const std::string letters = lettersOf(items, "Q");
  const std::string keyLine = league::ownPublicKeyLine();  // made now when the door has none
  for (;;) {
    printHeader("`bright cyan`", "`cyan`");
    for (const ConfigItem& item : items) printItemLine(item, values, 35);
    od::_od_printf("`dark cyan`  [`bright cyan`Q`dark cyan`] Quit Back to Main Configuration\n\r\n\r");
    // The header's three lines, the items, Q and an empty line come before the prompt.
    printPublicKey(keyLine, 4 + static_cast<int>(items.size()) + 2);
    printChoicePrompt();
    const char choice = od::od_get_answer(letters.c_str());
    const ConfigItem* item = findItem(items, choice);
    if (!item) return;  // Q, or a line that can bring no more keys
    changeItem(*item, values);
  }
}

// Shows why the file was not saved and waits for a key.
void showSaveFailure(const std::string& why) {
  openInputBox("Could not save " + od::od_control.configFile + ": " + why + ".");
  od::_od_printf("`bright red`The old file is unchanged.");
  moveToAnswerLine();
  od::_od_printf("`cyan`Press any key to return to the menu.");
  od::od_get_key(true);
}

}  // namespace

void editConfigValues(ConfigValues& values, const SaveConfigValues& save) {
  const std::vector<ConfigItem>& items = mainMenuItems();
  const std::string letters = lettersOf(items, "MQ");
  for (;;) {
    printHeader("`bright white`", "`dark cyan`");
    for (const ConfigItem& item : items) printItemLine(item, values, 30);
    od::_od_printf("`dark cyan`  [`bright cyan`M`dark cyan`] Advanced Inter-BBS Options\n\r");
    od::_od_printf("`dark cyan`  [`bright cyan`Q`dark cyan`] Quit Configuration\n\r");
    printChoicePrompt();
    const char choice = od::od_get_answer(letters.c_str());
    if (choice == '\0') return;  // the console can bring no more keys: nothing was confirmed

    if (choice == 'M') {
      netmailMenu(values);
    } else if (const ConfigItem* item = findItem(items, choice)) {
      changeItem(*item, values);
    } else {
      openInputBox("");
      od::_od_printf("`cyan`Save any changes (`bright cyan`Y`cyan`/`bright cyan`n`cyan`)? ");
      const char answer = od::od_get_answer("YN\r");
      if (answer == 'N' || answer == '\0') return;
      std::string failure = save(values);
      if (failure.empty()) return;
      showSaveFailure(failure);
    }
  }
}

}  // namespace door
