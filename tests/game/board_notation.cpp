// The test notation's parser.
#include "game/board_notation.h"

#include <cstring>
#include <sstream>
#include <stdexcept>

#include "game/cards.h"

int card(const std::string& text) {
  if (text.size() < 2) return 0;
  std::string rank = text.substr(0, text.size() - 1);
  const std::string ranks = "A23456789TJQK";
  int r = rank == "10" ? game::Ten : rank.size() == 1 && ranks.find(rank[0]) != std::string::npos
                                          ? static_cast<int>(ranks.find(rank[0]))
                                          : -1;
  const std::string suits = "HCDS";
  auto s = suits.find(text.back());
  if (r < 0 || s == std::string::npos) return 0;
  return game::cardOf(static_cast<int>(s), r);
}

namespace {
std::uint8_t cell(const std::string& token) {
  if (token == "-") return 0;
  int value = card(token);
  if (value == 0) throw std::invalid_argument("bad card " + token);
  return static_cast<std::uint8_t>(value);
}
}  // namespace

CardBoard parseBoard(const std::string& text) {
  CardBoard board;
  std::memset(&board, 0, sizeof board);
  std::stringstream sections(text);
  std::string section;
  while (std::getline(sections, section, '|')) {
    auto colon = section.find(':');
    if (colon == std::string::npos) continue;
    std::string name = section.substr(0, colon);
    name.erase(0, name.find_first_not_of(' '));
    std::stringstream tokens(section.substr(colon + 1));
    std::string token;
    int i = 0;
    if (name == "free" || name == "home") {
      std::uint8_t* cells = name == "free" ? board.freeSlots : board.homeCells;
      while (tokens >> token && i < 4) cells[i++] = cell(token);
    } else {
      int column = std::stoi(name) - 1;
      while (tokens >> token && i < kColumnRows) board.boardColumns[column][i++] = cell(token);
    }
  }
  return board;
}
