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

// A bijection of 64-bit words that spreads every input bit over the whole word.
std::uint64_t mixWord(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

// The digest of a run: the sum of each word mixed with its own position. A change of one word always
// changes the sum (each word's mix is a bijection); changes of several words cancel out only by the
// chance of 2^-64.
std::uint64_t digestOf(const char* bytes, qint64 size) {
    constexpr std::size_t kWords = kCompareRun / 8;
    std::uint64_t words[kWords] = {};
    std::memcpy(words, bytes, std::size_t(size));
    std::uint64_t sum = std::uint64_t(size);
    for (std::size_t i = 0; i < kWords; ++i)
        sum += mixWord(words[i] + 0x9e3779b97f4a7c15ULL * (i + 1));
    return mixWord(sum);
}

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
    // A whole rewrite keeps only what the next comparison needs; a save of changes looks at all, unless
    // it is to be redone whole anyway.
    if ((!kept && !previous_) || (previous_ && !fits_))
        return;
    const Region& r = region_;
    const bool startsAnew = !r.open || r.kept != kept || r.digests.offset + r.digests.size != offset ||
                            offset == pieceStart_ || offset == pieceEnd_;
    if (startsAnew)
        openRegion(offset, kept);
    Region& open = region_;
    open.digests.size += size;
    if (open.pendingSize > 0) {
        const qint64 take = std::min(size, kCompareRun - open.pendingSize);
        std::memcpy(open.pending.data() + open.pendingSize, data, std::size_t(take));
        open.pendingSize += take;
        data += take;
        size -= take;
        if (open.pendingSize < kCompareRun)
            return;
        open.pendingSize = 0;
        finishRun(open.pending.data(), kCompareRun);
    }
    for (; size >= kCompareRun; data += kCompareRun, size -= kCompareRun)
        finishRun(data, kCompareRun);
    std::memcpy(open.pending.data(), data, std::size_t(size));
    open.pendingSize = size;
}

void SavedImageStream::openRegion(qint64 offset, bool kept) {
    closeRegion();
    region_.open = true;
    region_.kept = kept;
    region_.digests = SavedImage::Digests{offset, 0, {}};
    // A piece's digests are counted ahead: the image holds no room it does not use.
    if (kept && offset >= pieceStart_ && offset < pieceEnd_)
        region_.digests.runs.reserve(std::size_t((pieceEnd_ - offset + kCompareRun - 1) / kCompareRun));
    region_.before = previous_ ? previousDigestsAt(offset) : nullptr;
    region_.runsDone = 0;
    region_.pendingSize = 0;
}

void SavedImageStream::closeRegion() {
    Region& r = region_;
    if (!r.open)
        return;
    if (r.pendingSize > 0)
        finishRun(r.pending.data(), r.pendingSize);
    r.pendingSize = 0;
    r.open = false;
    if (r.kept) {
        r.digests.runs.shrink_to_fit();
        known_.push_back(std::move(r.digests));
    }
    r.digests = {};
}

void SavedImageStream::finishRun(const char* bytes, qint64 size) {
    Region& r = region_;
    const std::uint64_t digest = digestOf(bytes, size);
    const std::size_t index = r.runsDone++;
    if (r.kept)
        r.digests.runs.push_back(digest);
    if (!previous_)
        return;
    const bool same = r.before && index < r.before->runs.size() && r.before->runs[index] == digest;
    if (same)
        return;
    const qint64 offset = r.digests.offset + qint64(index) * kCompareRun;
    if (!changed_.empty() && changed_.back().offset + changed_.back().bytes.size() == offset)
        changed_.back().bytes.append(bytes, size);
    else
        changed_.push_back({offset, QByteArray(bytes, size)});
}

bool SavedImageStream::previousPlaceHolds(qint64 offset, const AnnouncedPiece& piece) {
    const std::vector<SavedImage::Place>& places = previous_->places;
    while (placeCursor_ < places.size() && places[placeCursor_].offset < offset)
        ++placeCursor_;
    if (placeCursor_ >= places.size())
        return false;
    const SavedImage::Place& p = places[placeCursor_];
    return p.offset == offset && p.length == piece.length && p.first == piece.first && p.last == piece.last;
}

const SavedImage::Digests* SavedImageStream::previousDigestsAt(qint64 offset) const {
    const std::vector<SavedImage::Digests>& known = previous_->known;
    auto at = std::lower_bound(known.begin(), known.end(), offset,
                               [](const SavedImage::Digests& d, qint64 o) { return d.offset < o; });
    return at != known.end() && at->offset == offset ? &*at : nullptr;
}

bool SavedImageStream::alreadyInFile(const AnnouncedPiece& piece) {
    closeRegion();
    const qint64 at = pos();
    places_.push_back({at, piece.length, piece.first, piece.last});
    pieceStart_ = at;
    pieceEnd_ = at + piece.length;
    pieceKept_ = piece.mayChangeAgain;
    if (!previous_)
        return false;
    // A piece the file holds at another place, or not at all, moves the layout: the save is redone
    // whole, and gathers nothing more.
    if (fits_ && !previousPlaceHolds(at, piece))
        fits_ = false;
    bool there = !fits_;
    if (fits_ && piece.changedAt <= previous_->serial) {
        there = true;
        if (piece.mayChangeAgain) {
            // Its digests stay known for the next comparison.
            const SavedImage::Digests* d = previousDigestsAt(at);
            if (d && d->size == piece.length)
                known_.push_back(*d);
        }
    }
    if (there) {
        skipping_ = true;
        QIODevice::seek(at + piece.length);
        skipping_ = false;
        end_ = std::max(end_, at + piece.length);
    }
    return there;
}

bool SavedImageStream::changesFit() const {
    return previous_ && fits_ && end_ == previous_->size;
}

std::vector<ChangedPiece> SavedImageStream::changedPieces() {
    closeRegion();
    return changed_;
}

SavedImage SavedImageStream::image(const QString& fileName, const FileIdentity& identity) {
    closeRegion();
    SavedImage out;
    if (!fits_)
        return out;  // no image: the next save rewrites the file whole
    out.fileName = fileName;
    out.identity = identity;
    out.size = end_;
    out.serial = serial_;
    out.places = std::move(places_);
    out.known = std::move(known_);
    return out;
}

}  // namespace foundation::util
