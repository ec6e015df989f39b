// The byte channel to the caller: one small interface, one backend per way a BBS hands a caller
// to the door, and the one current terminal the kit writes to.
//
// Backends: stdio (a pseudo-terminal or pipe, raw mode when it is a tty), an inherited telnet
// socket (telnet commands stripped, byte 0xFF never sent), the local console (-L), and the
// in-memory VirtualTerminal that tests use.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace od::kit {

// readByte results besides a byte value 0..255.
constexpr int kReadTimeout = -1;
constexpr int kReadHangUp = -2;

class Terminal {
 public:
  virtual ~Terminal() = default;
  // One input byte, waiting at most timeoutMs (0: do not wait, negative: wait for ever).
  // Returns the byte, kReadTimeout, or kReadHangUp when the caller is gone.
  virtual int readByte(int timeoutMs) = 0;
  // Sends the bytes; false when the caller is gone.
  virtual bool write(std::string_view bytes) = 0;
  // Puts the terminal back as the kit found it.
  virtual void restore() {}
  // Drops input that has arrived but not been read yet (od_clear_keybuffer). Test terminals
  // keep their scripted keys: those stand for keys typed later.
  virtual void discardInput() {}
  // False for a console that cannot show ANSI sequences at all: the session then runs as one
  // without ANSI, in plain text.
  virtual bool showsAnsi() const { return true; }
  // What the sysop is told (on the console and in the log) when the console shows ANSI only in
  // a way of its own (Windows before 10), or not at all; empty otherwise.
  virtual std::string fallbackNotice() const { return ""; }
  // Input has arrived that has not been read: the caller typed ahead or pasted. The door then
  // goes on with its frame instead of sending it first.
  virtual bool inputPending() { return false; }
};

// The terminal of the run. The kit owns it; tests install a VirtualTerminal.
Terminal* currentTerminal();
void setTerminal(std::unique_ptr<Terminal> terminal);

// Sends bytes to the current terminal. A failed write is carrier loss: the kit notes it and the
// next kit call from the main flow ends the run through od_exit.
void sendBytes(std::string_view bytes);

// Set by a failed write, EOF, or SIGHUP/SIGTERM; checked by the kit at every call.
bool carrierLost();
void noteCarrierLost();

// In-memory terminal for tests: keys are queued by the test, everything sent is kept.
// When the queued keys run out, a waiting read reports a hang-up, so a scripted run always ends;
// a look without waiting finds no key (a polling loop then ends by the inactivity limit).
class VirtualTerminal : public Terminal {
 public:
  int readByte(int timeoutMs) override;
  bool write(std::string_view bytes) override;

  void pushKeys(std::string_view keys) { input_.insert(input_.end(), keys.begin(), keys.end()); }
  // Keys running out means a hang-up for a waiting read unless this is false; then it times out.
  void setHangUpWhenEmpty(bool hangUp) { hangUpWhenEmpty_ = hangUp; }
  // Called with each key just before the door receives it: what another node does while this
  // caller is typing.
  void setOnKey(std::function<void(char)> onKey) { onKey_ = std::move(onKey); }
  // The scripted keys count as arrived already, all at once (a paste), instead of each typed
  // after the door's reply to the one before.
  void setKeysArrived(bool arrived) { keysArrived_ = arrived; }
  bool inputPending() override { return keysArrived_ && !input_.empty(); }
  const std::string& output() const { return output_; }
  void clearOutput() { output_.clear(); }
  bool inputEmpty() const { return input_.empty(); }

 private:
  std::deque<char> input_;
  std::string output_;
  bool hangUpWhenEmpty_ = true;
  bool keysArrived_ = false;
  std::function<void(char)> onKey_;
};

}  // namespace od::kit
