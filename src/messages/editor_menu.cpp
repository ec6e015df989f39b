// The editor's menu and the colour help. The help shows colour names in back-quotes as text,
// so around those lines the kit's colour-code character is switched to '~' and back.
#include "messages/editor_menu.h"

#include <cctype>

#include "doorkit/od.h"
#include "messages/message_body.h"
#include "screens/prompts.h"

namespace messages {
namespace {

unsigned char g_helpScreen[od::kScreenBufferSize];

// The menu needs cursor positioning, which AVATAR has too.
bool positionable() { return od::od_control.ansi || od::od_control.avatar || od::od_control.rip; }

// The kit's colour-code character while the text is printed: '~' shows back-quotes as text.
class CodeCharacter {
 public:
  explicit CodeCharacter(char code) : saved_(od::od_control.colourChar) { od::od_control.colourChar = code; }
  ~CodeCharacter() { od::od_control.colourChar = saved_; }
  CodeCharacter(const CodeCharacter&) = delete;
  CodeCharacter& operator=(const CodeCharacter&) = delete;

 private:
  char saved_;
};

constexpr char kTilde = '~';
constexpr char kBackQuote = '`';

// The lines the help has in its window and as plain text alike, with their window positions.
struct HelpLine {
  int row, column;
  char code;
  const char* text;
};

constexpr HelpLine kIntroduction[] = {
    {3, 5, kTilde,
     "   ~Bright Green~If you want to use ~Red~C~Blue~O~Bright White~L~Yellow~O~Cyan~R~MAGENTA~S~Bright Green~ in "
     "your messages, just enclose the "},
    {4, 5, kTilde, " ~bright green~following color names in back-quotes (e.g. `red`) within your message."},
    {5, 5, kTilde, "  ~bright green~To use the background colors or modifiers, use the following format"},
    {6, 5, kTilde, "          ~Bright green~`[Modifier] [Foreground] on [Modifier] [Background]`."},
};

constexpr const char* kForegroundRows[] = {
    "`bright Black`%-10s`Blue`%-10s`Green`%-10s``",
    "`Cyan`%-10s`red`%-10s`Magenta`%-10s``",
    "`brown`%-10s`white`%-10s`yellow`%-10s``",
};
constexpr const char* kBackgroundRows[] = {
    "`white on black`%-10s`white on blue`%-10s`white on green`%-10s``",
    "`white on Cyan`%-10s`white on red`%-10s`white on Magenta`%-10s``",
    "`white on brown`%-10s`black on white`%-10s``",
};
constexpr const char* kColourNames[3][3] = {
    {"  Black", "  Blue", "  Green"},
    {"  Cyan", "  Red", "  Magenta"},
    {"  Brown", "  White", "  Yellow"},
};
constexpr const char* kModifiers = "  `Bright green`Bright    `Dark green`Dark    `Green on Flashing`Flashing``";
constexpr const char* kExamples[] = {
    "~blue on grey~`Blue on grey`~~ ~bright red on blue~`Bright red on blue`~~",
    "  ~bright white on flashing red~`Bright white on flashing red`~~",
};

// The rows above are the program's own formats, each taking the three names of its row.
void printRow(const char* format, int row) {
  od::_od_printf(format, kColourNames[row][0], kColourNames[row][1], kColourNames[row][2]);
}

void printCoded(char code, const char* format, const char* argument = nullptr) {
  CodeCharacter use(code);
  if (argument) od::_od_printf(format, argument);
  else od::_od_printf("%s", format);
}

void helpInWindow() {
  od::od_clr_scr();
  od::od_compose_begin();
  void* window = od::od_window_create(3, 2, 77, 19, "Color Help Screen", 2, 10, 2, 0);
  for (const HelpLine& line : kIntroduction) {
    od::od_set_cursor(line.row, line.column);
    printCoded(line.code, line.text);
  }
  od::od_set_cursor(9, 12);
  printCoded(kBackQuote, "`bright green`%-25s", "Foreground Colors");
  od::od_set_cursor(9, 47);
  printCoded(kBackQuote, "`bright green`%-25s", "Background Colors");
  for (int row = 0; row < 3; ++row) {
    od::od_set_cursor(10 + row, 5);
    printRow(kForegroundRows[row], row);
    od::od_set_cursor(10 + row, 40);
    printRow(kBackgroundRows[row], row);
  }
  od::od_set_cursor(14, 12);
  printCoded(kBackQuote, "`bright green`Color Modifiers");
  od::od_set_cursor(15, 5);
  printCoded(kBackQuote, kModifiers);
  od::od_set_cursor(14, 49);
  printCoded(kTilde, "~bright green~%-20s", "Some Examples");
  od::od_set_cursor(15, 40);
  printCoded(kTilde, kExamples[0]);
  od::od_set_cursor(16, 40);
  printCoded(kTilde, kExamples[1]);
  od::od_set_cursor(18, 22);
  printCoded(kBackQuote, "`dark green`< `bright green`Press any key to continue`dark green` >");
  od::od_compose_end();
  od::od_get_key(true);
  od::od_window_remove(window);
}

void helpAsLines() {
  printCoded(kBackQuote,
             "`Bright Green`Color Help Screen\n\r `Dark Green`(Note: you may not be able to see colors, but others "
             "will)\n\r");
  for (const HelpLine& line : kIntroduction) {
    printCoded(line.code, line.text);
    od::_od_printf("\n\r");
  }
  printCoded(kBackQuote, "`bright green`%-25s", "Foreground Colors\n\r");
  for (int row = 0; row < 3; ++row) {
    printRow(kForegroundRows[row], row);
    od::_od_printf("\n\r");
  }
  printCoded(kBackQuote, "`bright green`%-25s", "Background Colors");
  for (int row = 0; row < 3; ++row) {
    printRow(kBackgroundRows[row], row);
    od::_od_printf("\n\r");
  }
  printCoded(kBackQuote, "`bright green`Color Modifiers");
  printCoded(kBackQuote, kModifiers);
  od::_od_printf("\n\r");
  printCoded(kTilde, "~bright green~%-20s", "Some Examples");
  for (const char* example : kExamples) {
    printCoded(kTilde, example);
    od::_od_printf("\n\r");
  }
  screens::pressAnyKey();
}

}  // namespace

int editorMenuHook() {
  char letter = 0;
  if (positionable()) {
    const int chosen = od::od_popup_menu("Editor Help (Use NumPad or Arrows)",
                                         " /^S Save Message | /^A Abort Message | /^C Color Help | /^? Display Help ",
                                         1, 1, 1, 1);
    if (chosen >= 1 && chosen <= 4) letter = "SAC?"[chosen - 1];
  }
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'S':
      return 1;
    case 'A':
      clearMessageBody();
      return 1;
    case 'C':
      showColourHelp();
      return 0;
    default:
      return 0;
  }
}

void showColourHelp() {
  od::od_save_screen(g_helpScreen);
  if (positionable()) helpInWindow();
  else helpAsLines();
  od::od_restore_screen(g_helpScreen);
}

}  // namespace messages
