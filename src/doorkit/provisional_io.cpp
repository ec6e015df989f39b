// PROVISIONAL: a minimal stand-in for the kit's input, session and start/end side so that the
// other modules link and their tests run while the real backends are built. The input work
// replaces this file and deletes it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

#include "doorkit/od.h"
#include "doorkit/screen_model.h"
#include "doorkit/session.h"
#include "doorkit/terminal.h"
#include "platform/clock.h"
#include "platform/paths.h"

namespace od {

ODControl od_control;

namespace {
bool g_exitThrows = false;
bool g_exiting = false;

class StdioTerminal : public kit::Terminal {
 public:
  int readByte(int) override {
    unsigned char c;
    ssize_t n = ::read(0, &c, 1);
    return n == 1 ? c : kit::kReadHangUp;
  }
  bool write(std::string_view bytes) override {
    return ::write(1, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
};

int readKey(bool wait) {
  if (kit::carrierLost()) od_exit(0, false);
  kit::Terminal* t = kit::currentTerminal();
  if (!t) return 0;
  int b = t->readByte(wait ? -1 : 0);
  if (b == kit::kReadHangUp) {
    kit::noteCarrierLost();
    od_exit(0, false);
  }
  if (b == kit::kReadTimeout) return 0;
  if (b == '\n') return '\r';
  return b;
}
}  // namespace

namespace kit {
void startSession(std::unique_ptr<Terminal> terminal) {
  setTerminal(std::move(terminal));
  g_exiting = false;
}
void resetSession() {
  od_control = ODControl{};
  setTerminal(nullptr);
  screen() = ScreenModel{};
  g_exiting = false;
}
void setExitThrows(bool throws) { g_exitThrows = throws; }
}  // namespace kit

void od_parse_cmd_line(const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.size() < 2 || (a[0] != '-' && a[0] != '/')) continue;
    char o = static_cast<char>(std::toupper(static_cast<unsigned char>(a[1])));
    std::string value = a.size() > 2 ? a.substr(2) : (i + 1 < args.size() ? args[i + 1] : "");
    bool separate = a.size() == 2 && o != 'L';
    if (o == 'L') od_control.localMode = od_control.forceLocal = true;
    else if (o == 'N') od_control.node = std::atoi(value.c_str());
    else if (o == 'P') od_control.doorDir = value;
    else if (o == 'D') od_control.dropPath = value;
    else continue;
    if (separate) ++i;
  }
}

void od_init() {
  if (!kit::currentTerminal()) kit::setTerminal(std::make_unique<StdioTerminal>());
  od_control.ansi = true;
}

void od_exit(int errorLevel, bool /*hangUp*/) {
  if (!g_exiting) {
    g_exiting = true;
    if (od_control.beforeExit) od_control.beforeExit();
  }
  if (g_exitThrows) throw DoorExit{errorLevel};
  std::exit(errorLevel & 0xFF);
}

int od_get_key(bool wait) { return readKey(wait); }

char od_get_answer(const char* keys) {
  for (;;) {
    int k = readKey(true);
    for (const char* p = keys; *p; ++p)
      if (std::toupper(k) == std::toupper(static_cast<unsigned char>(*p))) return *p;
  }
}

void od_input_str(char* buffer, int maxLength, unsigned char lowest, unsigned char highest) {
  int len = 0;
  for (;;) {
    int k = readKey(true);
    if (k == '\r') break;
    if ((k == '\b' || k == 127) && len > 0) {
      --len;
      _od_printf("\b \b");
    } else if (k >= lowest && k <= highest && len < maxLength) {
      buffer[len++] = static_cast<char>(k);
      od_putch(static_cast<char>(k));
    }
  }
  buffer[len] = '\0';
}

void od_clear_keybuffer() {}

void od_log_write(const char* line) {
  if (od_control.logFile.empty()) return;
  std::FILE* f = std::fopen(platform::doorPath(od_control.logFile).c_str(), "ab");
  if (!f) return;
  std::tm t = platform::clock().localTime();
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "> %H:%M:%S %d-%b-%y ", &t);
  std::fprintf(f, "%s%s\r\n", stamp, line);
  std::fclose(f);
}

void od_sleep(int milliseconds) { platform::clock().sleepMs(milliseconds); }
void od_set_statusline(int) {}

}  // namespace od
