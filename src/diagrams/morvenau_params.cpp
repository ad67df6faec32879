/*
 * Turns the cycle dialog's texts into checked values and rewrites data paths inside the records;
 * no file on disk is touched.
 */
#include "diagrams/morvenau_params.h"

#include <QDir>

#include <algorithm>

namespace diagrams {

namespace {

// The file name of a path written here or by an older installation ("C:\DATA\A.RLM").
QString fileNameOf(const QString& path) {
    // A missing separator gives -1, so a bare name starts at 0 and comes back whole; in
    // "C:\DATA\A.RLM" the last backslash is at 7 and the name starts at 8.
    return path.mid(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1);
}

}  // namespace

std::optional<std::int32_t> cycleFactorOf(const QString& text) {
    bool ok = false;
    const int factor = text.trimmed().toInt(&ok);
    // " 12 " gives 12, while "0", "-1" and "2.5" give none.
    if (!ok || factor < 1)
        return std::nullopt;
    return factor;
}

int recordUsingPath(const std::vector<MorvenauParam>& records, std::int32_t shownHandle,
                    const QString& path) {
    if (path.isEmpty())
        return -1;
    for (int i = static_cast<int>(records.size()) - 1; i >= 0; --i) {
        const MorvenauParam& r = records[static_cast<std::size_t>(i)];
        if (r.Diahandle != shownHandle && r.path.compare(path, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<MoveRefusal> movePathsInto(std::vector<MorvenauParam>& records, const QString& folder) {
    std::vector<QString> moved;
    for (const MorvenauParam& r : records) {
        if (r.path.isEmpty()) {
            // The empty entry keeps moved[i] in step with records[i] for the final loop.
            moved.emplace_back();
            continue;
        }
        const QString path = QDir(folder).filePath(fileNameOf(r.path));
        if (path.size() > kMorvenauPathLength)
            return MoveRefusal{MoveRefusal::TooLong, path};
        // Files from different folders can collide here: "C:\A\X.RLM" and "D:\x.rlm" share one
        // name once moved.
        for (const QString& before : moved)
            if (before.compare(path, Qt::CaseInsensitive) == 0)
                return MoveRefusal{MoveRefusal::SamePath, path};
        moved.push_back(path);
    }
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].path = moved[i];
    return std::nullopt;
}

}  // namespace diagrams
