#pragma once
// `TfrmIxonDevice`, the channel list: a non-modal, stay-on-top table of every active data line with
// its device, sensor, unit, limits, description and formula. It follows the line list (also while
// measuring), opens the formula entry and deletes derived lines with the Delete key. While it is open
// the measurement set-up's deletion event is its own (an empty one) and the previous handler comes
// back when it closes. It frees itself on closing; its position is kept under [DEVICE].

#include <QAbstractTableModel>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QPushButton;
class QTableView;

namespace logger::setup {
class DArudezo;
class TEinheitDat;
class TKanalRecord;
}  // namespace logger::setup
namespace measuring::line {
class TDLine;
}
namespace measuring::list {
class tMultiLine;
}
namespace foundation::app::ui {
class TWindowListInvoker;
}

namespace devconfig::ui {

// What the window works on; the program's objects unless a test gives its own.
struct ChannelTableParts {
    measuring::list::tMultiLine* lines = nullptr;
    logger::setup::DArudezo* setup = nullptr;
    const logger::setup::TEinheitDat* units = nullptr;
    // Whether another line refers to the channel data of this record (a formula uses it).
    std::function<bool(const logger::setup::TKanalRecord* record)> isReferenced;
    // The formula entry, modal; empty keeps the formula button disabled.
    std::function<void(QWidget* parent)> openFormulaEntry;
};
// The line list, the measurement set-up, the unit table and the formula entry; no reference check.
ChannelTableParts programChannelTableParts();

// The table's rows: one per line shown, ten columns, every text cut to 50 characters. The texts are
// taken when the rows are set, and a row keeps its line's handle, not the line: the line list also
// frees lines without telling (a new document), and a row must never reach a freed line.
class ChannelTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 10;
    static constexpr int kMaxCellLength = 50;
    static constexpr int kWidths[kColumns] = {100, 100, 127, 71, 90, 90, 90, 90, 400, 400};

    explicit ChannelTableModel(const logger::setup::TEinheitDat* units, QObject* parent = nullptr)
        : QAbstractTableModel(parent), units_(units) {}
    void setLines(const std::vector<measuring::line::TDLine*>& lines);
    // The handle of the row's line; -1 outside the rows.
    std::int32_t handleAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QString cellText(int row, int column) const;

private:
    struct Row {
        std::int32_t handle;
        std::array<QString, kColumns> cells;
    };
    QString textOf(const measuring::line::TDLine& line, int column) const;

    const logger::setup::TEinheitDat* units_;
    std::vector<Row> rows_;
};

class TfrmIxonDevice : public QWidget {
    Q_OBJECT
public:
    explicit TfrmIxonDevice(ChannelTableParts parts, QWidget* parent = nullptr);
    ~TfrmIxonDevice() override;

    QTableView* table() const { return table_; }
    ChannelTableModel* model() const { return model_; }
    QPushButton* formulaButton() const { return formula_; }

    // Run when the window is destroyed.
    void SetOnKanalListEnde(std::function<void()> handler) { onEnd_ = std::move(handler); }
    void ConfigKanalTable();
    void CloseOpenChanged();
    void FormelClick();
    // The Delete key on a row: deletes its line when that is a derived line nothing refers to.
    void deleteRow(int row);

private:
    ChannelTableParts parts_;
    ChannelTableModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QPushButton* formula_ = nullptr;
    std::function<void()> onEnd_;
    std::function<void()> previousOnDelete_;
    std::int32_t rightsKey_ = -1;
    foundation::app::ui::TWindowListInvoker* invoker_ = nullptr;
};

}  // namespace devconfig::ui
