/*
 * Picks the catalogue text for a copy's state code and fills in names and error number.
 * TFileTransfer calls it on the copier's thread when a report is delivered, not on the worker.
 */
#include "backup/copier_texts.h"

#include "foundation/text/lang.h"

namespace backup {

QString copyStateText(std::uint8_t code, const QString& source, const QString& target, int error) {
    using foundation::text::GetText;
    const QString number = QString::number(error);
    switch (code) {
        case copy_state::kNoError:
            return GetText(0, QStringLiteral("STNoError"));
        case copy_state::kOpenAccessError:
            return GetText(0, QStringLiteral("STOpenAccessError")).arg(source);
        case copy_state::kOpenError:
            // The two-argument arg() fills both places in one pass, so a "%1" inside a file name
            // stays as it is.
            return GetText(0, QStringLiteral("STOpenError")).arg(source, number);
        case copy_state::kCreateError:
            return GetText(0, QStringLiteral("STCreateError")).arg(target, number);
        case copy_state::kCreateAccessError:
            return GetText(0, QStringLiteral("STCreateAccessError")).arg(target);
        case copy_state::kCopyError:
            return GetText(0, QStringLiteral("STCopyError")).arg(source, target);
        case copy_state::kNoDisk:
            return GetText(0, QStringLiteral("stNoDisk"));
        case copy_state::kUnformattedDisk:
            return GetText(0, QStringLiteral("stUnFormatedDisk"));
        case copy_state::kCopyStopped:
            return GetText(0, QStringLiteral("StCopyStopped"));
        // Code 1 and unknown codes end here; with an empty text and no callback, ReportState logs
        // nothing.
        default:
            return QString();
    }
}

}  // namespace backup
