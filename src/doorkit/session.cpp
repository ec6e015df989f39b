// The kit's start and end: od_control, od_parse_cmd_line, od_init, od_exit, the test-session
// entry points, od_sleep and od_set_statusline.
//
// Start: the command line gives node, local mode, drop-file path, door directory and socket
// handle; od_init reads the configuration file (it may name the drop-file directory), then the
// drop file unless the run is local, then opens the terminal and clears the caller's screen.
// A start that fails (an -E value that names no encoding, no usable drop file, a -H handle that
// is no socket, on Windows a DOOR32.SYS one) says why on stderr and in the log and ends with
// error level 1 without the before-exit callback: nothing has started that the program would
// have to save or clean up. An Encoding keyword whose value names no encoding is said in the log
// and taken as Auto.
//
// End: od_exit runs the before-exit callback once, however often it is called (the callback may
// itself end in od_exit), clears the screen when asked, puts the terminal back and ends the
// process with the error level (-1 becomes 255). Hang-ups and time-outs come through here too.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "doorkit/terminal/backends.h"
#include "doorkit/terminal/cp437.h"
#include "doorkit/session/cmdline.h"
#include "doorkit/session/config_file.h"
#include "doorkit/session/dropfile.h"
#include "doorkit/session/encoding_name.h"
#include "doorkit/encoding_choice.h"
#include "doorkit/keys.h"
#include "doorkit/od.h"
#include "doorkit/screen/frame.h"
#include "doorkit/screen/screen_model.h"
#include "doorkit/session.h"
#include "doorkit/terminal/terminal.h"
#include "platform/channel.h"
#include "platform/clock.h"
#include "platform/hangup_signals.h"
#include "platform/locale.h"
#include "platform/paths.h"
#include "platform/file_contents.h"

