/*
 * Writes date and time fields into a text by walking the mask once from left to right. Each step
 * takes a quoted piece, a single other character or a run of one letter, and the last letter seen
 * decides whether an M is month or minute.
 */
#include "foundation/time/date_mask.h"

#include "foundation/time/rlm.h"

namespace foundation::time {

namespace {

QString number(int value, int width) {
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

}  // namespace

QString formatDateMask(const QString& mask, const MaskFields& f) {
    QString out;
    QChar lastToken;
    int i = 0;
    const int n = static_cast<int>(mask.size());
    while (i < n) {
        const QChar c = mask[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // Without a closing quote the rest of the mask is literal text; i then ends up beyond
            // n and the loop stops.
            const int close = static_cast<int>(mask.indexOf(c, i + 1));
            const int end = close < 0 ? n : close;
            out += mask.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        QChar token = c.toUpper();
        // Letters beyond Z, such as Ä, are copied like punctuation.
        if (!token.isLetter() || token.unicode() > 'Z') {
            out += c;
            ++i;
            continue;
        }
        int run = 1;
        while (i + run < n && mask[i + run].toUpper() == token) {
            ++run;
        }
        // In "dd.mm hh:mm" the first mm follows D and stays the month, the second follows H and
        // becomes the minute. Literals leave lastToken alone, so the colon doesn't break the link.
        if (token == QLatin1Char('M') && lastToken == QLatin1Char('H')) {
            token = QLatin1Char('N');
        }
        lastToken = token;
        switch (token.unicode()) {
            case 'D':
                out += number(f.day, run >= 2 ? 2 : 1);
                break;
            case 'M':
                out += number(f.month, run >= 2 ? 2 : 1);
                break;
            case 'Y':
                // The year 2005 gives 05 for yy and 2005 for yyy or yyyy.
                out += run <= 2 ? number(f.year % 100, 2) : number(f.year, 4);
                break;
            case 'H':
                out += number(f.hour, run >= 2 ? 2 : 1);
                break;
            case 'N':
                out += number(f.minute, run >= 2 ? 2 : 1);
                break;
            case 'S':
                out += number(f.second, run >= 2 ? 2 : 1);
                break;
            case 'Z':
                out += number(0, run >= 3 ? 3 : 1);
                break;
            default:
                out += mask.mid(i, run);
                break;
        }
        i += run;
    }
    return out;
}

QString formatDateMask(const QString& mask, std::int32_t secs) {
    const TTimeRec r = rlm().ReturnNumberRec(secs);
    return formatDateMask(mask, MaskFields{r.year, r.month, r.day, r.hour, r.minute, r.second});
}

}  // namespace foundation::time
