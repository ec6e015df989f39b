// od_send_file: which screen file suits the caller, and how its bytes go out.
#include <cctype>
#include <string>
#include <vector>

#include "doorkit/od.h"
#include "doorkit/screen/screen_file.h"
#include "doorkit/screen/writer.h"
#include "platform/file_contents.h"
#include "platform/paths.h"

namespace od {
namespace {

enum class FileKind { Rip, Ansi, Ascii };

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

FileKind kindOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::string ext = dot == std::string::npos ? "" : upper(name.substr(dot + 1));
  if (ext == "RIP") return FileKind::Rip;
  if (ext == "ASC") return FileKind::Ascii;
  return FileKind::Ansi;  // .ANS and anything else may hold ANSI codes
}


}  // namespace

int od_send_file(const char* path) {
  if (!path || !*path) return 0;
  const std::string full = path;
  const std::size_t slash = platform::lastSeparator(full);
  const std::string dir = slash == std::string::npos ? "" : full.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? full : full.substr(slash + 1);
  if (name.empty()) return 0;

  // Without an extension: the richest form the caller's terminal shows, falling back to the
  // plainer ones, since a plain-text screen suits every terminal.
  std::vector<std::string> candidates;
  if (name.find('.') != std::string::npos) {
    candidates.push_back(name);
  } else {
    if (od_control.rip) candidates.push_back(name + ".RIP");
    if (od_control.rip || od_control.ansi || od_control.avatar) candidates.push_back(name + ".ANS");
    candidates.push_back(name + ".ASC");
  }

  for (const std::string& candidate : candidates) {
    const std::string found = platform::findFileNoCase(dir, candidate);
    std::string data;
    if (found.empty() || !platform::readRegularFile(found, data)) continue;
    const std::string_view picture = kit::withoutSauce(data);
    kit::Writer out;
    switch (kindOf(found)) {
      case FileKind::Rip: out.raw(picture); break;
      case FileKind::Ascii: out.text(kit::withCrLf(picture)); break;
      case FileKind::Ansi: out.ansi(picture); break;
    }
    return 1;
  }
  return 0;
}

}  // namespace od
