// Counting on from the last netmail number a run wrote.
#include "fidonet/message_numbering.h"

#include <climits>

#include "fidonet/netmail.h"

namespace fidonet {
namespace {

MessageNumbering* current = nullptr;

}  // namespace

MessageNumbering::MessageNumbering() : outer_(current) { current = this; }

MessageNumbering::~MessageNumbering() { current = outer_; }

MessageNumbering* MessageNumbering::held() { return current; }

long MessageNumbering::first(const std::string& dir) {
  if (next_ == 0 || dir != dir_) {
    dir_ = dir;
    next_ = nextMessageNumber(dir);
  }
  return next_;
}

void MessageNumbering::written(const std::string& dir, long number) {
  if (dir != dir_) return;
  // Past the largest number there is, the next message finds it taken and fails, as a fresh
  // read of the directory would have it.
  next_ = number == LONG_MAX ? LONG_MAX : number + 1;
}

}  // namespace fidonet
