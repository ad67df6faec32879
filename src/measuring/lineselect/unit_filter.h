#pragma once
// The unit filter of the line selection list: the units whose lines are offered, kept as a list and
// set or read as one text with a separator (";" unless changed). An empty filter offers every line;
// a unit matches an entry without regard to letter case.

#include <QChar>
#include <QString>
#include <QStringList>

namespace measuring::lineselect {

class UnitFilter {
public:
    // Splits the text at the separator; empty pieces are no entries.
    void setText(const QString& text);
    // The entries joined by the separator.
    QString text() const;
    // A new separator applies to texts set from now on; the entries stay.
    void setDelimiter(QChar delimiter) { delimiter_ = delimiter; }
    QChar delimiter() const { return delimiter_; }

    bool isEmpty() const { return entries_.isEmpty(); }
    const QStringList& entries() const { return entries_; }
    bool accepts(const QString& unit) const;

private:
    QStringList entries_;
    QChar delimiter_ = QLatin1Char(';');
};

}  // namespace measuring::lineselect
