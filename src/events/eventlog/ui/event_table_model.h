#pragma once
// The table of one event kind in the event log window, read straight from the store: row r is the
// r-th event of the kind in the store's order (getNamedItem), each cell is built when the view asks
// for it, and nothing is copied. So a window over a million events opens, pages and scrolls at the
// cost of the visible rows, and an added event adds one row. An empty kind shows one blank row.
// Main thread only; record pointers are used at once and not kept.

#include <QAbstractTableModel>

#include <cstdint>

namespace events::eventlog {

class EventTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    EventTableModel(std::uint8_t kind, QObject* parent = nullptr);

    std::uint8_t kind() const { return kind_; }
    // The events of the kind in the store.
    std::int32_t eventCount() const { return count_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The store's count of the kind changed or its view was replaced: rows are added at the end when
    // the count grew, otherwise the model is reset; visible cells are asked again either way.
    void refresh();
    // Red sensor-break rows of timed-out samples ([GWL] LOGTIMEOUTS).
    void setLogTimeouts(bool on) { logTimeouts_ = on; }
    // The handle of the event in a view row (0-based), or -1.
    std::int32_t handleAt(int row) const;

private:
    std::uint8_t kind_;
    std::int32_t count_ = 0;
    bool logTimeouts_ = false;
};

}  // namespace events::eventlog
