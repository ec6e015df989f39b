// Reading a FidoNet packet strictly.
#include "support/ftn_packet_reader.h"

#include <cstring>

namespace {

class Cursor {
 public:
  explicit Cursor(const std::string& bytes) : bytes_(bytes) {}
  bool word(std::uint16_t& out) {
    if (at_ + 2 > bytes_.size()) return false;
    out = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes_[at_]) |
                                     (static_cast<unsigned char>(bytes_[at_ + 1]) << 8));
    at_ += 2;
    return true;
  }
  // A NUL-ended string of at most limit bytes with its NUL.
  bool string(std::string& out, std::size_t limit) {
    const std::size_t end = bytes_.find('\0', at_);
    if (end == std::string::npos || end - at_ + 1 > limit) return false;
    out = bytes_.substr(at_, end - at_);
    at_ = end + 1;
    return true;
  }
  bool atEnd() const { return at_ == bytes_.size(); }

 private:
  const std::string& bytes_;
  std::size_t at_ = kHeader;
  static constexpr std::size_t kHeader = 58;
};

std::uint16_t wordAt(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

ReadPacket unreadable(const std::string& why) {
  ReadPacket p;
  p.fault = why;
  return p;
}

}  // namespace

ReadPacket readFtnPacket(const std::string& bytes) {
  if (bytes.size() < 58) return unreadable("header too short");
  if (wordAt(bytes, 18) != 2) return unreadable("not type 2");
  if (wordAt(bytes, 16) == 2) return unreadable("read as type 2.2");
  if (wordAt(bytes, 44) != 1 || wordAt(bytes, 40) != 0x0100) return unreadable("no 2+ capability word");
  ReadPacket p;
  p.orig = FidoAddress{wordAt(bytes, 46), wordAt(bytes, 20), wordAt(bytes, 0), wordAt(bytes, 50)};
  p.dest = FidoAddress{wordAt(bytes, 48), wordAt(bytes, 22), wordAt(bytes, 2), wordAt(bytes, 52)};
  if (wordAt(bytes, 34) != p.orig.zone || wordAt(bytes, 36) != p.dest.zone) return unreadable("zone copies differ");
  p.password.assign(bytes.data() + 26, strnlen(bytes.data() + 26, 8));

  Cursor in(bytes);
  for (;;) {
    std::uint16_t type = 0;
    if (!in.word(type)) return unreadable("no packet end");
    if (type == 0) break;
    if (type != 2) return unreadable("message type " + std::to_string(type));
    ReadPackedMessage m;
    if (!in.word(m.origNode) || !in.word(m.destNode) || !in.word(m.origNet) || !in.word(m.destNet) ||
        !in.word(m.attribute) || !in.word(m.cost))
      return unreadable("message header too short");
    if (!in.string(m.dateTime, 20) || !in.string(m.toName, 36) || !in.string(m.fromName, 36) ||
        !in.string(m.subject, 72))
      return unreadable("header strings too long or not ended");
    std::string text;
    if (!in.string(text, std::string::npos)) return unreadable("text not ended");
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find_first_of("\r\n", start);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start);
      if (!line.empty() && line[0] == '\001') m.kludges.push_back(line.substr(1));
      else m.lines.push_back(line);
      start = end + 1;
    }
    p.messages.push_back(std::move(m));
  }
  if (!in.atEnd()) return unreadable("bytes after the packet end");
  p.readable = true;
  return p;
}