namespace od {

ODControl od_control;

namespace kit {
namespace {

// Drop files are a few hundred bytes; anything past this is not read.
constexpr std::size_t kMaxDropFileBytes = 64 * 1024;

struct SessionState {
  bool exitThrows = false;
  bool exiting = false;
  int statusLine = 0;
};
SessionState g_session;

[[noreturn]] void finishRun(int errorLevel) {
  if (!carrierLost()) flushFrame();
  if (Terminal* terminal = currentTerminal()) terminal->restore();
  if (g_session.exitThrows) throw DoorExit{errorLevel};
  std::fflush(nullptr);
  std::exit(errorLevel & 0xFF);
}

[[noreturn]] void failStart(const std::string& why) {
  g_session.exiting = true;
  const std::string& name = od_control.progName.empty() ? std::string("door") : od_control.progName;
  std::fprintf(stderr, "%s: %s\n", name.c_str(), why.c_str());
  od_log_write(why.c_str());
  finishRun(1);
}

std::string describeSearch() {
  std::string where = od_control.dropPath;
  if (where.empty()) {
    if (!od_control.bbsDir.empty()) where = od_control.bbsDir + " or ";
    where += platform::doorDir().empty() ? std::string("the door directory") : platform::doorDir();
  }
  return where;
}

std::string baseNameOf(const std::string& path) {
  std::size_t slash = platform::lastSeparator(path);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads the drop file into od_control; returns the socket handle it names (-1: none).
int readDropFile() {
  int searchNode = od_control.node > 0 ? od_control.node : 1;
  DropLocation location = findDropFile(od_control.dropPath, od_control.bbsDir, platform::doorDir(), searchNode);
  if (location.path.empty()) failStart("no drop file (DOOR32.SYS, DOOR.SYS or DORINFOx.DEF) in " + describeSearch());
  std::string text;
  if (!platform::readFileStart(location.path, kMaxDropFileBytes, text)) failStart("cannot read the drop file " + location.path);
  DropResult result = parseDropFile(location.format, text);
  if (!result.ok) failStart("drop file " + location.path + ": " + result.error);

  // A Linux BBS writes names in UTF-8; the door keeps them in code page 437, as it does what
  // callers type.
  const DropInfo& info = result.info;
  od_control.userName = utf8TextToCp437(info.userName);
  od_control.userRealName = utf8TextToCp437(info.realName);
  if (!info.bbsName.empty()) od_control.systemName = utf8TextToCp437(info.bbsName);
  if (!info.sysopName.empty()) od_control.sysopName = utf8TextToCp437(info.sysopName);
  od_control.ansi = info.ansi;
  od_control.avatar = info.avatar;
  od_control.rip = info.rip;
  od_control.timeLeftMinutes = info.timeLeftMinutes;
  if (od_control.node <= 0) {
    od_control.node = location.format == DropFormat::DorInfo ? nodeFromDorinfoName(baseNameOf(location.path)) : info.node;
  }
  return info.comm == CommType::Socket ? info.socketHandle : -1;
}

std::unique_ptr<Terminal> openCallerTerminal(int dropSocket) {
  if (od_control.socketHandle >= 0) return backend_socket(od_control.socketHandle);
  if (dropSocket > 0 && isSocket(dropSocket)) return backend_socket(dropSocket);
  // DOOR32.SYS type 0 (local), type 2 with handle -1, or (POSIX) a handle that is no socket:
  // the BBS hands the caller over on stdio.
  return backend_stdio();
}

}  // namespace

void startSession(std::unique_ptr<Terminal> terminal) {
  setTerminal(std::move(terminal));
  g_session.exiting = false;
  startInput();
}

void resetSession() {
  // A frame drawn and not yet sent still reaches the caller.
  if (currentTerminal() && !carrierLost()) flushFrame();
  od_control = ODControl{};
  setTerminal(nullptr);
  platform::restoreHangUpSignals();
  forgetFrame();
  screen() = ScreenModel{};
  forgetWindows();
  resetInput();
  g_session.exiting = false;
  g_session.statusLine = 0;
}

void setExitThrows(bool throws) { g_session.exitThrows = throws; }

namespace {
int g_exitDeferrals = 0;
}  // namespace

ExitDeferral::ExitDeferral() { ++g_exitDeferrals; }
ExitDeferral::~ExitDeferral() { --g_exitDeferrals; }

void exitIfCarrierLost() {
  if (carrierLost() && !g_session.exiting && g_exitDeferrals == 0) od_exit(0, false);
}

bool exiting() { return g_session.exiting; }
int statusLineSetting() { return g_session.statusLine; }

}  // namespace kit

void od_parse_cmd_line(const std::vector<std::string>& args) {
  kit::CommandLine line = kit::parseCommandLine(args);
  if (line.showHelp) {
    if (!od_control.progName.empty()) std::printf("%s\n\n", od_control.progName.c_str());
    std::fputs(kit::commandLineHelp().c_str(), stdout);
    kit::g_session.exiting = true;
    kit::finishRun(0);
  }
  if (line.node > 0) od_control.node = line.node;
  if (line.local) od_control.localMode = od_control.forceLocal = true;
  if (!line.dropPath.empty()) od_control.dropPath = line.dropPath;
  if (!line.doorDir.empty()) od_control.doorDir = line.doorDir;
  if (line.socketHandle >= 0) od_control.socketHandle = line.socketHandle;
  if (line.encoding != Encoding::Auto) od_control.encodingOption = line.encoding;
  if (!line.badEncoding.empty()) od_control.badEncodingOption = line.badEncoding;
}

void od_init() {
  kit::g_session.exiting = false;
  // An encoding option mistyped is refused as a bad -H is: the sysop would not find out otherwise.
  if (!od_control.badEncodingOption.empty())
    kit::failStart("-E \"" + od_control.badEncodingOption + "\" names no encoding (" + kit::kEncodingNames + ")");
  // A name a UTF-8 editor wrote with letters past ASCII is taken in code page 437, like every
  // text of the door; paths stay as the file system spells them.
  if (!od_control.configFile.empty()) {
    std::vector<std::string> notes;
    kit::applyConfigFile(platform::doorPath(od_control.configFile), od_control, notes, kit::utf8TextToCp437);
    for (const std::string& note : notes) od_log_write((od_control.configFile + ": " + note).c_str());
  }
  if (od_control.localMode) od_control.forceLocal = true;

  int dropSocket = -1;
  if (od_control.forceLocal) {
    // The sysop's own terminal.
    od_control.ansi = true;
    od_control.avatar = od_control.rip = false;
  } else {
    dropSocket = kit::readDropFile();
  }
  if (od_control.node <= 0) od_control.node = 1;
  if (!od_control.forceLocal && od_control.socketHandle >= 0 && !kit::isSocket(od_control.socketHandle))
    kit::failStart("handle " + std::to_string(od_control.socketHandle) + " given with -H is not a socket");
  // Where a non-socket handle in the drop file cannot mean stdio (Windows), it is refused as
  // well: swapped for stdio, the caller would see nothing and the log would say nothing.
  if (!platform::kNonSocketDropHandleMeansStdio && !od_control.forceLocal && od_control.socketHandle < 0 &&
      dropSocket > 0 && !kit::isSocket(dropSocket))
    kit::failStart("handle " + std::to_string(dropSocket) + " named in the drop file is not a socket");

  // A console the kit opens itself shows what its locale says; one a test installed is taken
  // as a code-page-437 console.
  bool consoleUtf8 = false;
  if (!kit::currentTerminal()) {
    std::unique_ptr<kit::Terminal> terminal =
        od_control.forceLocal ? kit::backend_local() : kit::openCallerTerminal(dropSocket);
    consoleUtf8 = od_control.forceLocal && platform::localeIsUtf8();
    platform::installHangUpSignals(kit::noteCarrierLost);
    kit::setTerminal(std::move(terminal));
  }
  kit::startInput();

  kit::EncodingSources sources;
  sources.option = od_control.encodingOption;
  sources.setting = od_control.encodingSetting;
  sources.localConsole = od_control.forceLocal;
  sources.consoleUtf8 = consoleUtf8;
  sources.ansi = od_control.ansi || od_control.avatar || od_control.rip;
  std::string typed;
  const kit::EncodingChoice choice = kit::chooseEncoding(sources, *kit::currentTerminal(), typed);
  od_control.utf8 = choice.utf8;
  od_control.narrowStandIns = choice.narrowStandIns;
  od_control.encodingNote = choice.note;
  kit::typedMeanwhile(typed);

  // What the caller's terminal shows at the start (the BBS's last screen) is not known: a first
  // frame's clear must go out whole, not as the difference from a blank screen.
  od_forget_screen();
  // Each reply to the caller goes out as one frame.
  kit::setFrames(true);
  od_clr_scr();
  // The sysop's console without ANSI processing: drawn by the door, or the screens' and the
  // editor's plain forms, and a word on the console and in the log about it.
  if (od_control.forceLocal) {
    if (!kit::currentTerminal()->showsAnsi()) od_control.ansi = false;
    const std::string notice = kit::currentTerminal()->fallbackNotice();
    if (!notice.empty()) {
      od_log_write(notice.c_str());
      od_disp_str(notice.c_str());
      od_disp_str("\r\n");
    }
  }
}

void od_exit(int errorLevel, bool /*hangUp*/) {
  if (!kit::g_session.exiting) {
    kit::g_session.exiting = true;
    if (od_control.beforeExit) od_control.beforeExit();
  }
  if (od_control.clearOnExit && !kit::carrierLost() && kit::currentTerminal()) od_clr_scr();
  kit::finishRun(errorLevel);
}

void od_sleep(int milliseconds) {
  // What was drawn is to be seen during the pause.
  kit::flushFrame();
  kit::exitIfCarrierLost();
  if (milliseconds > 0) platform::clock().sleepMs(milliseconds);
}

void od_set_statusline(int setting) { kit::g_session.statusLine = setting; }

}  // namespace od
