// Drop files of all three kinds from the fuzzer's bytes, and the DORINFO file names. What must
// hold: a refused file says why; an accepted one names a caller, keeps every name within its
// line limit without line ends, NULs or edge blanks, keeps the time left and node in range and a
// socket handle only for a socket; LF-only lines read as CR LF lines do; a DORINFO name never
// gives a negative or wrapped node.
#include <cctype>
#include <cstdint>
#include <string>

#include "doorkit/session/dropfile.h"
#include "fuzz_check.h"

namespace {

using namespace od::kit;

bool hasEdgeBlank(const std::string& s) {
  return !s.empty() && (std::isspace(static_cast<unsigned char>(s.front())) ||
                        std::isspace(static_cast<unsigned char>(s.back())));
}

bool same(const DropResult& a, const DropResult& b) {
  const DropInfo &x = a.info, &y = b.info;
  return a.ok == b.ok && a.error == b.error && x.userName == y.userName && x.realName == y.realName &&
         x.bbsName == y.bbsName && x.sysopName == y.sysopName && x.node == y.node && x.ansi == y.ansi &&
         x.avatar == y.avatar && x.rip == y.rip && x.timeLeftMinutes == y.timeLeftMinutes && x.comm == y.comm &&
         x.socketHandle == y.socketHandle;
}

void checkSane(const DropResult& r) {
  if (!r.ok) {
    FUZZ_CHECK(!r.error.empty(), "a refused drop file says why");
    return;
  }
  const DropInfo& info = r.info;
  FUZZ_CHECK(!info.userName.empty(), "an accepted drop file names the caller");
  for (const std::string* field : {&info.userName, &info.realName, &info.sysopName, &info.bbsName}) {
    FUZZ_CHECK(field->size() <= 2 * kMaxDropLine + 1, "a name keeps within two cut lines");
    FUZZ_CHECK(field->find_first_of(std::string("\n\0", 2)) == std::string::npos, "no line end or NUL in a name");
    FUZZ_CHECK(!hasEdgeBlank(*field), "names are trimmed");
  }
  FUZZ_CHECK(info.bbsName.size() <= kMaxDropLine, "the BBS name is one cut line");
  FUZZ_CHECK(info.timeLeftMinutes >= kMinTimeLeft && info.timeLeftMinutes <= kMaxTimeLeft, "time left in range");
  FUZZ_CHECK(info.node >= 0, "node not negative");
  if (info.comm == CommType::Socket) {
    FUZZ_CHECK(info.socketHandle > 0, "a socket has a handle");
  } else {
    FUZZ_CHECK(info.socketHandle == -1, "only a socket has a handle");
  }
  FUZZ_CHECK(info.ansi || !(info.rip || info.avatar), "RIP and AVATAR callers are ANSI callers");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::bytesOf(data, size);
  const bool noCr = text.find('\r') == std::string_view::npos;
  for (DropFormat format : {DropFormat::Door32, DropFormat::DoorSys, DropFormat::DorInfo}) {
    DropResult r = parseDropFile(format, text);
    checkSane(r);
    if (noCr) FUZZ_CHECK(same(r, parseDropFile(format, fuzz::withCrLf(text))), "LF lines read as CR LF lines");
  }
  // The first line as a file name.
  std::string name(text.substr(0, std::min<std::size_t>(text.find('\n'), 64)));
  DropFormat format;
  if (dropFormatFromName("DORINFO" + name + ".DEF", format)) FUZZ_CHECK(format == DropFormat::DorInfo, "DORINFO kind");
  const int node = nodeFromDorinfoName("DORINFO" + name + ".DEF");
  FUZZ_CHECK(node >= 0 && node <= 1000000, "a DORINFO node is never negative or wrapped");
  return 0;
}
