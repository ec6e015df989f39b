// The few things done with an open data-file descriptor (as openLocked returns it) besides
// reading it through a stream: writing at a position, closing it, making a stream of it, and a
// stream's size.
//
// Rules: closing a descriptor, or the stream made from it, releases its sharing lock; a stream
// takes the descriptor over, so it is closed through the stream only.
#pragma once

#include <cstddef>
#include <cstdio>

namespace platform {

// Reads size bytes from offset from the start of the file; false when fewer than size came.
bool readAt(int fd, long offset, void* data, std::size_t size);
// Writes size bytes at offset from the start of the file; false when not all of them went out.
bool writeAt(int fd, long offset, const void* data, std::size_t size);
void closeDescriptor(int fd);
// A stdio stream on fd ("rb", "r+b", "w", "a+" ...); nullptr when none can be made, and then fd
// is still open and the caller's to close.
std::FILE* streamOnDescriptor(int fd, const char* mode);
// The size in bytes of the file under an open stream; -1 when it cannot be found.
long streamFileSize(std::FILE* stream);

}  // namespace platform
