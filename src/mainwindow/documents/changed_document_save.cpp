#include "mainwindow/documents/changed_document_save.h"

#include "foundation/time/time_scale.h"
#include "foundation/util/file_identity.h"
#include "foundation/util/file_journal.h"
#include "foundation/util/saved_image.h"
#include "mainwindow/documents/document_blocks.h"

#include <optional>

namespace mainwindow {

namespace {

namespace fu = foundation::util;

fu::SavedImage& lastSaved() {
    static fu::SavedImage image;
    return image;
}

// The file on the disk is the one the last save left: nobody replaced or wrote it since, and it has
// no second name through which a write in place would change another file too.
bool fileIsLastSaved(const QString& fileName) {
    const fu::SavedImage& last = lastSaved();
    if (last.fileName.isEmpty() || last.fileName != fileName)
        return false;
    const std::optional<fu::FileIdentity> now = fu::fileIdentity(fileName);
    return now && *now == last.identity && now->links == 1;
}

bool writeBlocks(QIODevice& stream, QString* error) {
    return writeDocumentBlocks(stream, DocumentLayout::Whole, foundation::time::kInvalidTime,
                               foundation::time::kInvalidTime, error);
}

// Noted after the file reached its new state; a file that cannot be looked at is rewritten next time.
void noteImage(fu::SavedImageStream& stream, const QString& fileName) {
    const std::optional<fu::FileIdentity> identity = fu::fileIdentity(fileName);
    lastSaved() = identity ? stream.image(fileName, *identity) : fu::SavedImage{};
}

}  // namespace

void forgetSavedImage(const QString& fileName) {
    if (fileName.isEmpty() || lastSaved().fileName == fileName)
        lastSaved() = fu::SavedImage{};
}

bool writeWholeDocument(const QString& fileName, QString* error) {
    if (fileIsLastSaved(fileName)) {
        fu::SavedImageStream changes(lastSaved());
        if (!writeBlocks(changes, error))
            return false;  // nothing was written: the file stays as the last save left it
        if (changes.changesFit()) {
            QString why;
            const bool written = fu::writeInPlace(fileName, changes.size(), changes.changedPieces(), &why);
            if (!written) {
                forgetSavedImage();
                if (error)
                    *error = why;
                return false;
            }
            noteImage(changes, fileName);
            return true;
        }
        // A line needed a new block, or the layout moved: the file is written whole.
    }
    forgetSavedImage();
    std::optional<fu::SavedImageStream> recording;
    const bool written = replaceDocumentFile(fileName, false, error, [&](QIODevice& file) {
        recording.emplace(file);
        return writeBlocks(*recording, error);
    });
    if (written)
        noteImage(*recording, fileName);
    return written;
}

}  // namespace mainwindow
