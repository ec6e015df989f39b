// Moving files, and telling whether an open descriptor still has its name.
//
// A file that is appended to under a lock can be renamed away by another process between the
// appender's open and its lock: the appender then holds the lock on a file that no longer has
// the name it opened. stillNamedBy lets the appender notice that after taking the lock and open
// the name afresh. moveFileNoReplace renames without ever replacing a file already at the new
// name, so a rename cannot swallow a file that another process has just put there.
#pragma once

#include <string>

namespace platform {

// True when path names the very file open on fd (same device and inode).
bool stillNamedBy(int fd, const std::string& path);
// Renames from to to; false (and nothing moved) when to exists or the rename fails.
bool moveFileNoReplace(const std::string& from, const std::string& to);
// Renames from to to, replacing a file already at to in one step (readers of to see the old
// file or the new one, never neither). errno EBUSY: another process holds the file at to so
// that it cannot be replaced now (Windows before 10 with any open file, or a deleted file still
// held), the busy case that is worth another attempt.
bool replaceByRename(const std::string& from, const std::string& to);
// True where a file this process holds open can still be replaced by a rename or removed (POSIX
// systems); Windows refuses both while the holder's handle is open.
bool heldFilesCanBeReplaced();
// Creates a new file from a name ending in "XXXXXX", which is replaced by characters that make
// it unique; the file gets the mode a newly created file gets. Returns the descriptor open for
// writing, or -1 with errno set.
int createUniqueFile(std::string& nameTemplate);
// The size of the file open on fd; -1 when it cannot be found.
long descriptorSize(int fd);
// Cuts the file open on fd to size bytes.
bool truncateDescriptor(int fd, long size);

// One file told apart from any other that later takes its name. A file that is removed and
// made again under the same name (a tournament wiped and started afresh) is another file, even
// where the file system hands the freed number to the new one: on POSIX systems the mark keeps
// a plain descriptor of the file open (no lock, no access that bars anyone), so its inode cannot
// be freed and used again while the mark lives; on Windows it keeps the volume and the file's
// index, whose sequence part changes when NTFS reuses the entry, and holds no handle, so that
// the file can still be deleted.
class FileMark {
 public:
  FileMark() = default;
  ~FileMark();
  FileMark(const FileMark&) = delete;
  FileMark& operator=(const FileMark&) = delete;

  // Marks the file open on fd, which path names. False (and nothing marked) when that fails.
  bool mark(int fd, const std::string& path);
  bool marked() const { return marked_; }
  // True when fd is open on the marked file.
  bool isOpenOn(int fd) const;
  void clear();

 private:
  bool marked_ = false;
  int pin_ = -1;
  unsigned long long volume_ = 0;
  unsigned long long index_ = 0;
};

}  // namespace platform
