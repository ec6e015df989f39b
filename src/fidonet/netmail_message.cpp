// Encoding the stored netmail message, field by field.
#include "fidonet/netmail_message.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace fidonet {
namespace {

// Converts a netmail header between its struct and 190 fixed bytes, and builds the date text and
// the body that go with it. Encoding and decoding share these offsets and the one word list in
// words(), so both directions agree on the layout. The four texts fill bytes 0 to 163, and
// thirteen two-byte words take the remaining 26.
constexpr std::size_t kFromAt = 0, kToAt = 36, kSubjectAt = 72, kDateAt = 144, kWordsAt = 164;
constexpr std::size_t kNameBytes = 36, kSubjectBytes = 72, kDateBytes = 20;

void putText(std::uint8_t* field, std::size_t width, const std::string& text) {
  // Clearing first supplies the closing NUL and leaves no old buffer bytes behind a short text.
  std::memset(field, 0, width);
  // A 40-character name in a 36-byte field keeps its first 35.
  std::memcpy(field, text.data(), std::min(text.size(), width - 1));
}

// A field always keeps room for its NUL: one filled to the last byte is read as its width less
// one, as putText writes it, so a header read back gives the same texts.
std::string getText(const std::uint8_t* field, std::size_t width) {
  const auto* chars = reinterpret_cast<const char*>(field);
  return std::string(chars, strnlen(chars, width - 1));
}

// The thirteen 16-bit words from offset 164 on, in file order.
template <typename Header>
auto words(Header& h) {
  // The order here is the stored format: moving an entry shifts values in both directions. A const
  // header yields pointers to const, so one template serves reading and writing.
  return std::array<decltype(&h.timesRead), 13>{&h.timesRead, &h.destNode,  &h.origNode,  &h.cost,     &h.origNet,
                                                &h.destNet,   &h.destZone,  &h.origZone,  &h.destPoint, &h.origPoint,
                                                &h.replyTo,   &h.attribute, &h.nextReply};
}

}  // namespace

void encodeNetmailHeader(const NetmailHeader& header, std::uint8_t out[kNetmailHeaderSize]) {
  putText(out + kFromAt, kNameBytes, header.fromName);
  putText(out + kToAt, kNameBytes, header.toName);
  putText(out + kSubjectAt, kSubjectBytes, header.subject);
  putText(out + kDateAt, kDateBytes, header.dateTime);
  std::size_t at = kWordsAt;
  for (const std::uint16_t* word : words(header)) {
    // Low byte first, whatever the host's byte order: 0x1234 is stored as 34 12.
    out[at++] = static_cast<std::uint8_t>(*word & 0xFF);
    out[at++] = static_cast<std::uint8_t>(*word >> 8);
  }
}

NetmailHeader decodeNetmailHeader(const std::uint8_t in[kNetmailHeaderSize]) {
  NetmailHeader header;
  header.fromName = getText(in + kFromAt, kNameBytes);
  header.toName = getText(in + kToAt, kNameBytes);
  header.subject = getText(in + kSubjectAt, kSubjectBytes);
  header.dateTime = getText(in + kDateAt, kDateBytes);
  std::size_t at = kWordsAt;
  for (std::uint16_t* word : words(header)) {
    *word = static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8));
    at += 2;
  }
  return header;
}

std::string netmailDateTime(const std::tm& when) {
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // An out-of-range month falls back to January, which keeps the table index valid.
  const int month = when.tm_mon >= 0 && when.tm_mon < 12 ? when.tm_mon : 0;
  char text[64];
  // tm_year counts from 1900, so 104 prints as 04; the added 100 keeps earlier years positive, -1
  // giving 99. Ordinary values make 19 characters, exactly what the date field holds beside its
  // NUL.
  std::snprintf(text, sizeof text, "%02d %s %02d  %02d:%02d:%02d", when.tm_mday, months[month],
                ((when.tm_year % 100) + 100) % 100, when.tm_hour, when.tm_min, when.tm_sec);
  return text;
}

std::string addressingKludges(const FidoAddress& to, const FidoAddress& from) {
  std::string lines;
  char line[96];
  if (to.point != 0) {
    std::snprintf(line, sizeof line, "\001TOPT %u\r", static_cast<unsigned>(to.point));
    lines += line;
  }
  if (from.point != 0) {
    std::snprintf(line, sizeof line, "\001FMPT %u\r", static_cast<unsigned>(from.point));
    lines += line;
  }
  // INTL is written even when both zones match, addressee first. It has no room for points, hence
  // the separate lines above: 2:280/464.3 gives TOPT 3 and then 2:280/464 here.
  std::snprintf(line, sizeof line, "\001INTL %u:%u/%u %u:%u/%u\r", static_cast<unsigned>(to.zone),
                static_cast<unsigned>(to.net), static_cast<unsigned>(to.node), static_cast<unsigned>(from.zone),
                static_cast<unsigned>(from.net), static_cast<unsigned>(from.node));
  lines += line;
  return lines;
}

std::string buildNetmailBody(const FidoAddress& to, const FidoAddress& from, std::string_view text,
                             bool killFileSent) {
  std::string body = addressingKludges(to, from);
  body.append(text);
  if (killFileSent) body += "\001FLAGS KFS";
  // Pushed as a character because appending the literal "\0" as a C string would add nothing.
  body.push_back('\0');
  return body;
}

}  // namespace fidonet
