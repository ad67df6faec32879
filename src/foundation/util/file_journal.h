#pragma once
// Writing changed pieces into a file in place so that a power cut leaves the old or the new file.
//
// `writeInPlace` first writes the pieces, their places and the bytes they replace to a journal beside
// the file ("<file>.jnl") and has the disk keep it (file and folder), then writes them into the file
// and has the disk keep that, then removes the journal. The file may grow (pieces past its end:
// records appended) or shrink. A cut before the journal is kept leaves the file untouched (a torn
// journal fails its check); a cut after it leaves a journal that `settleJournal` applies.
//
// Whoever opens or replaces a file first settles its leftover journal: applied when it is whole and
// belongs to the file, otherwise dropped. It belongs when the file is the one it was written for (same
// inode, a size between the one before and the one after) and holds at every place of every piece
// the bytes the piece replaces or already its new ones: inode numbers are reused, and the day parts of
// one layout all have the same size. Applying is idempotent, so a journal whose removal the cut undid
// does no harm.
//
// Both report each outcome to the save monitor, as every writer does; a journal applied or dropped is
// told to the listener (the program writes it to its text log). Main thread; the listener on any.

#include <QString>

#include <functional>
#include <vector>

namespace foundation::util {

struct ChangedPiece;

// The journal of a file.
QString journalName(const QString& path);

// Writes the pieces into the file at path, which must have size bytes, gives it newSize bytes (size
// when negative; every piece lies inside it), and keeps them. False, with why set, when a step failed;
// the journal then stays where it may be needed.
bool writeInPlace(const QString& path, qint64 size, const std::vector<ChangedPiece>& pieces,
                  QString* why = nullptr, qint64 newSize = -1);

enum class JournalSettled {
    None,     // no journal
    Applied,  // the file now holds the interrupted save
    Dropped,  // torn or not the file's: removed, the file untouched
    Failed,   // whole, but the file could not be written: the journal stays for a later try
};
JournalSettled settleJournal(const QString& path);

// Told of each leftover journal applied or dropped, with the file it was for; an empty function
// removes the listener.
using JournalSettledListener = std::function<void(const QString& path, JournalSettled outcome)>;
void setJournalSettledListener(JournalSettledListener listener);

}  // namespace foundation::util
