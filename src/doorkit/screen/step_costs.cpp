#include "doorkit/screen/step_costs.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "doorkit/screen/screen_model.h"

namespace od::kit {

const StepCosts& StepCosts::of(const Encoder& encoder) {
  static thread_local std::vector<std::pair<const Encoder*, std::unique_ptr<StepCosts>>> made;
  for (const auto& [e, costs] : made)
    if (e == &encoder) return *costs;
  made.emplace_back(&encoder, std::unique_ptr<StepCosts>(new StepCosts(encoder)));
  return *made.back().second;
}

StepCosts::StepCosts(const Encoder& encoder) : encoder_(encoder), attribute_(257 * 256, -1) {
  auto bytes = [](const std::string& s) { return static_cast<std::uint8_t>(std::min<std::size_t>(s.size(), 255)); };
  for (int r = 1; r <= kScreenRows; ++r)
    for (int c = 1; c <= kScreenColumns; ++c) position_[r][c] = bytes(encoder.position(r, c));
  for (int n = 1; n <= kScreenColumns; ++n) {
    up_[n] = bytes(encoder.up(n));
    down_[n] = bytes(encoder.down(n));
    left_[n] = static_cast<std::uint8_t>(std::min<int>(bytes(encoder.left(n)), n));  // or backspaces
    right_[n] = bytes(encoder.right(n));
  }
}

int StepCosts::across(int from, int to) const { return to < from ? left_[from - to] : to > from ? right_[to - from] : 0; }

int StepCosts::move(bool certain, int r0, int c0, int r, int c) const {
  if (certain && r0 == r && c0 == c) return 0;
  int best = position_[r][c];
  if (!certain) return best;
  const int rows = r - r0;
  const int vertical = rows > 0 ? down_[rows] : rows < 0 ? up_[-rows] : 0;
  best = std::min(best, vertical + across(c0, c));
  // CR, line feeds (or the move down), then right.
  best = std::min(best, 1 + (rows > 0 ? std::min(rows, vertical) : vertical) + across(1, c));
  return best;
}

int StepCosts::attribute(int from, std::uint8_t to) const {
  if (from == to) return 0;
  std::int8_t& known = attribute_[static_cast<std::size_t>(from + 1) * 256 + to];
  if (known < 0) known = static_cast<std::int8_t>(std::min<std::size_t>(encoder_.attribute(from, to).size(), 127));
  return known;
}

}  // namespace od::kit
