/*
 * Recognises a failed write from the system's wording and turns it into a reason and advice from
 * the catalogue. The three public functions each look the text up afresh in one table of known
 * errors, so kind, reason and advice agree with each other.
 */
#include "foundation/text/write_failure.h"

#include "foundation/text/lang.h"

#include <QtGlobal>

#include <cerrno>
#include <cstring>

namespace foundation::text {
namespace {

struct KnownError {
    int number;
    WriteFailure kind;
    const char* reason;  // catalogue name of the reason
};

// Several numbers may share a kind and so its advice, yet keep their own reason: a full disk and a
// full quota are both NoRoom.
constexpr KnownError kKnownErrors[] = {
    {ENOSPC, WriteFailure::NoRoom, "StResWriteNoRoom"},
    {EDQUOT, WriteFailure::NoRoom, "StResWriteQuota"},
    {EFBIG, WriteFailure::NoRoom, "StResWriteTooLarge"},
    {EROFS, WriteFailure::ReadOnly, "StResWriteReadOnly"},
    {EACCES, WriteFailure::Denied, "StResWriteDenied"},
    {EPERM, WriteFailure::Denied, "StResWriteDenied"},
    {EIO, WriteFailure::DiskError, "StResWriteDiskError"},
};

// The writers pass on no error number, only its text: Qt's own (qt_error_string) or the C library's
// (strerror), both made in this process, so both are compared.
const KnownError* knownError(const QString& systemReason) {
    // The comparison below is for the whole text, so blanks or a line break at its ends would
    // prevent a match.
    const QString reason = systemReason.trimmed();
    if (reason.isEmpty())
        return nullptr;
    for (const KnownError& known : kKnownErrors) {
        if (reason == qt_error_string(known.number) ||
            reason == QString::fromLocal8Bit(std::strerror(known.number)))
            return &known;
    }
    return nullptr;
}

}  // namespace

WriteFailure writeFailureOf(const QString& systemReason) {
    const KnownError* known = knownError(systemReason);
    return known ? known->kind : WriteFailure::Other;
}

// An unknown reason goes back untrimmed, just as it came in.
QString writeFailureReason(const QString& systemReason) {
    const KnownError* known = knownError(systemReason);
    return known ? GetText(0, QString::fromLatin1(known->reason)) : systemReason;
}

QString writeFailureAdvice(const QString& systemReason) {
    switch (writeFailureOf(systemReason)) {
        case WriteFailure::NoRoom:
            return GetText(0, QStringLiteral("StResWriteAdviceRoom"));
        case WriteFailure::ReadOnly:
            return GetText(0, QStringLiteral("StResWriteAdviceReadOnly"));
        case WriteFailure::Denied:
            return GetText(0, QStringLiteral("StResWriteAdviceDenied"));
        // A disk error has its own reason text but shares the general advice with unknown reasons.
        case WriteFailure::DiskError:
        case WriteFailure::Other:
            break;
    }
    return GetText(0, QStringLiteral("StResWriteAdviceCheck"));
}

}  // namespace foundation::text
