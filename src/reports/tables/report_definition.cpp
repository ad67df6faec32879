/*
 * Keeps a report definition's line handles and units consistent and moves the definition to and
 * from its own file. The unit codes drive both the printed unit texts and the factors that convert
 * values, so the two must change together. Loading, saving and deleting each derive the path from
 * the report name, which therefore has to be set first; an empty path ends the operation. The byte
 * layout is left to encodeDefinition and decodeDefinition.
 */
#include "reports/tables/report_definition.h"

#include "foundation/settings/folders.h"
#include "foundation/util/file_names.h"
#include "foundation/util/qja_file_stream.h"
#include "reports/tables/report_definition_file.h"

#include <QFile>

#include <algorithm>

namespace reports::tables {
namespace {

constexpr int kReportFolderKind = 16;
constexpr int kMaxPathLength = 255;

}  // namespace

QString reportFolder() {
    return foundation::settings::welcherPfad(kReportFolderKind, true);
}

// Overwrites the sum unit, so a caller wanting a different one must call SetSumDims afterwards.
void TSelbrookReportClass::SetColDims(std::uint8_t v) {
    colDims_ = v;
    sumDims_ = v > 1 ? 1 : 0;
}

void TSelbrookReportClass::AddKanal(std::int32_t handle) {
    // The search keeps handles unique while preserving the order of adding, which is the column
    // order.
    if (std::find(kanaele_.begin(), kanaele_.end(), handle) == kanaele_.end()) {
        kanaele_.push_back(handle);
    }
}

void TSelbrookReportClass::deleteKanal(std::int32_t handle) {
    std::erase(kanaele_, handle);
}

QString TSelbrookReportClass::getColDimString() const {
    if (summenreport_ == kVolumeFlowReport) {
        switch (colDims_) {
            case 0:
                return QStringLiteral("m³/s");
            case 1:
                return QStringLiteral("m³/h");
            case 2:
                return QStringLiteral("l/s");
            case 3:
                return QStringLiteral("l/min");
            default:
                return {};
        }
    }
    return summenreport_ == kPrecipitationReport ? QStringLiteral("l/5min") : QString();
}

QString TSelbrookReportClass::getSumDimString() const {
    if (summenreport_ == kVolumeFlowReport) {
        return sumDims_ == 0 ? QStringLiteral("m³") : sumDims_ == 1 ? QStringLiteral("l") : QString();
    }
    return summenreport_ == kPrecipitationReport ? QStringLiteral("l/m²") : QString();
}

// Factors from m³/s to the unit named by getColDimString for the same code: 0.5 m³/s becomes 1800
// m³/h, 500 l/s or 30000 l/min. Other report kinds and unknown codes leave values unchanged.
double TSelbrookReportClass::getMultiplierCols() const {
    if (summenreport_ != kVolumeFlowReport) {
        return 1;
    }
    switch (colDims_) {
        case 1:
            return 3600;
        case 2:
            return 1000;
        case 3:
            return 60000;
        default:
            return 1;
    }
}

double TSelbrookReportClass::getMultiplierSum() const {
    return summenreport_ == kVolumeFlowReport && sumDims_ == 1 ? 1000 : 1;
}

void TSelbrookReportClass::Assign(const TSelbrookReportClass& source) {
    *this = source;
}

QString TSelbrookReportClass::CreateFileName() const {
    if (!foundation::util::isSafeFileName(reportName_)) {
        return {};
    }
    QString base = reportName_;
    // The text after the last dot gives way to the fixed extension: "Daily.old" becomes
    // "Daily.rp2".
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        base.truncate(dot);
    }
    QString folder = reportFolder();
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return (folder + base + QStringLiteral(".rp2")).left(kMaxPathLength);
}

// Without a usable path the definition stays untouched. If the file cannot be opened, handles and
// address lines are already empty while the other fields keep their values.
bool TSelbrookReportClass::LoadFromFile() {
    const QString path = CreateFileName();
    if (path.isEmpty()) {
        return false;
    }
    adresse_.clear();
    kanaele_.clear();
    foundation::util::TQJAFileStream stream(path, false, true);
    if (!stream.Opened()) {
        return false;
    }
    const QByteArray bytes = stream.readAll();
    return decodeDefinition(bytes, *this);
}

bool TSelbrookReportClass::SaveToFile() const {
    const QString path = CreateFileName();
    if (path.isEmpty()) {
        return false;
    }
    try {
        foundation::util::TQJAFileStream stream(path, false, false);
        const QByteArray bytes = encodeDefinition(*this);
        // A short write is cancelled rather than committed, so an incomplete definition does not
        // replace the old file.
        if (stream.Write(bytes.constData(), bytes.size()) != bytes.size()) {
            stream.Cancel();
            return false;
        }
        return stream.Commit();
    } catch (const foundation::util::FileCreateError&) {
        return false;
    }
}

void TSelbrookReportClass::DeleteFile() const {
    const QString path = CreateFileName();
    if (!path.isEmpty()) {
        QFile::remove(path);
    }
}

}  // namespace reports::tables
