// Netmail packed for the BSO outbound from the fuzzer's bytes: this BBS's and the addressee's
// addresses, the names, subject and text, the packet password, the crash/hold/attach options,
// and what lies in the outbound already (nothing, a packet of ours, or another program's file in
// the packet's place). What must hold: a send that succeeds leaves a packet a strict tosser
// reads whole, whose last message carries the names, subject and text cut and cleaned as the
// writer promises, only the kludge lines the door writes (CHRS exactly when a byte is beyond
// ASCII), a MSGID serial larger than every one before, and the password cut to its field; a
// file in the packet's place that is not ours is never changed; no busy flag is left behind.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/settings.h"
#include "fidonet/bso_outbound.h"
#include "fidonet/bso_packet.h"
#include "fidonet/ftn_packet.h"
#include "fidonet/netmail.h"
#include "fuzz_check.h"
#include "support/door_harness.h"
#include "support/ftn_packet_reader.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string field(const std::string& text, std::size_t width) {
  return text.substr(0, std::min({text.find('\0'), text.size(), width}));
}

bool beyondAscii(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The text's lines as the reader splits them.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool anyBusyFlag(const std::string& dir) {
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.path().extension() == ".bsy" || e.path().string().find(".tmp") != std::string::npos) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static DoorHarness door;
  static std::uint32_t lastSerial = 0;
  FuzzedDataProvider in(data, size);
  const std::string top = door.path("ob");
  fs::remove_all(top);
  fs::create_directory(top);
  doorSettings.bsoOutboundDir = top + "/bso";
  fs::create_directory(doorSettings.bsoOutboundDir);

  LeagueInfo info;
  info.leagueName = "ZAB_KS League 001";
  info.address = in.ConsumeRandomLengthString(30);
  info.fromName = in.ConsumeRandomLengthString(50);
  info.toName = in.ConsumeRandomLengthString(50);
  info.subject = in.ConsumeRandomLengthString(90);
  const std::uint8_t flags = in.ConsumeIntegral<std::uint8_t>();
  info.crash = flags & 1;
  info.hold = (flags >> 1) & 1;
  info.killFileSent = (flags >> 2) & 1;
  const int before = (flags >> 3) & 3;  // 0 nothing, 1 a packet of ours, 2 another program's file
  LeagueNode node;
  node.address = in.ConsumeRandomLengthString(30);
  node.number = 2;
  node.packetPassword = in.ConsumeRandomLengthString(12);
  const std::string text = in.ConsumeRemainingBytesAsString();

  const FidoAddress from = league::parseAddress(info.address);
  FidoAddress to = league::parseAddress(node.address);
  if (to.zone == 0) to.zone = from.zone;
  const char flavour = fidonet::bsoFlavour(info.hold != 0, info.crash != 0);
  const std::string packetPath = fidonet::bsoPacketPath(doorSettings.bsoOutboundDir, to, from.zone, flavour);

  std::size_t earlier = 0;
  const std::string foreign = "another program's file";
  if (before == 1) {
    FUZZ_CHECK(fidonet::sendNetmail(&info, &node, "earlier", 7) == fidonet::kLeagueSuccess, "a first message is sent");
    earlier = 1;
  } else if (before == 2) {
    fs::create_directories(fs::path(packetPath).parent_path());
    std::ofstream(packetPath, std::ios::binary) << foreign;
  }

  const fidonet::LeagueResult result = fidonet::sendNetmail(&info, &node, text.data(), text.size());
  FUZZ_CHECK(!anyBusyFlag(top), "no busy flag or temporary file is left");
  FUZZ_CHECK(result == fidonet::kLeagueSuccess, "the send succeeds");

  std::string packetFile = packetPath;
  if (before == 2) {
    FUZZ_CHECK(readAll(packetPath) == foreign, "a file not ours is never written into");
    const std::string flow = readAll(fidonet::flowFilePath(doorSettings.bsoOutboundDir, to, from.zone, flavour));
    FUZZ_CHECK(flow.size() > 2 && flow[0] == '^' && flow.back() == '\n', "the new packet is listed: " + flow);
    packetFile = flow.substr(1, flow.size() - 2);
  }
  const ReadPacket packet = readFtnPacket(readAll(packetFile));
  FUZZ_CHECK(packet.readable, "a tosser reads the packet: " + packet.fault);
  FUZZ_CHECK(packet.messages.size() == earlier + 1, "the message joins those before it");
  FUZZ_CHECK(packet.password == field(node.packetPassword, 8), "the password is cut to its field");
  FUZZ_CHECK(packet.dest.zone == to.zone && packet.dest.net == to.net && packet.dest.node == to.node &&
                 packet.dest.point == to.point,
             "the packet is addressed to the addressee");

  const ReadPackedMessage& m = packet.messages.back();
  FUZZ_CHECK(m.fromName == field(info.fromName, 35) && m.toName == field(info.toName, 35) &&
                 m.subject == field(info.subject, 71) && m.dateTime.size() == 19,
             "the strings are the given ones within their fields");
  FUZZ_CHECK(m.destNet == to.net && m.destNode == to.node && m.origNet == from.net && m.origNode == from.node,
             "the message's addresses");
  FUZZ_CHECK(m.lines == linesOf(fidonet::packetText(text)), "the text is the typed one, cleaned");
  for (const std::string& line : m.lines) FUZZ_CHECK(line.find('\001') == std::string::npos, "no kludge in the text");

  std::vector<std::string> expected;
  if (to.point != 0) expected.push_back("TOPT");
  if (from.point != 0) expected.push_back("FMPT");
  expected.insert(expected.end(), {"INTL", "MSGID", "PID"});
  const bool high = beyondAscii(text) || beyondAscii(info.subject) || beyondAscii(info.fromName) ||
                    beyondAscii(info.toName);
  if (high) expected.push_back("CHRS");
  if (info.killFileSent) expected.push_back("FLAGS");
  std::vector<std::string> kinds;
  std::uint32_t serial = 0;
  for (const std::string& k : m.kludges) {
    kinds.push_back(k.substr(0, k.find_first_of(" :")));
    if (kinds.back() == "MSGID") serial = static_cast<std::uint32_t>(std::stoul(k.substr(k.rfind(' ') + 1), nullptr, 16));
  }
  FUZZ_CHECK(kinds == expected, "only the door's kludge lines");
  FUZZ_CHECK(serial > lastSerial, "a MSGID serial never comes twice");
  lastSerial = serial;
  return 0;
}
