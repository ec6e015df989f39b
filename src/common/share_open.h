// The shared opens: every data file of the door directory is opened through these, so that
// several nodes can use the files at once. Writers take a file exclusively for one operation,
// readers keep writers out but let other readers in, and an open that meets a sharing conflict
// is retried: one attempt and up to 50 retries, the first 10 at once and 50 ms before each later
// one. Only a sharing conflict is retried; any other failure ends the attempts at once.
#pragma once

#include <cstdio>
#include <string>

namespace common {

// Extra open flag for nopen: let other nodes read and write while the file is open.
constexpr int kDenyNone = 0x40000000;

// Sharing request of nfopen.
enum class Share { DenyWrite = 0, DenyAll = 1, DenyNone = 2 };

// POSIX open flags (O_RDONLY, O_RDWR | O_CREAT, ...) plus kDenyNone. Sharing mode: deny none
// with kDenyNone, deny write for a plain read-only open, deny all otherwise. Returns a file
// descriptor holding its lock until closed, or -1 with errno saying why.
int nopen(const std::string& path, int flags);
// DenyAll: read and write, created when missing, stream mode "r+b". DenyWrite and DenyNone:
// read-only, created when missing, stream mode "rb".
std::FILE* nfopen(const std::string& path, Share share);
// The third open: a stream mode such as "rt" or "r+b" directly; 51 quick attempts whatever the
// failure; "r+" on a missing file creates it.
std::FILE* openStreamRetry(const std::string& path, const char* mode, Share share);

// platform::replaceFileAtomically with the opens' retries while another node holds the file
// (EBUSY): bulletins, the configuration and the message reading copy are replaced through it.
bool replaceFileRetrying(const std::string& path, const std::string& data, int* error = nullptr);

// Every pause of the program goes through here (KESTROVA_PAUSE_LIMIT_MS, set by tests, caps it).
void pause(int milliseconds);

}  // namespace common
