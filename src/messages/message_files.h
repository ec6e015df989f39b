// The message files on disk: their names, the one way to append to them, and the reading copy.
//
// Appending and reading meet in the player's <recordNo>.MSG. Writers (this door on any node, and
// the league's inbound merge) append one whole record in one write while they hold the file's
// exclusive lock. The reader never reads the .MSG itself: under the same lock it renames the
// file to <recordNo>.TMP, its private reading copy, and later appends start a new .MSG.
//
// The lock belongs to the file, not to its name, so a writer that opened the .MSG just before
// the reader renamed it would get the lock on the reading copy. Every writer therefore checks,
// once it holds the lock, that the name still leads to the file it holds, and opens the name
// afresh when it does not. So a message is always appended to a file that still carries the
// .MSG name, and no append can slip into a copy that is being read or has been deleted.
//
// A reading copy holds only messages the caller has not finished with: each message shown is
// taken out of it once the caller is done with it, and a copy left by a call that ended midway
// (carrier loss, a copy that could not be opened) is read again, before anything newer, at the
// next reading. The same caller may be reading on two nodes at once: each reads the copy afresh
// before every message, and takes out only the message it showed, found by its bytes in the copy
// as it is on disk now, so one node never removes what the other has not shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace messages {

// True when a player of that home BBS keeps messages here, in a <recordNo>.MSG (players from
// before the league, home 0, included); others get theirs through the outbound file.
bool isHomeHere(std::int16_t homeBbs);

std::string playerMessagePath(int recordNo);   // <recordNo>.MSG in the door directory
std::string readingCopyPath(int recordNo);     // <recordNo>.TMP
std::string outboundMessageName(int bbs);      // OUT\ZAB_KS_M.<bbs>, as the door names it
std::string outboundMessagePath(int bbs);      // the same in the door directory

// Appends the record (a stored message, or an outbound record) to the message file, creating
// it when missing, in one write under the file's exclusive lock. False when the file could not
// be opened or written, with the errno of the failure in *error when given; a write that failed
// part way is taken back, so the file never holds half a record.
bool appendMessageRecord(const std::string& path, std::string_view record, int* error = nullptr);

// Makes the player's waiting .MSG their reading copy. False when there is nothing to read (no
// .MSG, or it could not be had: then it stays for the next time). An existing reading copy is
// never replaced; one left from an earlier reading is read first (readingCopyPath exists).
bool takeReadingCopy(int recordNo);
// The bytes of the reading copy; false when it cannot be opened.
bool loadReadingCopy(int recordNo, std::string& data);
// Takes the stored message (its record's bytes, as the copy held them when it was shown) out
// of the reading copy, under the copy's exclusive lock; the copy goes when nothing is left. A
// message no longer in the copy (another node of the same caller took it out) leaves the copy
// as it is. The copy is replaced whole or not at all: false when that failed, and the message
// is then shown again next time.
bool dropShownMessage(int recordNo, std::string_view record);

}  // namespace messages
