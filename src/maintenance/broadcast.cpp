// The sysop's broadcast: the attach question, the subject, the full-screen editor in its box,
// then one netmail per member.
#include "maintenance/broadcast.h"

#include <cstring>
#include <string>

#include "common/league_config.h"
#include "doorkit/od.h"
#include "fidonet/message_numbering.h"
#include "fidonet/netmail.h"
#include "messages/editor_menu.h"
#include "messages/message_body.h"
#include "platform/paths.h"
#include "screens/prompts.h"

namespace maintenance {
namespace {

constexpr int kSubjectInput = 70;
// An answer of nothing but this many blanks or fewer is no answer.
constexpr std::size_t kBlankPath = 9;
constexpr std::size_t kBlankSubject = 13;

bool blankUpTo(const std::string& text, std::size_t most) {
  return text.size() <= most && text.find_first_not_of(' ') == std::string::npos;
}

std::string readAnswer() {
  char answer[kSubjectInput + 1] = {};
  od::od_input_text(answer, kSubjectInput);
  return answer;
}

// The file the sysop named must be a file: a name that is none (a directory, or no entry at
// all) is reported as not existing, after which a key ends the operation. The answer holds no
// control bytes: the input takes text only.
bool attachableFile(const std::string& path) {
  if (platform::fileExists(path) && !platform::directoryExists(path)) return true;
  od::_od_printf("\n\r%s does not exist!\n\r", path.c_str());
  screens::pressAnyKey();
  return false;
}

// The attachment or the subject into leagueInfo; false when the operation ends here.
bool askSubject() {
  league::leagueInfo.subject.clear();
  league::leagueInfo.fileAttach = 0;
  league::leagueInfo.killFileSent = 0;
  od::_od_printf("`cyan`Do you wish to attach a file (`bright cyan`y`cyan`/`bright cyan`N`cyan`)?\n\r");
  if (od::od_get_answer("YN\n\r") == 'Y') {
    league::leagueInfo.fileAttach = 1;  // the mailer leaves the sysop's file where it is
    od::_od_printf("\n\r`cyan`Enter FULL path to File: `bright cyan`");
    const std::string path = readAnswer();
    if (blankUpTo(path, kBlankPath)) return false;
    if (!attachableFile(path)) return false;
    league::leagueInfo.subject = path;
  } else {
    od::_od_printf("\n\r`cyan`Enter Subject: `bright cyan`");
    league::leagueInfo.subject = readAnswer();
  }
  if (blankUpTo(league::leagueInfo.subject, kBlankSubject)) {
    od::_od_printf("\n\r`bright red`Aborted!\n\r\n\r");
    return false;
  }
  return true;
}

// The text in the full-screen editor; false when it came back empty.
bool editText() {
  messages::clearMessageBody();
  od::_od_printf("\n\r\n\r`bright cyan`Use [CTRL]-[Z] or [ESC] for pop-up menu (Save, or Abort)`cyan`\n\r");
  od::_od_printf("`bright cyan`");
  od::od_draw_box(4, 9, 76, 23);
  od::_od_printf("`cyan`");
  od::od_multiline_edit(messages::messageBody(), messages::kMessageBodySize, od::EditArea{5, 10, 75, 22}, 1,
                        messages::editorMenuHook);
  messages::messageBody()[messages::kMessageBodySize - 1] = '\0';
  return !messages::messageBodyText().empty();
}

}  // namespace

void sendSysopMessage() {
  screens::showKeysScreen();
  if (!askSubject()) return;
  if (!editText()) {
    od::_od_printf("\n\r\n\r`bright red`Aborted!\n\r\n\r");
    screens::pressAnyKey();
    return;
  }
  screens::showKeysScreen();
  od::_od_printf("`cyan`Sending the message to ALL league members\n\r");
  od::od_log_write("Sending Message to all League Members");
  league::leagueInfo.fromName = "Sysop";
  league::leagueInfo.toName = "Sysop";
  const std::string_view text = messages::messageBodyText();
  const fidonet::MessageNumbering numbering;  // one read of the netmail directory for all the members
  fidonet::showLeagueResult(fidonet::sendToAllNodes(&league::leagueInfo, text.data(), text.size(), league::ownNumber));
  screens::pressAnyKey();
}

}  // namespace maintenance
