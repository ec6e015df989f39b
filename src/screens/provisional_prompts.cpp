// PROVISIONAL: plain prompts until the real ones land; the prompts work deletes this file.
#include <cctype>
#include <cstring>
#include <strings.h>

#include "doorkit/od.h"
#include "doorkit/terminal.h"
#include "screens/prompts.h"

namespace screens {
namespace {
unsigned char g_buffer[od::kScreenBufferSize];
}

unsigned char* sharedScreenBuffer() { return g_buffer; }

int readUpperKey() {
  int key;
  while ((key = od::od_get_key(false)) == 0) od::od_sleep(50);
  return std::toupper(key);
}

int askChoice(const char* first, const char* second, const char* keys, std::int16_t) {
  od::_od_printf("%s", first);
  od::_od_printf("%s", second);
  if (strcasecmp(keys, "ANY") == 0) return readUpperKey();
  for (;;) {
    int key = readUpperKey();
    if (std::strchr(keys, key)) return key;
  }
}

int pressAnyKey() {
  od::od_repeat(' ', 25);
  od::_od_printf("`bright blue`< `bright cyan`Press any key to continue`bright blue` >");
  return od::od_get_key(true);
}

void showKeysScreen() { od::od_clr_scr(); }
}  // namespace screens
