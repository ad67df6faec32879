#include "reports/exports/export_file.h"

#include "foundation/app/global_notify.h"
#include "foundation/settings/folders.h"
#include "foundation/text/date_words.h"
#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "foundation/time/periods.h"
#include "foundation/time/rlm.h"
#include "foundation/time/stamp_text.h"
#include "foundation/util/ansi.h"
#include "foundation/util/file_names.h"
#include "foundation/util/file_sync.h"
#include "foundation/util/number_texts.h"
#include "foundation/util/save_monitor.h"
#include "reports/exports/export_lines.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <limits>
#include <span>
#include <string>

namespace reports::exports {

namespace {

namespace ft = foundation::time;
using foundation::text::GetText;
using measuring::line::TDLineView;
using measuring::line::TTimeEntry;

constexpr int kExportFolderKind = 3;
// Offline rows go to their file in pieces of about this size, not one write a row.
constexpr std::size_t kFlushBytes = 262144;

// A number in fixed-point notation with the given decimal separator and no group separators.
QString exportNumber(double value, int decimals, const QString& point) {
    QString text = QString::number(value, 'f', decimals);
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

// The same with the locale's decimal separator.
QString exportNumber(double value, int decimals) {
    return exportNumber(value, decimals, QLocale().decimalPoint());
}

QString rowTimeText(std::int32_t secs, std::int32_t ms) {
    QString text = ft::rlm().ReturnDateTimeString(secs);
    if (ms != ft::kInvalidTime)
        text += QLatin1Char('.') + QStringLiteral("%1").arg(ms, 3, 10, QLatin1Char('0'));
    return text;
}

// Today in the locale's short date format.
QString todayText() {
    std::uint16_t month = 0, second = 0, minute = 0, hour = 0, year = 0, day = 0;
    ft::rlm().ConvertSecsToDateTime(ft::rlm().GetMomentanesDatum(), month, second, minute, hour, year, day);
    return foundation::text::shortDateText(QDate(year, month, day));
}

// The export folder with a trailing separator; made when missing.
QString exportFolder() {
    QString folder = foundation::settings::welcherPfad(kExportFolderKind, true);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString currentDataFile() {
    foundation::app::tGlobalNotifyObject* hub = foundation::app::GlobalNotify();
    return hub != nullptr ? hub->currentFile() : QString();
}

// A base name from the system tables or a definition becomes part of a file name in the export
// folder: whatever a file name must not hold becomes "_".
QString cleanedBaseName(QString name) {
    std::replace_if(name.begin(), name.end(), foundation::util::unsafeInFileName, QChar('_'));
    return name;
}

// One cell per line with the line's text of the part mask.
QString lineTextCells(const std::vector<std::optional<TDLineView>>& lines, std::int32_t mask,
                      bool withoutBlanks) {
    QString cells;
    for (const auto& line : lines) {
        QString text = line ? line->getErstelletext(mask) : QString();
        if (withoutBlanks)
            text.remove(QLatin1Char(' '));
        cells += QLatin1Char(';') + exportCell(text);
    }
    return cells;
}

// The same text in n cells.
QString sameInEveryCell(std::size_t n, const QString& text) {
    QString cells;
    const QString cell = QLatin1Char(';') + exportCell(text);
    for (std::size_t i = 0; i < n; ++i)
        cells += cell;
    return cells;
}

}  // namespace

QString exportCell(QString text) {
    text.replace(QLatin1Char(';'), QLatin1Char(','));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.trimmed();
}

void TOneExportFile::Add(TDLineView line) {
    const std::int32_t handle = line.LineHandle();
    if (std::find(handles_.begin(), handles_.end(), handle) == handles_.end())
        handles_.push_back(handle);
}

std::vector<std::optional<TDLineView>> TOneExportFile::currentLines() const {
    std::vector<std::optional<TDLineView>> lines;
    currentLinesInto(lines);
    return lines;
}

void TOneExportFile::currentLinesInto(std::vector<std::optional<TDLineView>>& lines) const {
    // One walk over the line list answers every handle as a lookup by handle would (the first line
    // of the handle), where a lookup per handle would walk the list once each.
    lines.assign(handles_.size(), std::nullopt);
    for (const TDLineView line : source_.lines()) {
        const auto k = std::find(handles_.begin(), handles_.end(), line.LineHandle());
        if (k != handles_.end() && !lines[static_cast<std::size_t>(k - handles_.begin())])
            lines[static_cast<std::size_t>(k - handles_.begin())] = line;
    }
}

void TOneExportFile::PrepareDoIt() {
    const auto lines = currentLines();
    msUsed_ = std::any_of(lines.begin(), lines.end(), [](const auto& l) { return l && l->getMSecUsed(); });
    // An entry without milliseconds counts as 0 ms when the set uses them, else it has none.
    const bool msUsed = msUsed_;
    const auto msOf = [msUsed](const TTimeEntry& e) {
        return e.ms != ft::kInvalidTime ? e.ms : (msUsed ? 0 : ft::kInvalidTime);
    };
    const auto earlier = [](const RowTime& a, const RowTime& b) {
        return a.secs != b.secs ? a.secs < b.secs : a.ms < b.ms;
    };
    const auto same = [](const RowTime& a, const RowTime& b) { return a.secs == b.secs && a.ms == b.ms; };
    // Each line's times sorted, then merged into the times so far, each time once.
    cells_.assign(handles_.size(), ExportLineCells{});
    std::vector<RowTime> times;
    std::vector<TTimeEntry> entries;
    std::vector<RowTime> own;
    std::vector<RowTime> merged;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (!lines[k])
            continue;
        entries.clear();
        cells_[k].collectTimes(*lines[k], entries);
        own.clear();
        own.reserve(entries.size());
        for (const TTimeEntry& e : entries) {
            if ((start_ == ft::kInvalidTime || start_ < e.time) && e.time <= end_)
                own.push_back({e.time, msOf(e)});
        }
        if (!std::is_sorted(own.begin(), own.end(), earlier))
            std::sort(own.begin(), own.end(), earlier);
        own.erase(std::unique(own.begin(), own.end(), same), own.end());
        // Lines sampled together bring the same times.
        if (std::equal(own.begin(), own.end(), times.begin(), times.end(), same))
            continue;
        merged.clear();
        merged.reserve(times.size() + own.size());
        std::merge(times.begin(), times.end(), own.begin(), own.end(), std::back_inserter(merged), earlier);
        merged.erase(std::unique(merged.begin(), merged.end(), same), merged.end());
        times.swap(merged);
    }
    times_ = std::move(times);
}

QString TOneExportFile::BuildRealFileName(std::int32_t time) const {
    return fileNameIn(exportFolder(), time);
}

QString TOneExportFile::fileNameIn(const QString& folder, std::int32_t time, std::int32_t* spanFrom,
                                   std::int32_t* spanTo) const {
    QString base = cleanedBaseName(baseName_);
    QString period;
    // Only a data file's name brings an extension to replace. A base name is a name of its own: a
    // period in it stays, so the export of the kept part "26_12_16.1.VRG" is "26_12_16.1.txt" and not
    // the file of the part "26_12_16.VRG".
    bool withExtension = false;
    // The times that share the name: a period's, every time for a fixed base name, none for the
    // data file's name (pending events may open another file before the next row).
    std::int32_t from = std::numeric_limits<std::int32_t>::min();
    std::int32_t to = std::numeric_limits<std::int32_t>::max();
    if (kind_ == ExportFileKind::OneFile) {
        if (base.isEmpty()) {
            base = QFileInfo(dataFile()).fileName();
            withExtension = true;
            from = 1;
            to = 0;
        }
    } else {
        period = ft::ErmittleDateiname(static_cast<int>(kind_) - 1, time, from, to);
        withExtension = true;
    }
    if (spanFrom != nullptr)
        *spanFrom = from;
    if (spanTo != nullptr)
        *spanTo = to;
    QString name;
    if (base.isEmpty() || base.compare(period, Qt::CaseInsensitive) == 0)
        name = period;
    else if (!period.isEmpty())
        name = base + QLatin1Char('_') + period;
    else
        name = base;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (withExtension && dot >= 0)
        name.truncate(dot);
    return folder + name + QStringLiteral(".txt");
}

void TOneExportFile::DoIt(int& counter, const std::function<void(int counter)>& afterRow) {
    const auto done = qScopeGuard([this] {
        times_.clear();
        runStatistics_.clear();
        currentName_.clear();
        // Rows written before a failure reach their file, as a write per row would have left them.
        if (!rowBytes_.empty() && file_.isOpen())
            file_.write(rowBytes_.data(), static_cast<qint64>(rowBytes_.size()));
        rowBytes_.clear();
        file_.close();
    });
    const std::vector<RowTime> times = times_;
    // The folder is read once per run, not per row.
    const QString folder = exportFolder();
    std::int32_t nameFrom = 1;
    std::int32_t nameTo = 0;
    QString name;
    // The cells and decimals of a batch of rows are read a line at a time under its lock; the rows
    // are written one by one, each after the pending events.
    constexpr std::size_t kBatch = 256;
    RowBatch batch;
    batch.cells.resize(handles_.size());
    batch.decimals.resize(handles_.size());
    for (std::size_t first = 0; first < times.size(); first += kBatch) {
        const std::size_t n = std::min(kBatch, times.size() - first);
        const std::span<const RowTime> rows(times.data() + first, n);
        currentLinesInto(batch.lines);
        for (std::size_t k = 0; k < batch.lines.size(); ++k) {
            batch.cells[k].resize(n);
            if (batch.lines[k]) {
                cells_[k].read(*batch.lines[k], rows, batch.cells[k]);
                batch.decimals[k] = batch.lines[k]->getNkStellen();
            }
        }
        // Once a batch, not once a value: making a locale costs more than formatting the number.
        const std::string point = foundation::util::toAnsi(QLocale().decimalPoint()).toStdString();
        for (std::size_t r = 0; r < n; ++r) {
            row_ = rows[r];
            if (!(nameFrom <= row_.secs && row_.secs <= nameTo))
                name = fileNameIn(folder, row_.secs, &nameFrom, &nameTo);
            if (name.compare(currentName_, Qt::CaseInsensitive) != 0) {
                flushRows();
                currentName_ = name;
                OeffneDatei(false);
            }
            writeOfflineRow(batch, r, point);
            if (rowBytes_.size() >= kFlushBytes)
                flushRows();
            ++counter;
            if (afterRow)
                afterRow(counter);
        }
    }
    flushRows();
}

void TOneExportFile::flushRows() {
    if (rowBytes_.empty())
        return;
    const QByteArray bytes(rowBytes_.data(), static_cast<qsizetype>(rowBytes_.size()));
    rowBytes_.clear();
    appendRows(bytes);
}

// The rows reach the file whole or not at all: what a full disk took of them is cut off again, so
// that the file ends after its last whole row.
void TOneExportFile::appendRows(const QByteArray& bytes) {
    const qint64 before = file_.size();
    errno = 0;
    if (file_.write(bytes) == bytes.size() && file_.flush()) {
        foundation::util::noteSaveOutcome(file_.fileName(), true);
        return;
    }
    const QString why = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : file_.errorString();
    file_.resize(before);
    foundation::util::noteSaveOutcome(file_.fileName(), false, why);
    throw ExportFileError(QStringLiteral("%1: %2").arg(currentName_, why));
}

QString TOneExportFile::dataFile() const {
    return onlineDataFile_.isEmpty() ? currentDataFile() : onlineDataFile_;
}

void TOneExportFile::OnlineRun(const QString& partFile) {
    file_.close();
    // A part the measurement has just switched to is not yet the program's current data file: the row
    // goes with the part it names.
    onlineDataFile_ = partFile;
    const auto forget = qScopeGuard([this] { onlineDataFile_.clear(); });
    // A mean line stores its running mean at the end of its interval (a day mean at 23:59:59), ahead of
    // the cycle; such a sample counts at the cycle's time, where it is found as the next later sample,
    // so the row carries the cycle's values of every line and not only the mean's.
    const std::int32_t cycle = ft::rlm().GetTimeHolded();
    std::int32_t latest = ft::kInvalidTime;
    for (const auto& line : currentLines()) {
        if (!line || !line->HasDatas())
            continue;
        std::int32_t last = line->GetLastTime();
        if (cycle != ft::kInvalidTime && last > cycle)
            last = cycle;
        latest = latest == ft::kInvalidTime ? last : std::max(latest, last);
    }
    if (latest == ft::kInvalidTime || latest == lastOnlineRow_)
        return;
    const auto closeFile = qScopeGuard([this] { file_.close(); });
    row_ = {latest, ft::kInvalidTime};
    currentName_ = BuildRealFileName(latest);
    OeffneDatei(true);
    WriteLine(true);
    lastOnlineRow_ = latest;
}

void TOneExportFile::OeffneDatei(bool online) {
    file_.close();
    const QString name = fileOfLayout(currentName_, online);
    file_.setFileName(name);
    const bool isNew = QFileInfo(name).size() == 0;
    // Online rows are synced with the other appended files once the cycle's work is done.
    if (online)
        foundation::util::noteAppended(name, !QFileInfo::exists(name));
    // Unbuffered: the rows are gathered before they are written, and a row that did not fit must not
    // wait in Qt's buffer to be written after the cut.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        throw ExportFileError(QStringLiteral("%1: %2").arg(name, file_.errorString()));
    if (isNew)
        WriteHeader(online);
}

QString TOneExportFile::fileOfLayout(const QString& name, bool online) const {
    const QFileInfo info(name);
    const QString stem = QDir(info.path()).filePath(info.completeBaseName());
    QString candidate = name;
    for (int n = 1; QFileInfo(candidate).size() > 0 && !holdsLayout(candidate, online); ++n)
        candidate = stem + QStringLiteral("_%1.").arg(n) + info.suffix();
    return candidate;
}

bool TOneExportFile::holdsLayout(const QString& name, bool online) const {
    // The rows that tell one layout from another: which lines the columns hold (address, device and
    // channel) and where the header ends, which differs between offline and online files.
    const int lastHeaderRow = online ? 8 : 11;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QStringList rows;
    while (rows.size() <= lastHeaderRow && !file.atEnd()) {
        QByteArray row = file.readLine();
        while (row.endsWith('\n') || row.endsWith('\r'))
            row.chop(1);
        rows.append(foundation::util::fromAnsi(row));
    }
    if (rows.size() <= lastHeaderRow)
        return false;
    const auto lines = currentLines();
    return rows.at(2) == QLatin1Char(';') + exportCell(GetText(1166, QStringLiteral("StResNEWLISTPAS397"))) +
                             lineTextCells(lines, 1, false) &&
           rows.at(3) == QLatin1Char(';') + exportCell(GetText(1312, QStringLiteral("StResBeschr"))) +
                             lineTextCells(lines, 3, true) &&
           rows.at(lastHeaderRow) ==
               QLatin1Char(';') + exportCell(GetText(1171, QStringLiteral("StResNEWLISTPAS407"))) +
                   sameInEveryCell(lines.size(), GetText(1172, QStringLiteral("StResNEWLISTPAS438")));
}

void TOneExportFile::write(const QString& row) {
    appendRows(foundation::util::toAnsi(row) + "\r\n");
}

QString TOneExportFile::statisticCells(int field) {
    if (runStatistics_.empty()) {
        const std::int32_t first = times_.empty() ? ft::kInvalidTime : times_.front().secs;
        const std::int32_t last = times_.empty() ? ft::kInvalidTime : times_.back().secs;
        for (const auto& line : currentLines()) {
            measuring::line::TStatistics s{};
            s.fill(ft::kNoValue);
            if (line)
                s = source_.statistics(*line, first, last);
            runStatistics_.push_back(s);
        }
    }
    const auto lines = currentLines();
    QString cells;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double value = runStatistics_[i][static_cast<std::size_t>(field)];
        cells += QLatin1Char(';');
        if (lines[i] && !ft::compWrongData(value))
            cells += exportNumber(value, lines[i]->getNkStellen());
    }
    return cells;
}

void TOneExportFile::WriteHeader(bool online) {
    const auto lines = currentLines();
    const auto lineTexts = [&lines](std::int32_t mask, bool withoutBlanks) {
        return lineTextCells(lines, mask, withoutBlanks);
    };
    const auto sameInEvery = [&lines](const QString& text) { return sameInEveryCell(lines.size(), text); };
    const QString none = sameInEvery(QString());
    const auto labelled = [](int id, const char* name) {
        return exportCell(GetText(id, QString::fromLatin1(name)));
    };
    QString block;
    const auto row = [&block](const QString& text) { block += text + QStringLiteral("\r\n"); };
    row(labelled(1163, "StResNEWLISTPAS380") + QLatin1Char(';') + exportCell(dataFile()) + none);
    row(labelled(1164, "StResNEWLISTPAS382") + QLatin1Char(';') + exportCell(todayText()) + none);
    row(QLatin1Char(';') + labelled(1166, "StResNEWLISTPAS397") + lineTexts(1, false));
    row(QLatin1Char(';') + labelled(1312, "StResBeschr") + lineTexts(3, true));
    row(QLatin1Char(';') + labelled(1168, "StResNEWLISTPAS401") + lineTexts(4, false));
    row(QLatin1Char(';') + labelled(1169, "StResNEWLISTPAS403") + lineTexts(8, false));
    row(QLatin1Char(';') + labelled(1170, "StResNEWLISTPAS405") + lineTexts(16, false));
    if (!online) {
        row(QLatin1Char(';') + labelled(1260, "StResMittel") + statisticCells(measuring::line::kStatMean));
        row(QLatin1Char(';') + labelled(1258, "StResMin") + statisticCells(measuring::line::kStatMin));
        row(QLatin1Char(';') + labelled(1259, "StResMax") + statisticCells(measuring::line::kStatMax));
    }
    row(QLatin1Char(';') + none);
    row(QLatin1Char(';') + labelled(1171, "StResNEWLISTPAS407") +
        sameInEvery(GetText(1172, QStringLiteral("StResNEWLISTPAS438"))));
    block.chop(2);
    write(block);
}

QString TOneExportFile::valueCell(const std::optional<TDLineView>& line, bool withMs, const QString& point) const {
    if (!line)
        return {};
    measuring::line::TWertAnZeitRecord r;
    if (withMs && row_.ms != ft::kInvalidTime && row_.ms != 0)
        line->getWertAnZeitZBmSec(0, row_.secs, r, row_.ms);
    else if (!withMs && line->GetLastTime() > row_.secs)
        line->getWertAnZeitZB(0, line->GetLastTime(), r);  // online: a mean ahead of the cycle, as of now
    else
        line->getWertAnZeitZB(0, row_.secs, r);
    if (r.found == 0)
        return {};
    if (ft::compWrongData(r.value))
        return QStringLiteral("-");
    return exportNumber(r.value, line->getNkStellen(), point);
}

void TOneExportFile::writeOfflineRow(const RowBatch& batch, std::size_t row, const std::string& point) {
    if (pendingEvents_)
        pendingEvents_();
    currentLinesInto(rowLines_);
    const auto& lines = rowLines_;
    // Room for the cells still to come when each is a sample's number, and the row's end.
    const auto roomFrom = [&lines](std::size_t k) {
        return (lines.size() - k) * (1 + foundation::util::kFixedNumberChars) + 2;
    };
    char* at = rowBytes_.room(1 + ft::kStampTextChars + roomFrom(0));
    *at++ = ';';
    at += stampWriter_.write({row_.secs, row_.ms, false},
                             std::span<char, ft::kStampTextChars>(at, ft::kStampTextChars));
    for (std::size_t k = 0; k < lines.size(); ++k) {
        *at++ = ';';
        if (!lines[k])
            continue;
        ExportCell cell;
        const bool ofTheBatch = batch.lines[k] && *batch.lines[k] == *lines[k];
        if (ofTheBatch)
            cell = batch.cells[k][row];
        else
            ExportLineCells::lookUp(*lines[k], std::span(&row_, 1), std::span(&cell, 1));
        if (!cell.found)
            continue;
        if (ft::compWrongData(cell.value)) {
            *at++ = '-';
            continue;
        }
        const int decimals = ofTheBatch ? batch.decimals[k] : lines[k]->getNkStellen();
        if (char* end = foundation::util::writeFixedNumber(at, cell.value, decimals, point)) {
            at = end;
            continue;
        }
        // A number only Qt writes may be longer than its room.
        std::string text;
        foundation::util::appendFixedNumber(text, cell.value, decimals, point);
        rowBytes_.setEnd(at);
        at = std::copy(text.begin(), text.end(), rowBytes_.room(text.size() + roomFrom(k + 1)));
    }
    *at++ = '\r';
    *at++ = '\n';
    rowBytes_.setEnd(at);
}

void TOneExportFile::WriteLine(bool online) {
    if (pendingEvents_)
        pendingEvents_();
    QString text = online ? rowTimeText(row_.secs, ft::kInvalidTime)
                          : QLatin1Char(';') + rowTimeText(row_.secs, row_.ms);
    // Once a row, not once a value: making a locale costs more than formatting the number.
    const QString point = QLocale().decimalPoint();
    for (const auto& line : currentLines()) {
        text += QLatin1Char(';');
        text += valueCell(line, !online, point);
    }
    write(text);
}

}  // namespace reports::exports
