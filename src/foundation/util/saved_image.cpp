#include "foundation/util/saved_image.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace foundation::util {

namespace {

std::atomic<std::uint64_t>& changeSerial() {
    static std::atomic<std::uint64_t> serial{0};
    return serial;
}

// Changed bytes are found in runs of this many; a run costs a journal entry of 12 bytes.
constexpr qint64 kCompareRun = 64;

}  // namespace

std::uint64_t nextChangeSerial() {
    return changeSerial().fetch_add(1) + 1;
}

std::uint64_t lastChangeSerial() {
    return changeSerial().load();
}

SavedImageStream::SavedImageStream(QIODevice& target) : target_(&target), serial_(lastChangeSerial()) {
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

SavedImageStream::SavedImageStream(const SavedImage& previous)
    : previous_(&previous), serial_(lastChangeSerial()) {
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

SavedImageStream* SavedImageStream::of(QIODevice& stream) {
    return dynamic_cast<SavedImageStream*>(&stream);
}

bool SavedImageStream::seek(qint64 pos) {
    // Only the stream itself moves past pieces; a writer going back to patch a byte breaks the
    // image (a whole rewrite follows) and is passed on to a real file.
    if (!skipping_ && pos != this->pos()) {
        fits_ = false;
        if (target_ && !target_->seek(pos))
            return false;
    }
    return QIODevice::seek(pos);
}

qint64 SavedImageStream::readData(char*, qint64) {
    return -1;
}

qint64 SavedImageStream::writeData(const char* data, qint64 maxSize) {
    if (target_ && target_->write(data, maxSize) != maxSize) {
        setErrorString(target_->errorString());
        return -1;
    }
    const qint64 at = pos();
    // A piece is a region of its own, so that the next save finds it whole.
    qint64 done = 0;
    while (done < maxSize) {
        const qint64 here = at + done;
        qint64 run = maxSize - done;
        if (here < pieceStart_)
            run = std::min(run, pieceStart_ - here);
        else if (here < pieceEnd_)
            run = std::min(run, pieceEnd_ - here);
        const bool inPiece = here >= pieceStart_ && here < pieceEnd_;
        note(here, data + done, run, !inPiece || pieceKept_);
        done += run;
    }
    end_ = std::max(end_, at + maxSize);
    return maxSize;
}

void SavedImageStream::note(qint64 offset, const char* data, qint64 size, bool kept) {
    // A whole rewrite keeps only what the next comparison needs; a save of changes gathers all.
    if (!kept && !previous_)
        return;
    const bool startsAnew = regions_.empty() || !regions_.back().fresh || regions_.back().kept != kept ||
                            regions_.back().offset + regions_.back().bytes.size() != offset ||
                            offset == pieceStart_ || offset == pieceEnd_;
    if (startsAnew)
        regions_.push_back(Region{offset, QByteArray(), kept, true});
    regions_.back().bytes.append(data, size);
}

bool SavedImageStream::previousPlaceHolds(qint64 offset, std::uint64_t piece) {
    const std::vector<SavedImage::Place>& places = previous_->places;
    while (placeCursor_ < places.size() && places[placeCursor_].offset < offset)
        ++placeCursor_;
    return placeCursor_ < places.size() && places[placeCursor_].offset == offset &&
           places[placeCursor_].piece == piece;
}

const SavedImage::Bytes* SavedImageStream::previousBytesCovering(qint64 offset, qint64 size) const {
    const std::vector<SavedImage::Bytes>& known = previous_->known;
    auto after = std::upper_bound(known.begin(), known.end(), offset,
                                  [](qint64 o, const SavedImage::Bytes& b) { return o < b.offset; });
    if (after == known.begin())
        return nullptr;
    const SavedImage::Bytes& b = *std::prev(after);
    return offset + size <= b.offset + b.bytes.size() ? &b : nullptr;
}

bool SavedImageStream::alreadyInFile(qint64 length, std::uint64_t piece, std::uint64_t changedAt,
                                     bool mayChangeAgain) {
    const qint64 at = pos();
    places_.push_back({at, piece});
    pieceStart_ = at;
    pieceEnd_ = at + length;
    pieceKept_ = mayChangeAgain;
    if (!previous_)
        return false;
    // A save that will be redone whole gathers nothing more.
    bool there = !fits_;
    if (fits_ && changedAt <= previous_->serial && previousPlaceHolds(at, piece)) {
        there = true;
        if (mayChangeAgain) {
            // Its bytes stay known for the next comparison.
            if (const SavedImage::Bytes* b = previousBytesCovering(at, length)) {
                QByteArray bytes = b->offset == at && b->bytes.size() == length
                                       ? b->bytes
                                       : b->bytes.mid(at - b->offset, length);
                regions_.push_back(Region{at, std::move(bytes), true, false});
            }
        }
    }
    if (there) {
        skipping_ = true;
        QIODevice::seek(at + length);
        skipping_ = false;
        end_ = std::max(end_, at + length);
    }
    return there;
}

bool SavedImageStream::changesFit() const {
    return previous_ && fits_ && end_ == previous_->size;
}

std::vector<ChangedPiece> SavedImageStream::changedPieces() const {
    std::vector<ChangedPiece> pieces;
    for (const Region& r : regions_) {
        if (!r.fresh)
            continue;
        const qint64 size = r.bytes.size();
        qint64 runStart = -1;
        for (qint64 i = 0; i <= size; i += kCompareRun) {
            bool differs = false;
            const qint64 n = std::min(kCompareRun, size - i);
            if (n > 0) {
                const SavedImage::Bytes* b = previousBytesCovering(r.offset + i, n);
                differs = !b || std::memcmp(b->bytes.constData() + (r.offset + i - b->offset),
                                            r.bytes.constData() + i, std::size_t(n)) != 0;
            }
            if (differs && runStart < 0)
                runStart = i;
            if (!differs && runStart >= 0) {
                pieces.push_back({r.offset + runStart, r.bytes.mid(runStart, std::min(i, size) - runStart)});
                runStart = -1;
            }
        }
        if (runStart >= 0)
            pieces.push_back({r.offset + runStart, r.bytes.mid(runStart)});
    }
    return pieces;
}

SavedImage SavedImageStream::image(const QString& fileName, const FileIdentity& identity) const {
    SavedImage out;
    if (!fits_)
        return out;  // no image: the next save rewrites the file whole
    out.fileName = fileName;
    out.identity = identity;
    out.size = end_;
    out.serial = serial_;
    out.places = places_;
    for (const Region& r : regions_) {
        if (r.kept)
            out.known.push_back({r.offset, r.bytes});
    }
    return out;
}

}  // namespace foundation::util
