// Writing netmail message files.
#include "fidonet/netmail.h"

#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>

#include "common/settings.h"
#include "fidonet/bso_outbound.h"
#include "fidonet/message_numbering.h"
#include "fidonet/netmail_packet.h"
#include "platform/clock.h"
#include "platform/descriptor_io.h"
#include "platform/dir_search.h"
#include "platform/locked_file.h"
#include "platform/paths.h"

namespace fidonet {
namespace {

// How many numbers past a taken one are tried before the write counts as failed.
constexpr int kNumberAttempts = 1000;
constexpr long kFirstMessageNumber = 2;

enum class WriteOutcome { Written, NumberTaken, Failed };

WriteOutcome writeNew(const std::string& dir, long number, const NetmailHeader& header, const std::string& body) {
  const std::string path = makeFilename(dir, std::to_string(number) + ".msg");
  // Exclusive creation: a file of that number written by another run at this moment is never
  // opened, let alone overwritten; and the mailer meets the lock while the file is written.
  const platform::LockedOpen open = platform::openLocked(path, O_WRONLY | O_CREAT | O_EXCL, platform::ShareMode::DenyAll);
  if (open.status != platform::OpenStatus::Opened)
    return open.error == EEXIST ? WriteOutcome::NumberTaken : WriteOutcome::Failed;
  std::uint8_t bytes[kNetmailHeaderSize];
  encodeNetmailHeader(header, bytes);
  const bool written = platform::writeAt(open.fd, 0, bytes, sizeof bytes) &&
                       platform::writeAt(open.fd, static_cast<long>(sizeof bytes), body.data(), body.size());
  platform::closeDescriptor(open.fd);
  if (written) return WriteOutcome::Written;
  platform::removeFile(path);
  return WriteOutcome::Failed;
}

std::uint16_t attributeOf(const LeagueInfo& info) {
  std::uint16_t attribute = netmail_attr::kPrivate | netmail_attr::kLocal;
  if (info.crash) attribute |= netmail_attr::kCrash;
  if (info.hold) attribute |= netmail_attr::kHold;
  if (info.killSent) attribute |= netmail_attr::kKillSent;
  if (info.fileAttach) attribute |= netmail_attr::kFileAttached;
  return attribute;
}

}  // namespace

bool packingForBso() { return !doorSettings.bsoOutboundDir.empty(); }

LeagueResult checkLeagueInfo(const LeagueInfo* info) {
  if (!info) return kBadParameter;
  if (packingForBso()) {
    // Netmail goes into packets of the BSO outbound: that folder must exist, not the netmail one.
    if (!bsoOutboundExists(doorSettings.bsoOutboundDir)) return kMissingBsoOutbound;
  } else if (!dirExists(info->netmailDir)) {
    return kMissingNetmailDir;
  }
  if (info->leagueName.empty()) return kBadParameter;
  return kLeagueSuccess;
}

bool dirExists(const std::string& dir) {
  std::string path = dir;
  if (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  if (path.empty()) return dir.size() == 1 && platform::directoryExists("/");
  return platform::directoryExists(path);
}

std::string makeFilename(const std::string& path, const std::string& name) {
  std::string out = path;
  if (out.empty() || (out.back() != '/' && out.back() != '\\')) out.push_back('/');
  return out + name;
}

long nextMessageNumber(const std::string& dir) {
  long highest = 0;
  for (const std::string& name : platform::findMatchingFiles(dir.empty() ? "." : dir, "*.msg")) {
    long number = 0;
    for (std::size_t i = 0; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i)
      number = number > (LONG_MAX - 10) / 10 ? LONG_MAX - 1 : number * 10 + (name[i] - '0');
    if (number > highest) highest = number;
  }
  // 1.msg is the high-water mark of *.msg tossers (crashmail skips it): a message numbered 1
  // would never leave. The first message of an empty directory is therefore 2.msg.
  return std::max(highest + 1, kFirstMessageNumber);
}

bool writeMessageFile(const std::string& dir, long number, const NetmailHeader& header, const std::string& body) {
  return writeNew(dir, number, header, body) == WriteOutcome::Written;
}

LeagueResult sendNetmail(const LeagueInfo* info, const LeagueNode* node, const char* text, std::size_t length) {
  if (!node || !text) return kBadParameter;
  if (const LeagueResult check = checkLeagueInfo(info); check != kLeagueSuccess) return check;
  // BSO outbound set: the packet writer takes the message instead of a *.msg file.
  if (packingForBso()) return sendNetmailPacket(doorSettings.bsoOutboundDir, *info, *node, std::string_view(text, length));
  const FidoAddress to = league::parseAddress(node->address);
  const FidoAddress from = league::parseAddress(info->address);

  NetmailHeader header;
  header.fromName = info->fromName;
  header.toName = info->toName;
  header.subject = info->subject;
  header.dateTime = netmailDateTime(platform::clock().localTime());
  header.destNode = to.node;
  header.destNet = to.net;
  header.destZone = to.zone;
  header.destPoint = to.point;
  header.origNode = from.node;
  header.origNet = from.net;
  header.origZone = from.zone;
  header.origPoint = from.point;
  header.attribute = attributeOf(*info);
  const std::string body = buildNetmailBody(to, from, std::string_view(text, length), info->killFileSent != 0);

  MessageNumbering* run = MessageNumbering::held();
  long number = run ? run->first(info->netmailDir) : nextMessageNumber(info->netmailDir);
  for (int attempt = 0; attempt < kNumberAttempts; ++attempt, ++number) {
    switch (writeNew(info->netmailDir, number, header, body)) {
      case WriteOutcome::Written:
        if (run) run->written(info->netmailDir, number);
        return kLeagueSuccess;
      case WriteOutcome::NumberTaken:
        // The largest number there is is taken: no number is left after it.
        if (number == LONG_MAX) return kGeneralFailure;
        continue;
      case WriteOutcome::Failed:
        return kGeneralFailure;
    }
  }
  return kGeneralFailure;
}

LeagueResult sendToAllNodes(const LeagueInfo* info, const char* text, std::size_t length, int excluded) {
  if (!info) return kBadParameter;
  if (const LeagueResult check = checkLeagueInfo(info); check != kLeagueSuccess) return check;
  for (const LeagueNode& node : info->nodes) {
    if (node.number == excluded) continue;
    if (const LeagueResult result = sendNetmail(info, &node, text, length); result != kLeagueSuccess) return result;
  }
  return kLeagueSuccess;
}

}  // namespace fidonet
