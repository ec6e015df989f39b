// What cursor moves and colour changes cost on one terminal encoding, in bytes, to weigh orders
// of cells against each other before any of them is sent. The moves counted are those the
// writer makes (see cursor_moves.h), without resending the glyphs passed over.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "doorkit/screen/encoder.h"

namespace od::kit {

class StepCosts {
 public:
  // The costs for this encoder, worked out once.
  static const StepCosts& of(const Encoder& encoder);

  // From the cursor at row r0, column c0 (when it is certain; else only a position serves) to
  // row r, column c.
  int move(bool certain, int r0, int c0, int r, int c) const;
  // From attribute `from` (-1 when not known) to `to`.
  int attribute(int from, std::uint8_t to) const;

 private:
  explicit StepCosts(const Encoder& encoder);
  int across(int from, int to) const;

  const Encoder& encoder_;
  std::array<std::array<std::uint8_t, 81>, 26> position_{};
  std::array<std::uint8_t, 81> up_{}, down_{}, left_{}, right_{};
  mutable std::vector<std::int8_t> attribute_;  // [from + 1][to], -1 until asked
};

}  // namespace od::kit
