// Flow files of a binkd-style outbound.
#include "fidonet/bso_outbound.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>

#include "common/league_config.h"
#include "common/share_open.h"
#include "doorkit/od.h"
#include "platform/descriptor_io.h"
#include "platform/file_moves.h"
#include "platform/locked_file.h"
#include "platform/paths.h"

namespace fidonet {
namespace {

// A node in session with the mailer stays busy while its files go; this long is waited.
constexpr int kBusyPauseMs = 100;
constexpr int kBusyAttempts = 600;

std::string withoutSeparator(std::string dir) {
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return dir;
}

std::string hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", digits, value);
  return text;
}

// The zone's folder, the folder of the node's queue files (the zone's, or the point folder in
// it) and the name they share before the extension.
struct QueueName {
  std::string zoneFolder;
  std::string folder;
  std::string stem;
};

QueueName queueName(const std::string& outbound, const FidoAddress& to, unsigned ownZone) {
  QueueName name;
  name.zoneFolder = withoutSeparator(outbound);
  if (to.zone != 0 && to.zone != ownZone) name.zoneFolder += "." + hex(to.zone, 3);
  const std::string node = hex(to.net, 4) + hex(to.node, 4);
  name.folder = to.point != 0 ? name.zoneFolder + "/" + node + ".pnt" : name.zoneFolder;
  name.stem = to.point != 0 ? hex(to.point, 8) : node;
  return name;
}

void logFailure(const std::string& what, const std::string& path) {
  const std::string line = "BSO: " + what + " " + path;
  od::od_log_write(line.c_str());
}

}  // namespace

bool bsoOutboundExists(const std::string& outbound) {
  return platform::directoryExists(withoutSeparator(outbound));
}

char bsoFlavour(bool hold, bool crash) {
  if (hold) return 'h';
  return crash ? 'c' : 'f';
}

std::string flowFilePath(const std::string& outbound, const FidoAddress& to, unsigned ownZone, char kind) {
  const QueueName name = queueName(outbound, to, ownZone);
  return name.folder + "/" + name.stem + "." + kind + "lo";
}

BsoNodeHold::BsoNodeHold(const std::string& outbound, const FidoAddress& to, unsigned ownZone) {
  const QueueName name = queueName(outbound, to, ownZone);
  folder_ = name.folder;
  stem_ = name.stem;
  // The zone and point folders are made here when this is the first file queued in them.
  for (const std::string& folder : {name.zoneFolder, name.folder})
    if (!platform::directoryExists(folder)) platform::makeDirectory(folder);

  const std::string busy = path("bsy");
  platform::LockedOpen lock;
  for (int attempt = 0; attempt < kBusyAttempts; ++attempt) {
    lock = platform::openLocked(busy, O_WRONLY | O_CREAT | O_EXCL, platform::ShareMode::DenyNone);
    if (lock.status == platform::OpenStatus::Opened || lock.error != EEXIST) break;
    common::pause(kBusyPauseMs);
  }
  if (lock.status != platform::OpenStatus::Opened) {
    logFailure(lock.error == EEXIST ? "node stayed busy:" : "cannot hold the node busy:", busy);
    return;
  }
  platform::closeDescriptor(lock.fd);
  held_ = true;
}

BsoNodeHold::~BsoNodeHold() {
  if (held_) platform::removeFile(path("bsy"));
}

std::string BsoNodeHold::path(const std::string& extension) const { return folder_ + "/" + stem_ + "." + extension; }

bool BsoNodeHold::appendToFlowFile(char flavour, const std::string& lines) const {
  // Added at the end under the file's exclusive hold, so that two runs queueing for one node at
  // once keep both lines.
  const std::string flow = path(std::string(1, flavour) + "lo");
  bool written = false;
  const int fd = common::nopen(flow, O_WRONLY | O_CREAT);
  if (fd >= 0) {
    const long size = platform::descriptorSize(fd);
    written = size >= 0 && platform::writeAt(fd, size, lines.data(), lines.size());
    platform::closeDescriptor(fd);
  }
  if (!written) logFailure("cannot write the flow file", flow);
  return written;
}

LeagueResult queueInBso(const std::string& outbound, const std::string& destination, const std::string& file) {
  if (!bsoOutboundExists(outbound)) return kMissingBsoOutbound;
  const int ownZone = league::parseAddress(league::leagueInfo.address).zone;
  const BsoNodeHold node(outbound, league::parseAddress(destination), ownZone);
  if (!node.held()) return kGeneralFailure;
  const char flavour = bsoFlavour(league::leagueInfo.hold != 0, league::leagueInfo.crash != 0);
  return node.appendToFlowFile(flavour, "^" + file + "\n") ? kLeagueSuccess : kGeneralFailure;
}

}  // namespace fidonet
