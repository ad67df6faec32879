#pragma once
// Saving a whole document again by writing only what changed since this program saved it last.
//
// The document written last (one file at a time) keeps its image (foundation/util/saved_image.h).
// A save of the same file, which no one changed since (same identity on the disk) and whose lines'
// blocks stayed where they were, writes the changed bytes in place through a journal
// (foundation/util/file_journal.h): between block boundaries the head of the file and the last
// block of each line. Any other save - another name, a line that needed a new block, a changed layout,
// a file touched by another program, a file with a second name - rewrites the file whole as before and
// notes its image for the next save. The bytes on the disk are the same either way.
//
// Main thread.

#include <QString>

namespace mainwindow {

// Writes blocks 1 to 6 (the whole layout) to the file; false with error set when that failed, the
// previous file then whole (or, after a failed write in place, whole again at the next save or start).
bool writeWholeDocument(const QString& fileName, QString* error);

// The next save of fileName (every file when empty) rewrites it whole: the file is replaced or
// written by another path.
void forgetSavedImage(const QString& fileName = QString());

}  // namespace mainwindow
