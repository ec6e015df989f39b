// Sends ENQ once and warns a caller whose terminal answers it.
#include "door/answerback.h"

#include "common/identity.h"
#include "doorkit/od.h"
#include "common/share_open.h"

namespace door {

void runAnswerbackTest() {
  // In a UTF-8 session byte 5 goes out as the club glyph, never as ENQ: there is nothing to find
  // out, and the caller would only see the glyph during the wait.
  if (od::od_control.utf8) return;
  od::od_clear_keybuffer();
  od::od_putch(5);
  common::pause(500);
  if (od::od_get_key(false) == 0) return;
  while (od::od_get_key(false) != 0) {
  }
  od::_od_printf("\r\n`Bright red flashing`*** ATTENTION ***`Bright white`\r\n");
  od::_od_printf("\r\n%s uses Ctrl-E (ENQ) for the 'club' card symbol.", identity::kProgramName);
  od::_od_printf("\r\nYour terminal responded to this control character with an answerback string.");
  od::_od_printf(
      "\r\nYou will need to disable all Ctrl-E (ENQ) answerback strings (Including \r\n"
      "Compuserve Quick B transfers) if you wish to toggle card symbols on.\r\n\r\n");
  od::od_get_key(true);
}

}  // namespace door
