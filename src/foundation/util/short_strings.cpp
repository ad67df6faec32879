/*
 * Each function edits its own by-value copy and returns it, so the caller's string changes only if
 * the result is assigned back.
 */
#include "foundation/util/short_strings.h"

#include <utility>

namespace foundation::util {

namespace {
constexpr QChar kSeparator(u'/');
}

QString AddChar(QString text, QChar c) {
    if (!text.endsWith(c)) {
        text.append(c);
    }
    return text;
}

QString DelChar(QString text, QChar c) {
    if (text.endsWith(c)) {
        // One character goes per call: "a//" becomes "a/".
        text.chop(1);
    }
    return text;
}

QString AddBackslash(QString path) {
    return AddChar(std::move(path), kSeparator);
}

QString DelBackslash(QString path) {
    return DelChar(std::move(path), kSeparator);
}

QString ErsetzeSlashN(QString text) {
    // The pattern is a backslash followed by a letter, so a real line feed in the text stays.
    text.replace(QStringLiteral("\\n"), QStringLiteral("\r"));
    text.replace(QStringLiteral("\\N"), QStringLiteral("\r"));
    return text;
}

QString LoescheLeer(QString text) {
    text.removeIf([](QChar c) { return c == u' ' || c == u'\0'; });
    return text;
}

QString LoescheNull(QString text) {
    text.remove(QChar(u'\0'));
    return text;
}

}  // namespace foundation::util
