// Questions, notices and pauses. A caller with ANSI or RIP graphics gets the question in a
// framed window that the kit takes away again with the screen under it; a plain-text caller gets
// the two lines printed where the cursor is, and the screen is put back from the saved copy.
#include "screens/prompts.h"

#include <cstring>
#include <strings.h>

#include "doorkit/od.h"
#include "screens/screen_show.h"

namespace screens {
namespace {

unsigned char g_screenBuffer[od::kScreenBufferSize];

constexpr int kWindowLeft = 5;
constexpr int kWindowRight = 75;
constexpr int kMiddleTop = 10;
constexpr int kLowTop = 20;
constexpr int kBorderColour = 9;   // bright blue on black
constexpr int kTitleColour = 11;   // bright cyan on black
constexpr int kInsideColour = 0;
constexpr int kTextColumn = 7;
constexpr int kTextAttribute = 3;  // cyan on black

// AVATAR alone does not count: its callers get the plain question, like ASCII callers.
bool hasGraphics() { return od::od_control.ansi || od::od_control.rip; }

bool acceptsAnyKey(const char* keys) { return strcasecmp(keys, "ANY") == 0; }

// Extended keys (cursor keys) and NUL are never in a key list; strchr alone would find NUL.
bool inKeyList(const char* keys, int key) {
  return key > 0 && key < 256 && std::strchr(keys, key) != nullptr;
}

}  // namespace

unsigned char* sharedScreenBuffer() { return g_screenBuffer; }

int readUpperKey() {
  int key;
  while ((key = od::od_get_key(false)) == 0) od::od_sleep(50);
  if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  return key;
}

int pressAnyKey() {
  od::od_repeat(' ', 25);
  od::_od_printf("`bright blue`< `bright cyan`Press any key to continue`bright blue` >");
  const int key = od::od_get_key(true);
  od::od_clear_keybuffer();
  return key;
}

// The texts arrive formatted already (callers fill in names and numbers first), so they are
// printed as arguments: a '%' in a name or a win ratio is shown, never read as a conversion.
int askChoice(const char* first, const char* second, const char* keys, std::int16_t lowPlacement) {
  const bool any = acceptsAnyKey(keys);
  if (hasGraphics()) {
    const int top = lowPlacement ? kLowTop : kMiddleTop;
    od::od_compose_begin();
    void* window = od::od_window_create(kWindowLeft, top, kWindowRight, top + 3, "Make your choice",
                                        kBorderColour, kTitleColour, kInsideColour, 0);
    od::od_set_cursor(top + 1, kTextColumn);
    od::od_set_attrib(kTextAttribute);
    od::_od_printf("%s", first);
    od::od_set_cursor(top + 2, kTextColumn);
    od::od_set_attrib(kTextAttribute);
    od::_od_printf("%s", second);
    od::od_compose_end();
    int key = readUpperKey();
    while (!any && !inKeyList(keys, key)) key = readUpperKey();
    od::od_window_remove(window);
    return key;
  }

  od::od_save_screen(g_screenBuffer);
  od::_od_printf("%s", first);
  od::_od_printf("%s", second);
  const int key = any ? od::od_get_key(true) : static_cast<unsigned char>(od::od_get_answer(keys));
  od::od_restore_screen(g_screenBuffer);
  return key;
}

void askLine(const char* question, char* answer, int maxLength) {
  answer[0] = '\0';
  if (hasGraphics()) {
    od::od_compose_begin();
    void* window = od::od_window_create(kWindowLeft, kMiddleTop, kWindowRight, kMiddleTop + 3, "Make your choice",
                                        kBorderColour, kTitleColour, kInsideColour, 0);
    od::od_set_attrib(kTextAttribute);
    od::od_set_cursor(kMiddleTop + 1, kTextColumn);
    od::_od_printf("%s", question);
    od::od_set_cursor(kMiddleTop + 2, kTextColumn);
    od::od_compose_end();
    od::od_input_text(answer, maxLength);
    od::od_clear_keybuffer();
    od::od_window_remove(window);
    return;
  }
  od::od_save_screen(g_screenBuffer);
  od::_od_printf("%s\n\r", question);
  od::od_input_text(answer, maxLength);
  od::od_clear_keybuffer();
  od::od_restore_screen(g_screenBuffer);
}

void showKeysScreen() {
  od::od_clr_scr();
  if (od::od_control.rip) {
    showScreen("ZAB_KEYS");
    od::_od_printf("``\n\r\n\r");
  }
}

}  // namespace screens
