#pragma once
// The editing rules of the voice job's number list (the configuration form's buttons): at most ten
// entries, no two with the same digits, new entries untested (",4"), a changed entry without state.

#include <QString>
#include <QStringList>

namespace plugins::isdn {

inline constexpr int kMaxNumbers = 10;

// Appends text + ",4" when text is not empty, the list has room and no entry has the same digits.
bool addNumber(QStringList& list, const QString& text);
// Replaces entry index by text when text is not empty, index names an entry and no entry equals text.
bool changeNumber(QStringList& list, int index, const QString& text);
bool deleteNumber(QStringList& list, int index);
// Exchanges entry index with its neighbour (delta -1 above, +1 below) when there is one; the new
// index of the entry, or -1.
int moveNumber(QStringList& list, int index, int delta);
// The entry rewritten with a state (1 being called, 2 answered, 3 failed; 0: the number alone).
QString withState(const QString& entry, int state);

}  // namespace plugins::isdn
