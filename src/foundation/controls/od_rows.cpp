/*
 * Keeps the list's rows in one vector and cuts their TAB-joined texts into column texts. A change
 * made here is stored first and then reported to the observer, if there is one, so the observer
 * already finds the new rows when it is called. Assign puts its many reports between a begin and
 * an end call, which lets the observer treat them as one update.
 */
#include "foundation/controls/od_rows.h"

#include "foundation/util/ansi.h"

#include <stdexcept>
#include <utility>

namespace foundation::controls {

// Skips one TAB per column, then takes the text up to the next TAB or the end: in "A\tBC\tD"
// column 1 runs from 2 to 4, "BC". The result points into rowText and is valid only as long as
// that is.
QStringView cellText(QStringView rowText, int column) {
    qsizetype start = 0;
    for (int part = 0; part < column; ++part) {
        const qsizetype tab = rowText.indexOf(QLatin1Char('\t'), start);
        if (tab < 0) {
            return {};
        }
        start = tab + 1;
    }
    const qsizetype end = rowText.indexOf(QLatin1Char('\t'), start);
    return rowText.mid(start, (end < 0 ? rowText.size() : end) - start);
}

int compareAnsiText(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto x = util::toAnsiByte(a[i]);
        const auto y = util::toAnsiByte(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // When one text is the beginning of the other, the shorter one sorts first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

const TODListItem& TODStrings::item(int index) const {
    if (index < 0 || index >= Count()) {
        throw std::out_of_range("List index out of bounds");
    }
    return rows_[static_cast<std::size_t>(index)];
}

// Shares item()'s range check; the cast is sound because this method is not const, so the rows are
// not either.
TODListItem& TODStrings::mut(int index) {
    return const_cast<TODListItem&>(item(index));
}

int TODStrings::Add(const QString& text, quintptr object) {
    rows_.push_back(TODListItem{text, false, object, -1, false});
    tell(TODRowsObserver::Change::Added, Count() - 1);
    return Count() - 1;
}

void TODStrings::Insert(int index, const QString& text, quintptr object) {
    // An index equal to Count() is allowed and appends.
    if (index < 0 || index > Count()) {
        throw std::out_of_range("List index out of bounds");
    }
    rows_.insert(rows_.begin() + index, TODListItem{text, false, object, -1, false});
    tell(TODRowsObserver::Change::Inserted, index);
}

void TODStrings::Put(int index, const QString& text) {
    mut(index).text = text;
    tell(TODRowsObserver::Change::Put, index);
}

void TODStrings::PutObject(int index, quintptr object) {
    mut(index).object = object;
    tell(TODRowsObserver::Change::Put, index);
}

void TODStrings::Delete(int index) {
    // Read before the erase, since the flag goes with the row; item() also checks the index here.
    const bool wasSelected = item(index).selected;
    rows_.erase(rows_.begin() + index);
    tell(TODRowsObserver::Change::Deleted, index, -1, wasSelected);
}

void TODStrings::Exchange(int index1, int index2) {
    // Whole records change places, so selection, object, image and check mark go with their text.
    std::swap(mut(index1), mut(index2));
    tell(TODRowsObserver::Change::Exchanged, index1, index2);
}

void TODStrings::Move(int from, int to) {
    if (from == to) {
        return;
    }
    TODListItem row = std::move(mut(from));
    (void)item(to);
    rows_.erase(rows_.begin() + from);
    // to is the row's final position: moving 0 to 2 in A B C D leaves B C D, then gives B C A D.
    rows_.insert(rows_.begin() + to, std::move(row));
    tell(TODRowsObserver::Change::Moved, from, to);
}

void TODStrings::Clear() {
    rows_.clear();
    tell(TODRowsObserver::Change::Cleared, -1);
}

void TODStrings::Assign(const TODStrings& other) {
    BeginUpdate();
    Clear();
    for (const TODListItem& row : other.rows_) {
        // Only text and object are copied; the new rows start unselected, unchecked and with image
        // -1.
        Add(row.text, row.object);
    }
    EndUpdate();
}

void TODStrings::BeginUpdate() {
    if (observer_) {
        observer_->rowsBeginUpdate();
    }
}

void TODStrings::EndUpdate() {
    if (observer_) {
        observer_->rowsEndUpdate();
    }
}

void TODStrings::SetImageIndex(int index, std::int32_t image) {
    // Setting the value a row already has reports nothing.
    if (mut(index).imageIndex != image) {
        mut(index).imageIndex = image;
        tell(TODRowsObserver::Change::ItemState, index);
    }
}

void TODStrings::PutChecked(int index, bool on) {
    if (mut(index).checked != on) {
        mut(index).checked = on;
        tell(TODRowsObserver::Change::ItemState, index);
    }
}

}  // namespace foundation::controls
