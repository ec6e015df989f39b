// The stored netmail message (FTS-0001 *.MSG): its 190-byte header and its body with the
// addressing kludge lines. Pure codecs: no files, no clock.
//
// Header layout (offset, width), integers little-endian:
//   from 0/36, to 36/36, subject 72/72, date 144/20, timesRead 164, destNode 166, origNode 168,
//   cost 170, origNet 172, destNet 174, destZone 176, origZone 178, destPoint 180, origPoint 182,
//   replyTo 184, attribute 186, nextReply 188.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "common/fido_address.h"

constexpr std::size_t kNetmailHeaderSize = 190;

// Attribute bits.
namespace netmail_attr {
constexpr std::uint16_t kPrivate = 0x0001;
constexpr std::uint16_t kCrash = 0x0002;
constexpr std::uint16_t kFileAttached = 0x0010;
constexpr std::uint16_t kKillSent = 0x0080;
constexpr std::uint16_t kLocal = 0x0100;
constexpr std::uint16_t kHold = 0x0200;
}  // namespace netmail_attr

struct NetmailHeader {
  std::string fromName;  // at most 35 characters kept
  std::string toName;    // at most 35
  std::string subject;   // at most 71
  std::string dateTime;  // at most 19
  std::uint16_t timesRead = 0, destNode = 0, origNode = 0, cost = 0, origNet = 0, destNet = 0;
  std::uint16_t destZone = 0, origZone = 0, destPoint = 0, origPoint = 0, replyTo = 0;
  std::uint16_t attribute = 0, nextReply = 0;
};

namespace fidonet {

// Texts are cut to leave a NUL in their field; the rest of each field is zero.
void encodeNetmailHeader(const NetmailHeader& header, std::uint8_t out[kNetmailHeaderSize]);
NetmailHeader decodeNetmailHeader(const std::uint8_t in[kNetmailHeaderSize]);

// "05 Mar 04  07:08:09": day, month, two-digit year, two blanks, the time.
std::string netmailDateTime(const std::tm& when);

// The addressing kludge lines: TOPT (when the addressee is a point), FMPT (when this BBS is)
// and INTL, each ended by a carriage return.
std::string addressingKludges(const FidoAddress& to, const FidoAddress& from);

// The addressing kludges, the text, the FLAGS KFS line when asked for, and the closing NUL,
// which is part of the result.
std::string buildNetmailBody(const FidoAddress& to, const FidoAddress& from, std::string_view text,
                             bool killFileSent);

}  // namespace fidonet
