// Opening a data file together with its sharing lock, in one call.
//
// Several nodes of a BBS run the door at once and share the files of the door directory. A file
// is opened with one of three sharing modes, carried onto open-file-description locks over the
// whole file (fcntl F_OFD_SETLK, flock where the file system lacks them):
//
//   deny all   -> exclusive lock   (others may neither read nor write)
//   deny write -> shared lock      (others may read, no one may write)
//   deny none  -> no lock
//
// Rules of this layer:
// - The lock is taken right after the open and lives exactly as long as the descriptor: closing
//   it (or fclose on a stream made from it) releases the lock. Nothing here keeps a lock beyond
//   the one descriptor, so no lock outlives one operation of the caller.
// - A lock that cannot be had at once is a sharing conflict (OpenStatus::Busy), the "try again"
//   answer the retry loops count. Every other failure (missing directory, no permission) is
//   OpenStatus::Failed, and retrying would not help. classifyFileError is the one place that
//   sorts errno values into the two.
// - O_TRUNC is applied only after the lock is held, so a node that meets a busy file never
//   truncates what another node is working on.
// - An exclusive lock needs a descriptor open for writing and a shared one a descriptor open for
//   reading. When the caller's access does not allow the lock asked for, the descriptor is
//   widened to read-write; when the file does not allow that (read-only file), the nearest lock
//   the descriptor allows is taken instead (shared for a reader, exclusive for a writer).
//
// Tests can make any open report a conflict or a failure before it reaches the system through
// setOpenFaultHook, and so count attempts and drive the retry loops without a second process.
//
// Held files are the one exception to "no lock outlives one operation": a file a process holds for
// as long as it lives, so that a file whose holder died (killed outright, a power cut) can be told
// from a live one and cleared. The hold is advisory: a reader that only opens and reads the file,
// or takes a read lock or deny-write sharing of its own, keeps working while it is held.
//   POSIX: a shared open-file-description lock (flock where the file system lacks them) that lives
//   with the descriptor returned; the descriptor is not inherited by programs the process starts.
//   The file is written under a temporary name and renamed into place, so the name never shows a
//   file that is not held yet. Removing asks for the exclusive lock: granted, nobody holds it.
//   Windows: an open handle that shares reading and writing but not deleting; removing tries the
//   delete, which Windows refuses while any holder's handle is open.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

enum class ShareMode { DenyNone, DenyWrite, DenyAll };

enum class OpenStatus { Opened, Busy, Failed };

struct LockedOpen {
  int fd = -1;                       // valid when status == Opened; closing it releases the lock
  OpenStatus status = OpenStatus::Failed;
  int error = 0;                     // errno of the failed step
};

// Which system call an error came from: EACCES from open() is a permission problem, from a lock
// request it is a sharing conflict.
enum class FileStep { Open, Lock };

OpenStatus classifyFileError(FileStep step, int error);

// Opens path with the POSIX flags (O_RDONLY, O_RDWR | O_CREAT, ...); created files get mode 0666
// before the umask. Then takes the lock for the sharing mode without waiting.
LockedOpen openLocked(const std::string& path, int flags, ShareMode mode);

// Test seam: consulted before every openLocked. Returning Busy or Failed makes that open report
// it without touching the file; Opened lets the open go ahead. An empty hook removes it.
using OpenFaultHook = std::function<OpenStatus(const std::string& path)>;
void setOpenFaultHook(OpenFaultHook hook);

// Puts a file of exactly these bytes at path (replacing one there) and holds it. Returns the
// holding descriptor, which closeDescriptor (platform/descriptor_io.h) lets go of, or -1 when the
// file could not be made; then nothing new is left at path. The process must not open and close
// path elsewhere while it holds it.
int createHeldFile(const std::string& path, const void* bytes, std::size_t size);
// Removes path when no process holds it (see above): true when it was removed, false when it is
// held, missing, or cannot be removed.
bool removeUnheldFile(const std::string& path);

}  // namespace platform
