#pragma once
// Saving a file again by writing only what changed since this program saved it last.
//
// A save writes its whole image, as always, but through a `SavedImageStream`. The large pieces whose
// content their owner keeps apart (a line's sample blocks) are announced just before they are written
// (`alreadyInFile`): each piece has an id no other piece ever has, and the serial of its last change
// (`nextChangeSerial`, taken at every change). In a save of changes the stream answers true, and the
// writer skips the piece, when the file already holds that very piece, unchanged since, at that very
// place; every other byte is gathered, and only what differs from the bytes the last save left
// (`changedPieces`) goes to the file. When the layout moved (a piece at another place, another size, a
// seek), `changesFit` is false and the file is rewritten whole.
//
// A whole rewrite goes through the stream too (recording): the bytes go on to the real file, and the
// stream notes the image for the next save of changes. The image keeps the places of the pieces and a
// copy of every byte outside the pieces that cannot change any more (a line's full blocks), so its
// memory is the head of the file and one piece per owner.
//
// Main thread (the stream); the serial on any thread.

#include "foundation/util/file_identity.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <vector>

namespace foundation::util {

// A new serial, larger than every one before: the mark of a change, or the id of a new piece.
std::uint64_t nextChangeSerial();
// The largest serial handed out so far.
std::uint64_t lastChangeSerial();

// What a save left in its file.
struct SavedImage {
    struct Place {
        qint64 offset = 0;
        std::uint64_t piece = 0;
    };
    struct Bytes {
        qint64 offset = 0;
        QByteArray bytes;
    };
    QString fileName;
    FileIdentity identity;
    qint64 size = 0;
    // Every change with a serial up to this one is in the file.
    std::uint64_t serial = 0;
    std::vector<Place> places;  // every announced piece, by offset
    std::vector<Bytes> known;   // the bytes kept for the next comparison, by offset
};

// One run of changed bytes and its place in the file.
struct ChangedPiece {
    qint64 offset = 0;
    QByteArray bytes;
};

class SavedImageStream : public QIODevice {
public:
    // Recording: every byte goes on to target (a whole rewrite); the image is noted.
    explicit SavedImageStream(QIODevice& target);
    // Changes: the file holds previous; what differs from it is gathered.
    explicit SavedImageStream(const SavedImage& previous);

    // The stream behind a device a writer was given, or nullptr.
    static SavedImageStream* of(QIODevice& stream);

    // A piece of length bytes comes next. True: the file holds it at this place already, and the
    // position has moved past it (write nothing); false: write it. mayChangeAgain: the piece may
    // change before the next save (the last block of a line), so its bytes are kept for comparing.
    bool alreadyInFile(qint64 length, std::uint64_t piece, std::uint64_t changedAt, bool mayChangeAgain);

    // Changes: whether every byte of the new image is either gathered or known to be in the file, at
    // the file's size.
    bool changesFit() const;
    // Changes: the gathered bytes that differ from the last save's, in runs.
    std::vector<ChangedPiece> changedPieces() const;
    // The image of this save, for the next one.
    SavedImage image(const QString& fileName, const FileIdentity& identity) const;

    qint64 size() const override { return end_; }
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    struct Region {
        qint64 offset = 0;
        QByteArray bytes;
        bool kept = true;   // goes into the next image
        bool fresh = true;  // written in this save (false: carried over from the last image)
    };
    void note(qint64 offset, const char* data, qint64 size, bool kept);
    bool previousPlaceHolds(qint64 offset, std::uint64_t piece);
    const SavedImage::Bytes* previousBytesCovering(qint64 offset, qint64 size) const;

    QIODevice* target_ = nullptr;
    const SavedImage* previous_ = nullptr;
    std::uint64_t serial_ = 0;
    bool fits_ = true;
    bool skipping_ = false;
    qint64 end_ = 0;
    qint64 pieceStart_ = -1;
    qint64 pieceEnd_ = -1;
    bool pieceKept_ = true;
    std::size_t placeCursor_ = 0;
    std::vector<SavedImage::Place> places_;
    std::vector<Region> regions_;
};

}  // namespace foundation::util
