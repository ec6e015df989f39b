// FidoNet mail packets (FTS-0001 type 2, with the 2+ capability word that carries zones and
// points): the 58-byte packet header, packed netmail messages, and the two NULs that end a
// packet. Pure codecs: no files, no clock.
//
// Packet header (offset, width), integers little-endian:
//   origNode 0, destNode 2, year 4, month 6 (0-11), day 8, hour 10, minute 12, second 14,
//   baud 16 (0), packet type 18 (2), origNet 20, destNet 22, product code 24, major revision 25,
//   password 26/8 (NUL-padded, not NUL-ended), qOrigZone 34, qDestZone 36, auxNet 38 (0: the
//   real net stands in origNet), capability word copy 40 (0x0100, byte-swapped), product code
//   high 42, minor revision 43, capability word 44 (0x0001: type 2+), origZone 46, destZone 48,
//   origPoint 50, destPoint 52, product data 54/4.
//
// Packed message: message type (2), origNode, destNode, origNet, destNet, attribute, cost (2 bytes
// each), then NUL-ended strings: the date (19 characters), the addressee's name (at most 35),
// the sender's (at most 35), the subject (at most 71) and the text (kludge lines first). A
// tosser that meets a longer string or a missing NUL throws the whole packet away, so every
// string is cut to its field and no NUL ever stands inside one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "common/fido_address.h"

constexpr std::size_t kPacketHeaderSize = 58;
constexpr std::size_t kPacketPasswordChars = 8;
// The message header before its strings.
constexpr std::size_t kPackedMessageHeaderSize = 14;

struct PacketHeader {
  FidoAddress orig;
  FidoAddress dest;
  std::tm created{};      // local time the packet was made
  std::string password;   // at most 8 characters kept
};

struct PackedNetmail {
  FidoAddress orig;       // net and node go into the message header; zones and points travel
  FidoAddress dest;       // in the INTL, FMPT and TOPT kludge lines of the body
  std::uint16_t attribute = 0;  // stored-message bits; only those that travel are kept
  std::string dateTime;   // "05 Mar 04  07:08:09"
  std::string toName;
  std::string fromName;
  std::string subject;
  std::string body;       // kludge lines and text, as packetNetmailBody makes it
};

namespace fidonet {

void encodePacketHeader(const PacketHeader& header, std::uint8_t out[kPacketHeaderSize]);
// The addresses and the password of a header (the date is not read back).
PacketHeader decodePacketHeader(const std::uint8_t in[kPacketHeaderSize]);

// The message's bytes, ending with the NUL of its text. Names, subject and date are cut at
// a NUL and to their fields; a NUL in the body is dropped.
std::string encodePackedNetmail(const PackedNetmail& message);

// The bits of a stored message's attribute that go into a packet: private, crash, file
// attached and the receipt requests. Hold, kill/sent, local and sent are the sending system's
// own business and are cleared.
std::uint16_t travellingAttribute(std::uint16_t attribute);

// The typed text as packed message text: CR LF and a lone LF become CR (the packet's line
// end), a NUL is dropped and every 0x01 becomes '@', so no line of the text can pass for a
// kludge line. Other bytes, 0x8D and the rest of CP437 among them, stay as they are.
std::string packetText(std::string_view text);

// The addresses as MSGID writes them: "zone:net/node", with ".point" when there is one.
std::string msgidAddress(const FidoAddress& address);

struct PacketBodyParts {
  FidoAddress to;
  FidoAddress from;
  std::string_view text;      // as typed: packetText cleans it
  std::uint32_t serial = 0;   // of the MSGID line
  std::string_view pid;       // the program's name and version
  bool highCharacters = false;  // the message holds CP437 beyond ASCII: CHRS line
  bool killFileSent = false;
};

// TOPT, FMPT and INTL as the stored message has them, then MSGID, PID, CHRS "CP437 2" when
// asked for, FLAGS KFS when asked for, and the cleaned text. No NUL: the message adds it.
std::string packetNetmailBody(const PacketBodyParts& parts);

}  // namespace fidonet
