#pragma once
// Saving a file again by writing only what changed since this program saved it last.
//
// A save writes its whole image, as always, but through a `SavedImageStream`. The large pieces whose
// content their owner keeps apart (a line's sample blocks) are announced just before they are written
// (`alreadyInFile`): a piece is one block or a run of blocks, named by the ids of its first and last
// block (ids no other block ever has), with the serial of its last change (`nextChangeSerial`, taken
// at every change). In a save of changes the stream answers true, and the writer skips the piece, when
// the file already holds that very piece, unchanged since, at that very place; every other byte is
// looked at, and only the runs that differ from what the last save left (`changedPieces`) go to the
// file. When the layout moved (a piece at another place, another size, a seek), `changesFit` is false
// and the file is rewritten whole.
//
// A whole rewrite goes through the stream too (recording): the bytes go on to the real file, and the
// stream notes the image for the next save of changes. The image keeps the places of the pieces and,
// for every byte outside the pieces that cannot change any more (a line's full blocks), a digest of
// each run of 64 bytes: the next save compares its bytes with those digests, so the image costs an
// eighth of the head of the file and of one block per owner, and a save holds no copy of the file.
//
// Main thread (the stream); the serial on any thread.

#include "foundation/util/file_identity.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace foundation::util {

// A new serial, larger than every one before: the mark of a change, or the id of a new piece.
std::uint64_t nextChangeSerial();
// The largest serial handed out so far.
std::uint64_t lastChangeSerial();

// The bytes compared as one: a run that differs from the last save's is written whole.
inline constexpr qint64 kCompareRun = 64;

// What a save left in its file.
struct SavedImage {
    // A piece: one block or a run of blocks, from the first block's id to the last one's.
    struct Place {
        qint64 offset = 0;
        qint64 length = 0;
        std::uint64_t first = 0;
        std::uint64_t last = 0;
    };
    // The digest of each run of kCompareRun bytes from offset (the last run may be shorter).
    struct Digests {
        qint64 offset = 0;
        qint64 size = 0;
        std::vector<std::uint64_t> runs;
    };
    QString fileName;
    FileIdentity identity;
    qint64 size = 0;
    // Every change with a serial up to this one is in the file.
    std::uint64_t serial = 0;
    std::vector<Place> places;   // every announced piece, by offset
    std::vector<Digests> known;  // what the next comparison needs, by offset
};

// One run of changed bytes and its place in the file.
struct ChangedPiece {
    qint64 offset = 0;
    QByteArray bytes;
};

// A piece a writer is about to write.
struct AnnouncedPiece {
    qint64 length = 0;
    std::uint64_t first = 0;      // the id of its first block
    std::uint64_t last = 0;       // the id of its last block (the first one's for a single block)
    std::uint64_t changedAt = 0;  // the largest serial of a change in it
    // It may change before the next save (the last block of a line): its digests are kept for comparing.
    bool mayChangeAgain = false;
};

class SavedImageStream : public QIODevice {
public:
    // Recording: every byte goes on to target (a whole rewrite); the image is noted.
    explicit SavedImageStream(QIODevice& target);
    // Changes: the file holds previous; what differs from it is gathered.
    explicit SavedImageStream(const SavedImage& previous);

    // The stream behind a device a writer was given, or nullptr.
    static SavedImageStream* of(QIODevice& stream);

    // The piece comes next. True: the file holds it at this place already, and the position has moved
    // past it (write nothing); false: write it.
    bool alreadyInFile(const AnnouncedPiece& piece);

    // Changes: whether every byte of the new image is either gathered or known to be in the file, at
    // the file's size.
    bool changesFit() const;
    // Changes: the runs of bytes that differ from the last save's. Called once the writer is done.
    std::vector<ChangedPiece> changedPieces();
    // The image of this save, for the next one. Called once, when the writer is done.
    SavedImage image(const QString& fileName, const FileIdentity& identity);

    qint64 size() const override { return end_; }
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    // The bytes written since the last piece boundary or gap, looked at run by run.
    struct Region {
        bool open = false;
        bool kept = true;  // its digests go into the next image
        SavedImage::Digests digests;
        const SavedImage::Digests* before = nullptr;  // the last save's digests of the same bytes
        std::size_t runsDone = 0;
        std::array<char, kCompareRun> pending{};
        qint64 pendingSize = 0;
    };
    void note(qint64 offset, const char* data, qint64 size, bool kept);
    void openRegion(qint64 offset, bool kept);
    void closeRegion();
    void finishRun(const char* bytes, qint64 size);
    bool previousPlaceHolds(qint64 offset, const AnnouncedPiece& piece);
    const SavedImage::Digests* previousDigestsAt(qint64 offset) const;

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
    std::vector<SavedImage::Digests> known_;
    Region region_;
    std::vector<ChangedPiece> changed_;
};

}  // namespace foundation::util
