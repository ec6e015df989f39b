// Sixteen callers on nodes 1 to 16 of one door directory (with the shipped screens) write a
// message each at the same moment, and each floods the editor once it is on the screen: a line,
// Enter, then 5,000 x and Ctrl-Z, all as fast as the socket takes them. The doors take the keys
// far faster than they can draw them; every key still counts, in its order, so each addressee's
// message holds the first line whole and then the x's as the editor wrapped them. ANSI callers
// write in the full-screen editor, plain ones in the line editor.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/door_dir.h"
#include "e2e/door_process.h"
#include "e2e/league_files.h"
#include "e2e/node_calls.h"
#include "messages/message_record.h"

namespace {

constexpr int kNodes = 16;
constexpr std::size_t kFlood = 5000;

std::string numbered(const char* word, int node) {
  char text[24];
  std::snprintf(text, sizeof text, "%s%02d", word, node);
  return text;
}
// The callers are records 0 to 15, their addressees 16 to 31; "Box07" finds only its own player.
std::string senderOf(int node) { return numbered("Sender", node); }
std::string addresseeOf(int node) { return numbered("Box", node); }
int addresseeRecord(int node) { return kNodes + node - 1; }
std::string userNameOf(const std::string& handle) { return handle + " Caller"; }
std::string firstLineOf(int node) { return "Node " + std::to_string(node) + " says: the first line, kept whole."; }
std::string floodOf(int node) { return firstLineOf(node) + "\r" + std::string(kFlood, 'x') + "\x1a"; }

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// The full-screen editor's text after its first line: rows of the area's 71 columns, each ended
// by CR LF and the last one shorter.
void expectFullScreenRows(const std::string& rows) {
  for (std::size_t at = 0; at < rows.size();) {
    std::size_t end = rows.find("\r\n", at);
    const bool last = end == std::string::npos;
    if (last) end = rows.size();
    const std::string row = rows.substr(at, end - at);
    EXPECT_EQ(row, std::string(last ? row.size() : 71, 'x')) << "at " << at;
    at = end + 2;
  }
}

class EditorFlood : public ::testing::TestWithParam<bool> {
 protected:
  bool ansi() const { return GetParam(); }
};

}  // namespace

TEST_P(EditorFlood, SixteenCallersFloodingAtOnceKeepTheirFirstLines) {
  DoorDir dir;
  prepareDoorDir(dir, "SystemName Test BBS\nMaxGames -1\n", 1);
  for (const char* lib : {"ZAB_ANS.ART", "ZAB_ASC.ART"})
    std::filesystem::copy_file(std::string(KESTROVA_BUILD_DIR) + "/art/" + lib, dir.path + lib);
  std::string players;
  auto player = [](const std::string& handle, int recordNo) {
    return playerImage({handle.c_str(), userNameOf(handle).c_str(), 0, 0, recordNo, 1});
  };
  for (int node = 1; node <= kNodes; ++node) players += player(senderOf(node), node - 1);
  for (int node = 1; node <= kNodes; ++node) players += player(addresseeOf(node), addresseeRecord(node));
  dir.write("PLAYER.DAT", players);

  Callers callers;
  for (int node = 1; node <= kNodes; ++node) {
    writeNodeDropFile(dir, node, userNameOf(senderOf(node)), ansi() ? 1 : 0);
    callers.push_back(callNode(dir, node));
  }
  everyone(callers, "", "Which: ");
  everyone(callers, "S", "or q)uit");
  everyone(callers, "N", "send mail to:");
  everyone(callers, [](int node) { return addresseeOf(node) + "\r"; }, "Do you mean");
  everyone(callers, "Y", ansi() ? "To: " : " 1: ");
  // The editor is on the screen once its output stops (a screen drawn before it takes a key
  // typed meanwhile as the one that stops it): only then does the flood start. Its output has
  // begun already, so the wait counts from its last byte.
  for (auto& caller : callers) ASSERT_GE(waitForScreen(*caller, caller->output().size() - 1, {"To: "}), 0);
  if (ansi()) {
    everyone(callers, floodOf, "Save Message", std::chrono::seconds(60));
    everyone(callers, "S", "Which: ");
  } else {
    // The line editor ends by itself on its fifteenth line; the keys past it are thrown away.
    // The main menu is looked for in what comes after the flood, not on the screen, where the
    // menu of before may still show.
    std::vector<std::size_t> from;
    for (std::size_t i = 0; i < callers.size(); ++i) {
      from.push_back(callers[i]->output().size());
      callers[i]->send(floodOf(static_cast<int>(i) + 1));
    }
    for (std::size_t i = 0; i < callers.size(); ++i)
      ASSERT_EQ(waitForAny(*callers[i], from[i], {"Which: "}, std::chrono::seconds(60)), 0) << callers[i]->output();
  }
  for (auto& caller : callers) caller->hangUp();
  for (auto& caller : callers) EXPECT_EQ(caller->wait(std::chrono::seconds(30)), 0);

  for (int node = 1; node <= kNodes; ++node) {
    SCOPED_TRACE("node " + std::to_string(node));
    const std::string file = dir.read(std::to_string(addresseeRecord(node)) + ".MSG");
    messages::StoredMessageView message;
    ASSERT_TRUE(messages::scanStoredMessage(file, 0, message));
    EXPECT_EQ(message.next, file.size()) << "one message";
    EXPECT_STREQ(message.header.senderHandle, senderOf(node).c_str());
    const std::string body(message.body);
    const std::string first = firstLineOf(node) + "\r\n";
    ASSERT_EQ(body.substr(0, first.size()), first) << body.substr(0, 200);
    if (ansi()) {
      expectFullScreenRows(body.substr(first.size()));
      // As many as the message holds with its row breaks, short of it by less than one x and a
      // row break; the rest of the flood was refused.
      EXPECT_LE(body.size(), messages::kMessageBodySize - 1);
      EXPECT_GE(body.size(), messages::kMessageBodySize - 3);
    } else {
      // Fourteen lines more: a word as long as a line leaves a lone blank behind and fills the
      // next line alone with its first 70 characters; the line editor joins its lines directly.
      EXPECT_EQ(body.substr(first.size()), repeated(" " + std::string(70, 'x'), 7));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Editors, EditorFlood, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "FullScreen" : "Line"; });
