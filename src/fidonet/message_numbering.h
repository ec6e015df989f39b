// The numbers of the netmail that one run writes.
//
// Finding the next free number means reading the whole netmail directory, so a run that writes
// thousands of messages (a hub forwarding a day's packets to every member) would read it
// thousands of times over, each time longer by what the run wrote before. While a
// MessageNumbering is held, the directory is read for the run's first message only, and each
// later message takes the number after the last one written. Each file is still created
// exclusively: a number that another program took meanwhile is passed over. Without one held,
// every message reads the directory afresh.
#pragma once

#include <string>

namespace fidonet {

class MessageNumbering {
 public:
  // Held from here to the end of the scope; a numbering held inside another one starts afresh
  // and gives the outer one back at its end.
  MessageNumbering();
  ~MessageNumbering();
  MessageNumbering(const MessageNumbering&) = delete;
  MessageNumbering& operator=(const MessageNumbering&) = delete;

  // The numbering held now, or nullptr.
  static MessageNumbering* held();

  // The number to try first for a message in dir: read from the directory the first time (and
  // whenever the directory is another one than before), then the one after the last written.
  long first(const std::string& dir);
  // number in dir now holds a message of this run.
  void written(const std::string& dir, long number);

 private:
  MessageNumbering* outer_;
  std::string dir_;
  long next_ = 0;
};

}  // namespace fidonet
