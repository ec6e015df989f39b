// Netmail from the fuzzer's bytes: the names the mailer and other programs left in the netmail
// directory, the addresses of this BBS and of the addressee as INTERBBS.CFG gives them, the names,
// subject and text of one message, which is then sent. What must hold: the message gets the
// number after the largest one that begins a *.msg name (in any case), and at least 2, or the
// next free one after it; exactly one file is added and none of the others changes; the file is
// the header and the body the door builds, its texts cut to their fields, its addresses those the
// texts parse to.
#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "common/fido_address.h"
#include "fidonet/netmail.h"
#include "fidonet/netmail_message.h"
#include "fuzz_check.h"
#include "support/door_harness.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> filesIn(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    std::string bytes;
    if (e.is_regular_file()) {
      std::FILE* f = std::fopen(e.path().c_str(), "rb");
      if (f) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, got);
        std::fclose(f);
      }
    }
    files[e.path().filename().string()] = bytes;
  }
  return files;
}

bool endsMsgNoCase(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".msg";
}

// The number a name begins with, as a decimal text without leading zeros ("" for none).
std::string leadingNumber(const std::string& name) {
  std::size_t end = 0;
  while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end]))) ++end;
  std::size_t start = 0;
  while (start < end && name[start] == '0') ++start;
  return name.substr(start, end - start);
}

bool numberLess(const std::string& a, const std::string& b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

std::string cut(const std::string& text, std::size_t width) { return text.substr(0, std::min(text.size(), width)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static DoorHarness door;
  FuzzedDataProvider in(data, size);
  const std::string dir = door.path("NETMAIL");
  fs::remove_all(dir);
  fs::create_directory(dir);

  // What lies in the directory already: names of up to 30 characters, no separator or NUL.
  for (int n = in.ConsumeIntegralInRange(0, 6); n > 0; --n) {
    std::string name;
    for (char c : in.ConsumeRandomLengthString(30))
      if (c != '/' && c != '\0') name += c;
    if (name.empty() || name == "." || name == "..") continue;
    door.writeFile("NETMAIL/" + name, in.ConsumeRandomLengthString(8));
  }
  const std::map<std::string, std::string> before = filesIn(dir);

  LeagueInfo info;
  info.netmailDir = dir;
  info.leagueName = "ZAB_KS League 001";
  info.address = in.ConsumeRandomLengthString(30);
  info.fromName = in.ConsumeRandomLengthString(50);
  info.toName = in.ConsumeRandomLengthString(50);
  info.subject = in.ConsumeRandomLengthString(90);
  const std::uint8_t flags = in.ConsumeIntegral<std::uint8_t>();
  info.crash = flags & 1;
  info.hold = (flags >> 1) & 1;
  info.killSent = (flags >> 2) & 1;
  info.fileAttach = (flags >> 3) & 1;
  info.killFileSent = (flags >> 4) & 1;
  LeagueNode node;
  node.address = in.ConsumeRandomLengthString(30);
  node.number = 2;
  const std::string text = in.ConsumeRemainingBytesAsString();

  // The number the message must get, reckoned as text so that no size of number wraps.
  std::string highest;
  for (const auto& [name, bytes] : before)
    if (endsMsgNoCase(name) && numberLess(highest, leadingNumber(name))) highest = leadingNumber(name);

  const long first = fidonet::nextMessageNumber(dir);
  FUZZ_CHECK(first >= 2, "the first number is at least 2");
  if (highest.size() < 18) {
    const long expected = std::max(2L, (highest.empty() ? 0L : std::stol(highest)) + 1);
    FUZZ_CHECK(first == expected, "the next number follows the largest *.msg number");
  }
  FUZZ_CHECK(filesIn(dir) == before, "numbering changed the directory");

  const fidonet::LeagueResult result = fidonet::sendNetmail(&info, &node, text.data(), text.size());
  const std::map<std::string, std::string> after = filesIn(dir);
  std::string added;
  for (const auto& [name, bytes] : after) {
    const auto was = before.find(name);
    if (was == before.end()) {
      FUZZ_CHECK(added.empty(), "one file is added");
      added = name;
    } else {
      FUZZ_CHECK(was->second == bytes, "sending changed " + name);
    }
  }
  FUZZ_CHECK(after.size() == before.size() + (added.empty() ? 0 : 1), "no file goes");
  if (result != fidonet::kLeagueSuccess) {
    FUZZ_CHECK(added.empty(), "a failed send leaves no file");
    return 0;
  }
  FUZZ_CHECK(!added.empty(), "a message sent is a file");
  const std::string number = added.substr(0, added.size() - 4);
  FUZZ_CHECK(added.size() > 4 && added.compare(added.size() - 4, 4, ".msg") == 0 && leadingNumber(added) == number &&
                 !number.empty(),
             "the file is <number>.msg: " + added);
  FUZZ_CHECK(!numberLess(number, std::to_string(first)), "the number is no smaller than the next one");

  const std::string& bytes = after.at(added);
  FUZZ_CHECK(bytes.size() > kNetmailHeaderSize, "a header and a body");
  const NetmailHeader header = fidonet::decodeNetmailHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()));
  const FidoAddress to = league::parseAddress(node.address), from = league::parseAddress(info.address);
  // A text is kept up to its first NUL, within its field.
  auto kept = [](const std::string& s, std::size_t width) { return cut(s.substr(0, s.find('\0')), width); };
  FUZZ_CHECK(header.fromName == kept(info.fromName, 35) && header.toName == kept(info.toName, 35) &&
                 header.subject == kept(info.subject, 71) && header.dateTime.size() == 19,
             "the texts are the given ones within their fields");
  FUZZ_CHECK(header.destZone == to.zone && header.destNet == to.net && header.destNode == to.node &&
                 header.destPoint == to.point && header.origZone == from.zone && header.origNet == from.net &&
                 header.origNode == from.node && header.origPoint == from.point,
             "the addresses are those the texts give");
  FUZZ_CHECK(((header.attribute & netmail_attr::kCrash) != 0) == (info.crash != 0) &&
                 ((header.attribute & netmail_attr::kHold) != 0) == (info.hold != 0) &&
                 ((header.attribute & netmail_attr::kFileAttached) != 0) == (info.fileAttach != 0),
             "the attributes are the league's options");
  FUZZ_CHECK(bytes.compare(kNetmailHeaderSize, std::string::npos,
                           fidonet::buildNetmailBody(to, from, text, info.killFileSent != 0)) == 0,
             "the body is the one built");
  FUZZ_CHECK(bytes.back() == '\0', "the body ends with its NUL");
  return 0;
}
