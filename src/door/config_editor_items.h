// The lettered items of the configuration editor (the main menu and the Inter-BBS netmail
// sub-menu), and the rules a typed answer is held to. Pure code: no screen, no file.
//
// Rules of a typed answer (the line input already holds it to the item's length and characters:
// codes 32 to 127 for text, of which 127 is Backspace to it, digits for numbers; other keys are
// not taken):
// - Enter alone keeps the old value, so a slip of the finger never empties a setting.
// - Text loses its leading and trailing blanks (the door would drop them when it reads the file);
//   blanks alone make the value empty.
// - A directory gets a closing '/' unless it ends in one already ('\' counts too); blanks alone
//   are refused (for an item that may be empty, they empty it), and so is a path with no room
//   left for the '/' within the item's limit.
// - A number must lie in the item's range; it is stored without leading zeros.
// A choice is not typed: each press steps to the next of its values.
#pragma once

#include <string>
#include <vector>

#include "door/config_editor_values.h"

namespace door {

enum class ItemKind { Text, Directory, Number, Toggle, Choice };

struct ConfigItem {
  char letter;
  const char* label;                      // shown on the menu before the value
  ItemKind kind;
  std::string ConfigValues::*text = nullptr;  // Text, Directory, Number, Choice
  bool ConfigValues::*flag = nullptr;         // Toggle
  const char* prompt = "";                // the question, with its colour codes
  int inputLength = 0;                    // characters the sysop may type
  int storedLength = 0;                   // Directory: longest value with its closing '/'
  bool mayBeEmpty = false;                // Directory: blanks alone empty it (the setting is off)
  int lowest = 0, highest = 0;            // Number: the accepted range
  std::vector<std::string> choices = {};  // Choice: its values in the order a press steps through
};

// Items A to L, in menu order.
const std::vector<ConfigItem>& mainMenuItems();
// Items A to D of the netmail sub-menu.
const std::vector<ConfigItem>& netmailMenuItems();

// What becomes of a typed answer: accepted with the value to store, or refused with the reason
// to show (the old value then stays).
struct TypedAnswer {
  bool accepted = false;
  std::string value;
  std::string refusal;
};
TypedAnswer acceptTypedAnswer(const ConfigItem& item, const std::string& typed, const std::string& old);

// The value a press of a choice item gives: the one after the current value (case ignored),
// round to the first; a value that is none of them (written by hand) goes to the first too.
std::string nextChoice(const ConfigItem& item, const std::string& current);

}  // namespace door
