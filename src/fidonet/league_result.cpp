// The texts of the league results.
#include "fidonet/league_result.h"

#include "doorkit/od.h"

namespace fidonet {

// Uses the result code as an index into one table that holds the screen text and the log line side
// by side. The rows must therefore stand in the order of the codes' values, and a new code needs
// its row at the end.
void showLeagueResult(LeagueResult result) {
  struct Text {
    const char* screen;
    const char* log;
  };
  // Row 1 belongs to no named code; its two nulls print nothing and keep kGeneralFailure, 2, on
  // the third row.
  static const Text texts[] = {
      {"`bright cyan`Finished\r\n", nullptr},
      {nullptr, nullptr},
      {"`Bright red`IBBS ERROR: General Failure\n\r", "IBBS ERROR: General Failure"},
      {"`Bright red`IBBS ERROR: Bad Parameter\n\r", "IBBS ERROR: Bad Parameter"},
      {"`Bright red`IBBS ERROR: Not enough memory\n\r", "IBBS ERROR: Not enough memory"},
      {"`Bright red`IBBS ERROR: Missing NetMail Directory\n\r", "IBBS ERROR: Missing NetMail Directory"},
      {"`Bright red`IBBS ERROR: File Open Error\n\r", "IBBS ERROR: File Open Error\n\r"},
      {"`Bright red`IBBS ERROR: Missing BSO Outbound Directory\n\r", "IBBS ERROR: Missing BSO Outbound Directory"},
      {"`Bright red`IBBS ERROR: Packet path longer than the 71 characters a netmail subject holds "
       "(move the door directory, or set BSOOutbound)\n\r",
       "IBBS ERROR: Packet path longer than the 71 characters a netmail subject holds"},
  };
  if (result < 0 || result >= static_cast<int>(sizeof texts / sizeof texts[0])) return;
  const Text& text = texts[result];
  // Passed through "%s" so that no character of the text is taken as a format.
  if (text.screen) od::_od_printf("%s", text.screen);
  if (text.log) od::od_log_write(text.log);
}

}  // namespace fidonet
