// zabart: the sysop's art library builder. Builds ZAB_ASC.ART, ZAB_ANS.ART or ZAB_RIP.ART from
// screen files, lists a library and takes a screen back out of one.
//
//   zabart build [--kind ascii|ansi|rip] <library.ART> <screen files...>
//   zabart list <library.ART>
//   zabart extract [--kind ascii|ansi|rip] <library.ART> <name> [out]
//
// The screen name is the file's base name in upper case; the kind comes from the extension
// (.ASC, .ANS, .RIP) unless --kind names it. extract writes to standard output without [out].
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/file_contents.h"

#include "screens/art_library.h"

namespace {

using screens::art::LibraryKind;
using screens::art::LibraryScreen;

int usage() {
  std::cerr << "usage: zabart build [--kind ascii|ansi|rip] <library.ART> <screen files...>\n"
               "       zabart list <library.ART>\n"
               "       zabart extract [--kind ascii|ansi|rip] <library.ART> <name> [out]\n";
  return 2;
}

std::optional<LibraryKind> kindFromWord(const std::string& word) {
  if (strcasecmp(word.c_str(), "ascii") == 0 || strcasecmp(word.c_str(), "asc") == 0) return LibraryKind::Ascii;
  if (strcasecmp(word.c_str(), "ansi") == 0 || strcasecmp(word.c_str(), "ans") == 0) return LibraryKind::Ansi;
  if (strcasecmp(word.c_str(), "rip") == 0) return LibraryKind::Rip;
  return std::nullopt;
}

// The kind a file name's extension stands for.
std::optional<LibraryKind> kindFromExtension(const std::string& path) {
  std::size_t dot = path.rfind('.');
  std::size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  return kindFromWord(path.substr(dot + 1));
}

// A library named like ZAB_ASC.ART holds ASCII screens; the others hold byte streams.
LibraryKind kindFromLibraryName(const std::string& path) {
  std::string name = screens::art::screenNameForFile(path);
  return name.size() >= 3 && name.compare(name.size() - 3, 3, "ASC") == 0 ? LibraryKind::Ascii : LibraryKind::Ansi;
}


int build(const std::optional<LibraryKind>& kindOption, const std::vector<std::string>& args) {
  if (args.size() < 2) return usage();
  const std::string& libraryPath = args[0];
  std::vector<LibraryScreen> screens;
  std::set<std::string> names;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& file = args[i];
    std::optional<LibraryKind> kind = kindOption ? kindOption : kindFromExtension(file);
    if (!kind) {
      std::cerr << "zabart: " << file << ": no .ASC, .ANS or .RIP extension; name the kind with --kind\n";
      return 1;
    }
    std::string name = screens::art::screenNameForFile(file);
    if (std::string why = screens::art::checkScreenName(name); !why.empty()) {
      std::cerr << "zabart: " << file << ": screen name " << name << ": " << why << "\n";
      return 1;
    }
    if (!names.insert(name).second) {
      std::cerr << "zabart: " << file << ": a screen named " << name << " is already in the library\n";
      return 1;
    }
    std::string bytes;
    if (!platform::readRegularFile(file, bytes)) {
      std::cerr << "zabart: " << file << ": cannot read the file\n";
      return 1;
    }
    bytes = screens::art::dropSauce(bytes);
    screens::art::PieceResult cut = *kind == LibraryKind::Ascii ? screens::art::asciiPieces(bytes)
                                                               : screens::art::streamPieces(bytes);
    if (!cut.error.empty()) {
      std::cerr << "zabart: " << file << ": " << cut.error << "\n";
      return 1;
    }
    screens.push_back(LibraryScreen{name, std::move(cut.pieces)});
  }
  if (!platform::writeWholeFile(libraryPath, screens::art::writeLibrary(screens))) {
    std::cerr << "zabart: " << libraryPath << ": cannot write the library\n";
    return 1;
  }
  return 0;
}

bool loadLibrary(const std::string& path, std::vector<LibraryScreen>& screens) {
  std::string bytes;
  if (!platform::readRegularFile(path, bytes)) {
    std::cerr << "zabart: " << path << ": cannot read the library\n";
    return false;
  }
  screens = screens::art::readLibrary(bytes);
  return true;
}

int list(const std::vector<std::string>& args) {
  if (args.size() != 1) return usage();
  std::vector<LibraryScreen> screens;
  if (!loadLibrary(args[0], screens)) return 1;
  for (const LibraryScreen& screen : screens) {
    std::size_t bytes = 0;
    for (const std::string& piece : screen.pieces) bytes += piece.size();
    std::printf("%-15s %5zu lines %7zu bytes\n", screen.name.empty() ? "(no name)" : screen.name.c_str(),
                screen.pieces.size(), bytes);
  }
  return 0;
}

int extract(const std::optional<LibraryKind>& kindOption, const std::vector<std::string>& args) {
  if (args.size() < 2 || args.size() > 3) return usage();
  std::vector<LibraryScreen> screens;
  if (!loadLibrary(args[0], screens)) return 1;
  LibraryKind kind = kindOption ? *kindOption : kindFromLibraryName(args[0]);
  for (const LibraryScreen& screen : screens) {
    if (screen.name.empty() || strcasecmp(screen.name.c_str(), args[1].c_str()) != 0) continue;
    std::string text = screens::art::joinPieces(screen, kind);
    if (args.size() == 3) {
      if (!platform::writeWholeFile(args[2], text)) {
        std::cerr << "zabart: " << args[2] << ": cannot write the screen\n";
        return 1;
      }
    } else {
      std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    return 0;
  }
  std::cerr << "zabart: " << args[0] << ": no screen named " << args[1] << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  std::string command = argv[1];
  std::optional<LibraryKind> kind;
  std::vector<std::string> args;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--kind" || arg == "-k") {
      if (i + 1 >= argc || !(kind = kindFromWord(argv[++i]))) return usage();
    } else {
      args.push_back(arg);
    }
  }
  if (command == "build") return build(kind, args);
  if (command == "list") return list(args);
  if (command == "extract") return extract(kind, args);
  return usage();
}
