// Message file bytes made by hand, at the layout's offsets, so that the tests do not lean on the
// codec they check.
#pragma once

#include <cstdint>
#include <string>

// A stored message: sender handle (21), user name (51), home BBS (int16), N (int16), body.
// length < 0 writes the body's own size.
inline std::string storedMessageBytes(const std::string& handle, const std::string& userName, int homeBbs,
                                      const std::string& body, int length = -1) {
  std::string bytes(76, '\0');
  bytes.replace(0, handle.size(), handle);
  bytes.replace(21, userName.size(), userName);
  const int n = length < 0 ? static_cast<int>(body.size()) : length;
  bytes[72] = static_cast<char>(homeBbs & 0xFF);
  bytes[73] = static_cast<char>((homeBbs >> 8) & 0xFF);
  bytes[74] = static_cast<char>(n & 0xFF);
  bytes[75] = static_cast<char>((n >> 8) & 0xFF);
  return bytes + body;
}

// The same with a length field of any 16-bit value, negative included.
inline std::string storedMessageWithLength(const std::string& handle, const std::string& body, std::int16_t length) {
  std::string bytes = storedMessageBytes(handle, "", 0, body, 0);
  const auto bits = static_cast<std::uint16_t>(length);
  bytes[74] = static_cast<char>(bits & 0xFF);
  bytes[75] = static_cast<char>(bits >> 8);
  return bytes;
}

// An outbound record: addressee handle (21) and user name (51), then a stored message.
inline std::string outboundMessageBytes(const std::string& toHandle, const std::string& toUserName,
                                        const std::string& stored) {
  std::string bytes(72, '\0');
  bytes.replace(0, toHandle.size(), toHandle);
  bytes.replace(21, toUserName.size(), toUserName);
  return bytes + stored;
}
