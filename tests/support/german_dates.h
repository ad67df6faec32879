#pragma once
// A date in words as a German program writes it ("Mittwoch, 16. Dezember 2026"), for printouts that
// write today's date: the pattern holds on any day.

#include <QRegularExpression>

namespace testsupport {

inline const QRegularExpression& germanDateInWords() {
    static const QRegularExpression pattern(QString::fromUtf8(
        "(Montag|Dienstag|Mittwoch|Donnerstag|Freitag|Samstag|Sonntag), [1-9][0-9]?\\. "
        "(Januar|Februar|März|April|Mai|Juni|Juli|August|September|Oktober|November|Dezember) [0-9]{4}"));
    return pattern;
}

}  // namespace testsupport
