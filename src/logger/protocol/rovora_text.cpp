/*
 * Fills placeholder templates to build commands, and picks cycle times and module ranges out of
 * answer lines. Templates and values are both consumed from the right end, so a short value leaves
 * the leftmost placeholders standing and a long one loses its leading characters. No call leaves
 * state behind for the next one.
 */
#include "logger/protocol/rovora_text.h"

#include "foundation/time/duration_text.h"
#include "foundation/time/rlm.h"

#include <QStringList>

namespace logger::protocol::rovora {

QString ReturnString(int number) {
    const QString text = QString::number(number);
    return text.size() == 1 ? QStringLiteral("0") + text : text;
}

// Address 107 becomes "107"; the walk places 7, then 0, and has no placeholder left for the 1, so
// the result is "G07".
QString BildeAdresse(std::int16_t address) {
    return BelegeString(QStringLiteral("GXX"), ReturnString(address));
}

QString BelegeString(const QString& pattern, const QString& value, QChar placeholder) {
    QString out = pattern;
    qsizetype next = value.size() - 1;
    for (qsizetype i = out.size() - 1; i >= 0 && next >= 0; --i) {
        if (out[i] == placeholder)
            out[i] = value[next--];
    }
    return out;
}

QString TimeBelSTRING(const QString& pattern, QChar letter, const QString& value) {
    QString out = pattern;
    const QString v = value.right(2);
    qsizetype next = v.size() - 1;
    for (qsizetype i = out.size() - 1; i >= 0 && next >= 0; --i) {
        if (out[i].toUpper() == letter.toUpper())
            out[i] = v[next--];
    }
    return out;
}

QString fillDuration(const QString& pattern, std::int32_t seconds) {
    // "hh:mm:ss" as the date/time service writes a duration (hours may have more digits).
    const QString text = foundation::time::rlm().MakeZeitString(seconds);
    const QStringList parts = text.split(u':');
    if (parts.size() != 3)
        return pattern;
    // The three passes can run on one string because digits already filled in never match a later
    // letter. Hours of 123 lose their first digit and fill "hh" with 23.
    QString out = TimeBelSTRING(pattern, u'S', parts[2]);
    out = TimeBelSTRING(out, u'M', parts[1]);
    return TimeBelSTRING(out, u'H', parts[0]);
}

std::optional<QString> blockNumberCommand(const QString& number) {
    static const QString allowed = QStringLiteral("-0123456789AFNP");
    for (QChar c : number) {
        if (!allowed.contains(c))
            return std::nullopt;
    }
    if (number.isEmpty())
        return QStringLiteral("C05");
    // Cutting comes before padding: "1234567" gives "n123456" and "12" gives "n000012".
    const QString six = number.left(6).rightJustified(6, u'0');
    return BelegeString(QStringLiteral("nXXXXXX"), six);
}

std::int32_t cycleSecondsOfAnswer(const QString& line) {
    // Without a colon indexOf gives -1, so mid(0) keeps the whole line.
    QString rest = line.mid(line.indexOf(u':') + 1);
    qsizetype blanks = 0;
    while (blanks < rest.size() && rest[blanks] == u' ')
        ++blanks;
    return foundation::time::MakeLongTimeNoCarry(rest.mid(blanks, 8));
}

bool moduleRange(const QString& line, std::int16_t& first, std::int16_t& last) {
    if (!line.contains(QStringLiteral("5590-3")))
        return false;
    const qsizetype at = line.indexOf(QStringLiteral("MODUL:"));
    if (at < 0)
        return true;
    const QString eight = line.mid(at + 6, 8);
    // toInt gives 0 for text that is not a number.
    first = static_cast<std::int16_t>(eight.mid(3, 2).trimmed().toInt());
    last = static_cast<std::int16_t>(eight.mid(6, 2).trimmed().toInt());
    return true;
}

}  // namespace logger::protocol::rovora
