// A FidoNet packet read the way a strict tosser reads it, for the tests and the fuzz targets:
// the 58-byte header (type 2, the 2+ capability word), then packed messages whose date, names
// and subject must each end with a NUL within 20, 36, 36 and 72 bytes (a tosser throws the whole
// packet away otherwise), each text up to its NUL, split into lines at CR or LF as tossers do,
// and the two NULs that end the packet with nothing after them. Any fault makes the packet
// unreadable, with the reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/fido_address.h"

struct ReadPackedMessage {
  std::uint16_t origNode = 0, destNode = 0, origNet = 0, destNet = 0, attribute = 0, cost = 0;
  std::string dateTime, toName, fromName, subject;
  std::vector<std::string> kludges;  // the lines that begin with 0x01, without it
  std::vector<std::string> lines;    // the other lines of the text
};

struct ReadPacket {
  bool readable = false;
  std::string fault;  // why not, when not readable
  FidoAddress orig, dest;
  std::string password;
  std::vector<ReadPackedMessage> messages;
};

ReadPacket readFtnPacket(const std::string& bytes);
