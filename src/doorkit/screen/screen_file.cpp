// The handling of screen files' bytes: the SAUCE record and plain-text line ends.
#include "doorkit/screen/screen_file.h"



namespace od::kit {

namespace {
constexpr std::size_t kSauceSize = 128;
constexpr std::size_t kSauceCommentCount = 104;  // offset of the comment-line count
constexpr std::size_t kCommentLineSize = 64;
constexpr std::string_view kCommentId = "COMNT";
}  // namespace

std::string_view withoutSauce(std::string_view data) {
  if (data.size() < kSauceSize) return data;
  std::size_t end = data.size() - kSauceSize;
  if (data.substr(end, 7) != "SAUCE00") return data;
  const std::size_t comments = static_cast<unsigned char>(data[end + kSauceCommentCount]);
  const std::size_t block = kCommentId.size() + comments * kCommentLineSize;
  if (comments > 0 && end >= block && data.substr(end - block, kCommentId.size()) == kCommentId) end -= block;
  if (end > 0 && data[end - 1] == 0x1A) --end;
  return data.substr(0, end);
}

std::string withCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace od::kit
