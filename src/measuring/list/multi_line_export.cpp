// The lines' last values as text: the online export rows (main thread) and the web server's two
// documents (its connection threads; each line's last value is read under the line's own lock, the
// list through a snapshot).
#include "foundation/time/rlm.h"
#include "foundation/util/ansi.h"
#include "measuring/list/multi_line.h"
#include "measuring/list/stored_cycle.h"

#include <optional>

namespace ft = foundation::time;

namespace measuring::list {

namespace {

// The web values document keeps at most this many characters.
constexpr int kHttpValuesLimit = 255;
// Standard line description: device and channel, sensor, unit, description or name.
constexpr std::int32_t kDescriptionFlags = 3087;

}  // namespace

void tMultiLine::ExportTabellenKopf() {
    const std::vector<LinePtr> lines = snapshot();
    for (const std::int32_t flags : {3, 4, 8}) {
        QString row;
        for (const LinePtr& line : lines) {
            if (line->IstKanalAktiviert(1)) {
                row += QLatin1Char(';') + line->getErstelletext(flags);
            }
        }
        exportRows_->append(row);
    }
}

void tMultiLine::exportOnline(bool withHead, std::int32_t time) {
    if (!exportRows_) {
        return;  // no measurement runs
    }
    if (withHead) {
        ExportTabellenKopf();
    }
    if (time == ft::kInvalidTime) {
        time = ft::rlm().GetTimeHolded();
    }
    // A stored cycle's row carries the values of that cycle, also when the next one has stored since.
    const std::optional<QString> kept = takeCycleRow(time);
    exportRows_->append(ft::rlm().ReturnDateTimeString(time) + (kept ? *kept : exportValueCells(snapshot())));
}

bool tMultiLine::WriteExportListToFile(QIODevice& file) {
    if (!exportRows_) {
        return true;
    }
    bool ok = true;
    for (const QString& row : *exportRows_) {
        const QByteArray bytes = foundation::util::toAnsi(row) + "\r\n";
        ok = file.write(bytes) == bytes.size() && ok;
    }
    exportRows_->clear();
    return ok;
}

QStringList tMultiLine::exportRows() const {
    return exportRows_ ? *exportRows_ : QStringList{};
}

QString tMultiLine::BuildValuesForHTTP() const {
    // The text keeps its limit, but is cut before an entry that no longer fits, never inside a number.
    QString result;
    bool first = true;
    for (const LinePtr& line : snapshot()) {
        QString entry = lastValueText(*line);
        entry.replace(QLatin1Char(','), QLatin1Char('.'));
        entry.remove(QLatin1Char(' '));
        const QString piece = first ? entry : QLatin1Char(';') + entry;
        if (result.size() + piece.size() > kHttpValuesLimit) {
            break;
        }
        result += piece;
        first = false;
    }
    return result;
}

QString tMultiLine::BuildChannelDescForHTTP() const {
    QStringList parts;
    for (const LinePtr& line : snapshot()) {
        parts.append(line->getErstelletext(kDescriptionFlags));
    }
    return parts.join(QStringLiteral("\r\n"));
}

std::int32_t tMultiLine::GetLastExportedTime() const {
    const TDLine* first = FindALineByNumber(0);
    return first != nullptr ? first->GetLastExportedTime() : ft::kInvalidTime;
}

std::int32_t tMultiLine::GetLastTimeToExport() const {
    std::int32_t result = ft::kInvalidTime;
    for (const LinePtr& line : snapshot()) {
        if (!line->getisFormel() && line->HasDatas()) {
            line->GetLastTimeToExport(result);
        }
    }
    return result;
}

void tMultiLine::SetLastExportTime(std::int32_t time) {
    for (const LinePtr& line : snapshot()) {
        line->SetLastExportTime(time);
    }
}

void tMultiLine::ResetExportFlags() {
    for (const LinePtr& line : snapshot()) {
        line->ResetExportFlags();
    }
}

}  // namespace measuring::list
