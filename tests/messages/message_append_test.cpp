// Appends from several processes at once, as several nodes and the league merge make them, with
// and without a reader taking the file over meanwhile: every message arrives once, whole.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "messages/message_files.h"
#include "messages/message_fixtures.h"
#include "messages/message_record.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "support/door_harness.h"

namespace {

constexpr int kPlayer = 4;

// Message seq of writer w: its handle says who and which, its body (of a length that varies up
// to 3000 bytes) repeats that, so a torn or interleaved record shows.
std::string tag(int writer, int seq) { return "w" + std::to_string(writer) + "-" + std::to_string(seq); }
std::string bodyOf(const std::string& tag, int seq) {
  std::string body;
  while (body.size() < static_cast<std::size_t>(100 + (seq * 397) % 2900)) body += tag + ";";
  return body;
}

// Forks writers that wait at a common start, then each append their messages.
class Writers {
 public:
  Writers(int count, int perWriter) {
    int start[2];
    EXPECT_EQ(::pipe(start), 0);
    for (int w = 0; w < count; ++w) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::close(start[1]);
        platform::setClock(nullptr);  // the retry pauses are real between processes
        char go;
        if (::read(start[0], &go, 1) != 1) ::_exit(3);
        for (int seq = 0; seq < perWriter; ++seq) {
          const std::string t = tag(w, seq);
          if (!messages::appendMessageRecord(messages::playerMessagePath(kPlayer),
                                             storedMessageBytes(t, "", 0, bodyOf(t, seq)))) {
            ::_exit(1);
          }
        }
        ::_exit(0);
      }
      pids_.push_back(pid);
    }
    ::close(start[0]);
    const std::string go(static_cast<std::size_t>(count), 'g');
    EXPECT_EQ(::write(start[1], go.data(), go.size()), static_cast<ssize_t>(go.size()));
    ::close(start[1]);
  }
  // True while any writer runs; reaps those that ended and counts failures.
  bool running() {
    for (auto it = pids_.begin(); it != pids_.end();) {
      int status = 0;
      if (::waitpid(*it, &status, WNOHANG) == *it) {
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
        it = pids_.erase(it);
      } else {
        ++it;
      }
    }
    return !pids_.empty();
  }
  void waitAll() {
    while (running()) ::usleep(1000);
  }
  int failed = 0;

 private:
  std::vector<pid_t> pids_;
};

// Every record of the bytes: whole, and once each. Returns the tags found.
std::multiset<std::string> recordsIn(const std::string& data) {
  std::multiset<std::string> tags;
  messages::StoredMessageView view;
  for (std::size_t at = 0; messages::scanStoredMessage(data, at, view); at = view.next) {
    EXPECT_FALSE(view.damaged) << "at " << at;
    const std::string t(view.header.senderHandle);
    const int seq = std::stoi(t.substr(t.find('-') + 1));
    EXPECT_EQ(view.body, bodyOf(t, seq)) << t;
    tags.insert(t);
  }
  return tags;
}

void expectAllOnce(const std::multiset<std::string>& tags, int writers, int perWriter) {
  EXPECT_EQ(tags.size(), static_cast<std::size_t>(writers * perWriter));
  for (int w = 0; w < writers; ++w)
    for (int seq = 0; seq < perWriter; ++seq) EXPECT_EQ(tags.count(tag(w, seq)), 1u) << tag(w, seq);
}

class MessageAppend : public ::testing::Test {
 protected:
  void SetUp() override { platform::setClock(nullptr); }
  void TearDown() override { platform::setClock(&door_.clock()); }
  DoorHarness door_;
};

}  // namespace

TEST_F(MessageAppend, WritersAtTheSameMomentNeitherLoseNorInterleave) {
  constexpr int kWriters = 6, kEach = 40;
  Writers writers(kWriters, kEach);
  writers.waitAll();
  EXPECT_EQ(writers.failed, 0);
  expectAllOnce(recordsIn(door_.readFile("4.MSG")), kWriters, kEach);
}

// A writer that opened the .MSG just before the reader renamed it must not append to the
// reading copy. The moment is short, so this meets it on some runs only; the name check that
// closes it is pinned down in FileMoves.
TEST_F(MessageAppend, AReaderTakingTheFileOverMeanwhileMissesNothing) {
  constexpr int kWriters = 6, kEach = 100;
  Writers writers(kWriters, kEach);
  std::string collected;
  int copies = 0;
  auto readOnce = [&] {
    if (!messages::takeReadingCopy(kPlayer)) return;
    std::string data;
    ASSERT_TRUE(messages::loadReadingCopy(kPlayer, data));
    collected += data;
    platform::removeFile(messages::readingCopyPath(kPlayer));
    ++copies;
  };
  while (writers.running()) readOnce();
  readOnce();
  EXPECT_EQ(writers.failed, 0);
  EXPECT_GE(copies, 1);
  expectAllOnce(recordsIn(collected), kWriters, kEach);
  EXPECT_FALSE(platform::fileExists(door_.path("4.MSG")));
  EXPECT_FALSE(platform::fileExists(door_.path("4.TMP")));
}

TEST_F(MessageAppend, AFailedWriteLeavesNoHalfRecord) {
  // A directory where the file should be cannot be written: nothing is left behind either.
  platform::makeDirectory(door_.path("OUT"));
  platform::makeDirectory(door_.path("OUT/ZAB_KS_M.2"));
  EXPECT_FALSE(messages::appendMessageRecord(messages::outboundMessagePath(2), "record"));
  EXPECT_TRUE(messages::appendMessageRecord(messages::outboundMessagePath(3), "one"));
  EXPECT_TRUE(messages::appendMessageRecord(messages::outboundMessagePath(3), "two"));
  EXPECT_EQ(door_.readFile("OUT/ZAB_KS_M.3"), "onetwo");
}
