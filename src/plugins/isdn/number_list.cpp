/*
 * Edits the number list in place and checks every request first: a refused one leaves the list as
 * it was, and the return value tells the form whether to redraw.
 */
#include "plugins/isdn/number_list.h"

#include "plugins/isdn/isdn_wrapper.h"

namespace plugins::isdn {

bool addNumber(QStringList& list, const QString& text) {
    if (text.isEmpty() || list.size() >= kMaxNumbers) {
        return false;
    }
    // Only digits are compared, with the state cut off, so "030 12" is refused while "030/12,2" is
    // listed.
    const QByteArray digits = dialDigitsOf(text);
    for (const QString& entry : list) {
        if (dialDigitsOf(entry) == digits) {
            return false;
        }
    }
    list << text + QStringLiteral(",4");
    return true;
}

bool changeNumber(QStringList& list, int index, const QString& text) {
    if (text.isEmpty() || index < 0 || index >= list.size() || list.contains(text)) {
        return false;
    }
    list[index] = text;
    return true;
}

bool deleteNumber(QStringList& list, int index) {
    if (index < 0 || index >= list.size()) {
        return false;
    }
    list.removeAt(index);
    return true;
}

int moveNumber(QStringList& list, int index, int delta) {
    const int other = index + delta;
    if (index < 0 || index >= list.size() || other < 0 || other >= list.size()) {
        return -1;
    }
    list.swapItemsAt(index, other);
    return other;
}

QString withState(const QString& entry, int state) {
    const QString number = numberPartOf(entry);
    // A state outside 1 to 3 drops the suffix: "123,4" becomes "123,2" for state 2 but plain "123"
    // for 0.
    return state >= 1 && state <= 3 ? number + u',' + QString::number(state) : number;
}

}  // namespace plugins::isdn
