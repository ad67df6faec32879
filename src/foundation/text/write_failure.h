#pragma once
// Why a file could not be written, said in the program's language. The writers hand on the reason in
// the words of the operating system (Qt's and the C library's), which come in the machine's locale or
// in English whatever the program's language; the reasons an operator can act on are recognised and
// said with catalogue texts, together with advice that fits them: room on the disk does not help a
// read-only one.

#include <QString>

namespace foundation::text {

// What the operator can do about a failed write.
enum class WriteFailure {
    NoRoom,    // the disk, the quota or the file size limit is full
    ReadOnly,  // the file system is mounted read-only
    Denied,    // the program may not write there
    DiskError, // the disk reported an input/output error
    Other,     // a reason the program does not know
};

// The kind of the reason given in the system's words; Other for an empty or unknown reason.
WriteFailure writeFailureOf(const QString& systemReason);
// The reason in the program's language; an unknown reason as the system gave it.
QString writeFailureReason(const QString& systemReason);
// What the operator should do, in the program's language.
QString writeFailureAdvice(const QString& systemReason);

}  // namespace foundation::text
