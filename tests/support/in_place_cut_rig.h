#pragma once
// What a power cut can leave of a file saved in place through its journal: while the save runs, the rig
// notes before every sync each state a disk may hold after a cut there - every written byte kept, only
// the synced ones (a disk that drops everything unsynced), a torn journal, and, once the journal is
// kept, the file written in place up to any point (its size already the new one, its bytes not yet).
// A test then puts each state on the disk, starts as the program does, and checks that it finds the
// previous or the new file, and the new one wherever the journal was kept whole.

#include "foundation/util/file_journal.h"
#include "foundation/util/file_sync.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The disk at a cut: the file's bytes and its journal (absent: nullopt).
struct DiskAtCut {
    std::string what;
    QByteArray file;
    std::optional<QByteArray> journal;
    bool mustBeNew = false;  // the journal was whole and kept: the start finishes the save
};

class InPlaceCutRig {
public:
    // The file holds previous; the save under watch is to leave next.
    InPlaceCutRig(const QString& file, const QByteArray& previous, const QByteArray& next)
        : file_(file), journal_(foundation::util::journalName(file)), next_(next), syncedFile_(previous) {
        foundation::util::setSyncObserver(
            [this](foundation::util::SyncKind kind, const QString& path) { beforeSync(kind, path); });
    }
    ~InPlaceCutRig() { foundation::util::setSyncObserver({}); }
    InPlaceCutRig(const InPlaceCutRig&) = delete;
    InPlaceCutRig& operator=(const InPlaceCutRig&) = delete;

    // The save returned: the last states are those of a cut that undid the journal's removal.
    const std::vector<DiskAtCut>& saveReturned() {
        foundation::util::setSyncObserver({});
        noteCut("after the save returned");
        return cuts_;
    }
    int syncs() const { return syncs_; }
    // The journal as the save left it on the disk at the end (a cut undid its removal).
    bool journalComesBackAtTheEnd() const { return !cuts_.empty() && cuts_.back().journal.has_value(); }

    // Puts the state on the disk in place (the file keeps its inode, as a disk holds it after a cut).
    static bool putOnDisk(const QString& file, const DiskAtCut& cut) {
        QFile f(file);
        if (!f.open(QIODevice::ReadWrite) || !f.resize(0) || f.write(cut.file) != cut.file.size())
            return false;
        f.close();
        const QString journal = foundation::util::journalName(file);
        QFile::remove(journal);
        if (!cut.journal)
            return true;
        QFile j(journal);
        return j.open(QIODevice::WriteOnly) && j.write(*cut.journal) == cut.journal->size();
    }

    static QByteArray contentOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    std::optional<QByteArray> journalNow() const {
        return QFile::exists(journal_) ? std::optional(contentOf(journal_)) : std::nullopt;
    }

    void noteCut(const std::string& where) {
        const std::optional<QByteArray> written = journalNow();
        cuts_.push_back({where + ", all written", contentOf(file_), written, false});
        cuts_.push_back({where + ", only synced", syncedFile_, syncedJournal_, false});
        if (written && written->size() > 1)
            cuts_.push_back({where + ", journal torn", syncedFile_, written->first(written->size() / 2), false});
    }

    void beforeSync(foundation::util::SyncKind kind, const QString& path) {
        const std::string where = "before sync " + std::to_string(++syncs_) + " (" + path.toStdString() + ")";
        noteCut(where);
        if (kind == foundation::util::SyncKind::File && path == file_) {
            // The file written in place up to any point, its journal whole and kept.
            const QByteArray& previous = syncedFile_;
            for (qsizetype split : {qsizetype(0), next_.size() / 3, 2 * next_.size() / 3}) {
                const QByteArray mixed = next_.first(split) + previous.mid(split);
                cuts_.push_back({where + ", half applied at " + std::to_string(split), mixed, journalNow(), true});
            }
            if (next_.size() > previous.size()) {
                // The size grew ahead of the appended bytes, which read back as zeros.
                cuts_.push_back({where + ", grown without its new bytes",
                                 previous + QByteArray(next_.size() - previous.size(), '\0'), journalNow(), true});
            }
            syncedFile_ = contentOf(file_);
        } else if (kind == foundation::util::SyncKind::File && path == journal_) {
            journalContentSynced_ = contentOf(journal_);
        } else if (kind == foundation::util::SyncKind::Folder) {
            syncedJournal_ = QFile::exists(journal_) ? std::optional(journalContentSynced_) : std::nullopt;
        }
    }

    QString file_;
    QString journal_;
    QByteArray next_;
    QByteArray syncedFile_;
    std::optional<QByteArray> syncedJournal_;
    QByteArray journalContentSynced_;
    std::vector<DiskAtCut> cuts_;
    int syncs_ = 0;
};

}  // namespace testsupport
