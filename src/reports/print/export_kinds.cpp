/*
 * Turns an export kind number into a file extension and a writer, and reports the progress of an
 * export to the hub. Both choices go through normalisedExportKind, so an out-of-range number such
 * as 7 gives ".XLS" together with the TBIFF5 writer. ExportProgress then spans the writing:
 * afterCell counts and pumps events, and a cancel handled there shows at the next beforeCell.
 */
#include "reports/print/export_kinds.h"

#include "foundation/app/global_notify.h"
#include "foundation/text/lang.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace reports::print {

int normalisedExportKind(int kind) {
    return kind >= kExportExcel5 && kind <= kExportText ? kind : kExportExcel5;
}

bool isTextExportKind(int kind) {
    return normalisedExportKind(kind) == kExportText;
}

QString exportFileName(const QString& fileName, int kind) {
    const QString extension = isTextExportKind(kind) ? QStringLiteral(".TXT") : QStringLiteral(".XLS");
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    // The extra 1 removes the dot: "a.b.csv" becomes "a.b.XLS", while "list" has no suffix and is
    // simply extended.
    const QString stem = suffix.isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size() - 1);
    return stem + extension;
}

std::unique_ptr<TBaseSave> createExportWriter(int kind, const QString& fileName) {
    switch (normalisedExportKind(kind)) {
        case kExportExcel4:
            return TBIFF2::Create<TBIFF4>(fileName);
        case kExportExcel3:
            return TBIFF2::Create<TBIFF3>(fileName);
        case kExportText: {
            auto writer = std::make_unique<TASCII>(fileName);
            writer->Separator = ';';
            return writer;
        }
        default:
            return TBIFF2::Create<TBIFF5>(fileName);
    }
}

ExportProgress::ExportProgress(const QString& fileName, std::int64_t cells)
    : hub_(foundation::app::GlobalNotify()) {
    // The bar counts in 32 bits: a larger export moves it by one per scale_ cells.
    const std::int64_t maximum = std::min<std::int64_t>(cells, std::numeric_limits<std::int32_t>::max());
    // At least 1, because afterCell divides by it: 250 cells report at each cell, 50000 at every
    // 50th.
    step_ = std::max<std::int64_t>(cells / 1000, 1);
    scale_ = cells > maximum ? (cells + maximum - 1) / maximum : 1;
    if (!hub_)
        return;
    hub_->InstallProgressBar(foundation::text::GetText(1173, QStringLiteral("StResNEWLISTPAS549")) +
                                 QLatin1Char(' ') + QFileInfo(fileName).fileName(),
                             static_cast<std::int32_t>(maximum / scale_));
    hub_->setUserCancel([this] { cancelled_ = true; });
}

ExportProgress::~ExportProgress() {
    if (!hub_)
        return;
    // The handler captures this object, so it must be gone before the object is.
    hub_->setUserCancel({});
    hub_->DeInstallProgressBar();
}

void ExportProgress::afterCell() {
    ++count_;
    if (count_ % step_ != 0)
        return;
    if (hub_)
        hub_->Progress(static_cast<std::int32_t>(count_ / scale_));
    // Runs without a hub too, so the application keeps handling events during a long export.
    QCoreApplication::processEvents();
}

}  // namespace reports::print
