// Encoding FidoNet packets, field by field.
#include "fidonet/ftn_packet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "fidonet/netmail_message.h"

namespace fidonet {
namespace {

// Turns packet headers and netmail into the bytes a FidoNet tosser reads, and reads the addresses
// and password of a header back. No function keeps state, so the result depends on the arguments
// alone. A message is made in two steps: packetNetmailBody puts the kludge lines before the typed
// text, which packetText cleans, and encodePackedNetmail then wraps that body in the message
// header and strings. Neither encoder writes the two NULs that end a packet; the caller adds them
// after the last message.
constexpr std::size_t kDateChars = 19, kNameChars = 35, kSubjectChars = 71;
constexpr std::uint16_t kPacketType = 2;
// No product code of our own: 0xFE is the one for programs without one.
constexpr std::uint8_t kProductCode = 0xFE;
constexpr std::uint8_t kMajorRevision = 1, kMinorRevision = 30;
constexpr std::uint16_t kCapabilityWord = 0x0001;
// Attribute bits that travel in a packet.
constexpr std::uint16_t kTravellingBits = 0x0001 | 0x0002 | 0x0010 | 0x0400 | 0x1000 | 0x2000 | 0x4000;

// Low byte first whatever the host's byte order: 2024 is 0x07E8 and is stored as E8 07. Bits above
// the sixteenth are dropped.
void putWord(std::uint8_t* out, std::size_t at, unsigned value) {
  out[at] = static_cast<std::uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

std::uint16_t getWord(const std::uint8_t* in, std::size_t at) {
  return static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8));
}

void appendWord(std::string& out, unsigned value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// A header string: up to its first NUL, at most width characters, then its NUL.
void appendString(std::string& out, const std::string& text, std::size_t width) {
  // find gives npos when there is no NUL, so the smallest of the three still wins: an 80-character
  // subject leaves 71 characters and the NUL.
  out.append(text.substr(0, std::min({text.find('\0'), text.size(), width})));
  out.push_back('\0');
}

}  // namespace

void encodePacketHeader(const PacketHeader& h, std::uint8_t out[kPacketHeaderSize]) {
  // Must come first: the fields not set below stay 0, and a short password gets its NUL padding
  // from here.
  std::memset(out, 0, kPacketHeaderSize);
  putWord(out, 0, h.orig.node);
  putWord(out, 2, h.dest.node);
  putWord(out, 4, static_cast<unsigned>(h.created.tm_year + 1900));
  putWord(out, 6, static_cast<unsigned>(h.created.tm_mon));
  putWord(out, 8, static_cast<unsigned>(h.created.tm_mday));
  putWord(out, 10, static_cast<unsigned>(h.created.tm_hour));
  putWord(out, 12, static_cast<unsigned>(h.created.tm_min));
  putWord(out, 14, static_cast<unsigned>(h.created.tm_sec));
  putWord(out, 18, kPacketType);
  putWord(out, 20, h.orig.net);
  putWord(out, 22, h.dest.net);
  out[24] = kProductCode;
  out[25] = kMajorRevision;
  const std::string password = h.password.substr(0, std::min(h.password.find('\0'), kPacketPasswordChars));
  std::memcpy(out + 26, password.data(), password.size());
  // The zones are written twice, here and at 46 and 48; decodePacketHeader reads only the later
  // pair.
  putWord(out, 34, h.orig.zone);
  putWord(out, 36, h.dest.zone);
  putWord(out, 40, static_cast<unsigned>((kCapabilityWord >> 8) | ((kCapabilityWord & 0xFF) << 8)));
  out[43] = kMinorRevision;
  putWord(out, 44, kCapabilityWord);
  putWord(out, 46, h.orig.zone);
  putWord(out, 48, h.dest.zone);
  putWord(out, 50, h.orig.point);
  putWord(out, 52, h.dest.point);
}

PacketHeader decodePacketHeader(const std::uint8_t in[kPacketHeaderSize]) {
  PacketHeader h;
  h.orig = FidoAddress{getWord(in, 46), getWord(in, 20), getWord(in, 0), getWord(in, 50)};
  h.dest = FidoAddress{getWord(in, 48), getWord(in, 22), getWord(in, 2), getWord(in, 52)};
  const auto* chars = reinterpret_cast<const char*>(in + 26);
  // A password of all 8 characters has no NUL after it, so the length is bounded, or the zone
  // bytes would be read as part of it.
  h.password.assign(chars, strnlen(chars, kPacketPasswordChars));
  return h;
}

// The mask comes to 0x7413, so 0x0183 leaves as 0x0003.
std::uint16_t travellingAttribute(std::uint16_t attribute) { return attribute & kTravellingBits; }

std::string encodePackedNetmail(const PackedNetmail& m) {
  std::string out;
  // This nonzero word is how a reader tells another message from the packet's end, where two NULs
  // stand.
  appendWord(out, kPacketType);
  appendWord(out, m.orig.node);
  appendWord(out, m.dest.node);
  appendWord(out, m.orig.net);
  appendWord(out, m.dest.net);
  appendWord(out, travellingAttribute(m.attribute));
  appendWord(out, 0);  // cost
  appendString(out, m.dateTime, kDateChars);
  appendString(out, m.toName, kNameChars);
  appendString(out, m.fromName, kNameChars);
  appendString(out, m.subject, kSubjectChars);
  // Only NULs go; 0x01 must stay here, since the body already holds its kludge lines.
  for (char c : m.body)
    if (c != '\0') out.push_back(c);
  out.push_back('\0');
  return out;
}

std::string packetText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') continue;
    // "a\r\nb\n\nc" becomes "a\rb\r\rc", so empty lines survive.
    if (c == '\n') {
      // The LF of a CR LF pair is dropped; a lone one ends the line itself.
      if (i == 0 || text[i - 1] != '\r') out.push_back('\r');
      continue;
    }
    out.push_back(c == '\001' ? '@' : c);
  }
  return out;
}

std::string msgidAddress(const FidoAddress& a) {
  // Four numbers of up to 10 digits, three separators and the NUL need 44 bytes.
  char text[48];
  if (a.point != 0)
    std::snprintf(text, sizeof text, "%u:%u/%u.%u", static_cast<unsigned>(a.zone), static_cast<unsigned>(a.net),
                  static_cast<unsigned>(a.node), static_cast<unsigned>(a.point));
  else
    std::snprintf(text, sizeof text, "%u:%u/%u", static_cast<unsigned>(a.zone), static_cast<unsigned>(a.net),
                  static_cast<unsigned>(a.node));
  return text;
}

std::string packetNetmailBody(const PacketBodyParts& parts) {
  std::string body = addressingKludges(parts.to, parts.from);
  char serial[16];
  std::snprintf(serial, sizeof serial, "%08lx", static_cast<unsigned long>(parts.serial));
  body += "\001MSGID: " + msgidAddress(parts.from) + " " + serial + "\r";
  // The program's name comes from this build, but is cleaned like any text: no NUL, no CR.
  std::string pid(parts.pid);
  pid.erase(std::remove_if(pid.begin(), pid.end(), [](char c) { return c == '\0' || c == '\r' || c == '\n'; }),
            pid.end());
  body += "\001PID: " + pid + "\r";
  // The octal escape stops after three digits; written as \x01, it would swallow the C as another
  // hex digit.
  if (parts.highCharacters) body += "\001CHRS: CP437 2\r";
  if (parts.killFileSent) body += "\001FLAGS KFS\r";
  body += packetText(parts.text);
  return body;
}

}  // namespace fidonet
