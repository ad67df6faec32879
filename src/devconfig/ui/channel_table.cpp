/*
 * Shows the active data lines as rows of finished texts and lets the user open the formula entry
 * or delete a derived line. ConfigKanalTable fetches the lines and hands them to the model, which
 * copies their texts and handles; painting then reads only these copies. Line list changes, the
 * formula entry and a deletion all lead back to ConfigKanalTable, so the rows are rebuilt as a
 * whole. A deletion goes the other way, from row to handle to a fresh lookup in the line list. The
 * constructor hangs callbacks on the line list, the set-up and the user accounts, and the
 * destructor must take them back because they outlive the window.
 */
#include "devconfig/ui/channel_table.h"

#include "foundation/app/ui/window_list.h"
#include "foundation/controls/column_fit.h"
#include "foundation/controls/named_widget.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/services.h"
#include "foundation/settings/ui/form_position.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/language_wizard.h"
#include "logger/setup/darudezo.h"
#include "logger/setup/unit_table.h"
#include "measuring/line/dline.h"
#include "measuring/list/multi_line.h"
#include "measuring/ui/formula/formula_entry.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

namespace devconfig::ui {

using foundation::controls::named;
namespace fd = foundation::dialogs;

namespace {

const QString kTablePositionSection = QStringLiteral("DEVICE");

// The part masks of the text columns (CAN id with channel, device and channel, sensor, description,
// formula); the other columns are the unit and the four limits.
constexpr std::int32_t kCanIdPart = 0x010000;
// Two bits, 0x01 and 0x02, in one mask: a single cell shows both parts.
constexpr std::int32_t kDeviceChannelParts = 0x03;
constexpr std::int32_t kSensorPart = 0x04;
constexpr std::int32_t kDescriptionPart = 0x10;
constexpr std::int32_t kFormulaPart = 0x20;

// Indexed by column: the order must match the cases of textOf and the entries of kWidths. The
// texts are read as UTF-8 in headerData.
const char* const kHeaders[ChannelTableModel::kColumns] = {
    "CanID/Kanal", "Kanal",        "Sensor-Typ",   "Einheit",      "Alarm Max",
    "Alarm Min",   "Voralarm Max", "Voralarm Min", "Beschreibung", "Formel"};

// The table hands the Delete key to the window; other keys browse as usual.
class DeleteKeyTable : public QTableView {
public:
    using QTableView::QTableView;
    // While this is empty, the Delete key goes to QTableView like the other keys.
    std::function<void(int row)> onDelete;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Delete && onDelete) {
            // Without a current cell the row is -1, for which handleAt gives the handle -1.
            onDelete(currentIndex().row());
            return;
        }
        QTableView::keyPressEvent(event);
    }
};

}  // namespace

// The pointers are borrowed: the window uses these objects but does not delete them.
ChannelTableParts programChannelTableParts() {
    ChannelTableParts parts;
    parts.lines = &measuring::list::MultiLine();
    parts.setup = &logger::setup::MeasurementSetup();
    parts.units = &logger::setup::Einheit();
    parts.openFormulaEntry = measuring::formula::ui::openFormulaEntry;
    return parts;
}

// --- the model ----------------------------------------------------------------------------------

void ChannelTableModel::setLines(const std::vector<measuring::line::TDLine*>& lines) {
    // The reset makes the view drop its current cell and selection, so after each refresh the user
    // has to pick a row again before Delete can reach a line.
    beginResetModel();
    rows_.clear();
    for (const measuring::line::TDLine* line : lines) {
        Row row{line->identity().LineHandle, {}};
        // The line pointers are used only during this call and must not be null. A text of 60
        // characters keeps its first 50.
        for (int c = 0; c < kColumns; ++c)
            row.cells[static_cast<std::size_t>(c)] = textOf(*line, c).left(kMaxCellLength);
        rows_.push_back(std::move(row));
    }
    endResetModel();
}

std::int32_t ChannelTableModel::handleAt(int row) const {
    // With three rows, 0 to 2 give a handle, while 3 and -1 give -1.
    return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(row)].handle : -1;
}

int ChannelTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: by Qt's convention a valid parent, which is a cell, has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ChannelTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

// Builds the text of one cell from the live line; setLines is the caller, so a later change of the
// line shows only after the next refresh. Without a unit table the unit column stays empty.
QString ChannelTableModel::textOf(const measuring::line::TDLine& line, int column) const {
    switch (column) {
        case 0: return line.getErstelletext(kCanIdPart);
        case 1: return line.getErstelletext(kDeviceChannelParts);
        case 2: return line.getErstelletext(kSensorPart);
        case 3: return units_ ? units_->RTEinheitDat(line.getEinheit()) : QString();
        case 4: return line.GetMaxStr();
        case 5: return line.GetMinStr();
        case 6: return line.GetPreMaxStr();
        case 7: return line.GetPreMinStr();
        case 8: return line.getErstelletext(kDescriptionPart);
        case 9: return line.getErstelletext(kFormulaPart);
        default: return {};
    }
}

QString ChannelTableModel::cellText(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= kColumns)
        return {};
    return rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
}

QVariant ChannelTableModel::data(const QModelIndex& index, int role) const {
    // Other roles get an empty value, which leaves alignment, font and colours to the view's
    // defaults.
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return cellText(index.row(), index.column());
}

QVariant ChannelTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(kHeaders[section]);
}

Qt::ItemFlags ChannelTableModel::flags(const QModelIndex& index) const {
    // Without ItemIsEditable the cells are read-only whatever the view's edit triggers are.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// --- the window ---------------------------------------------------------------------------------

TfrmIxonDevice::TfrmIxonDevice(ChannelTableParts parts, QWidget* parent)
    : QWidget(parent, Qt::Window), parts_(std::move(parts)) {
    setObjectName(QStringLiteral("frmIxonDevice"));
    setWindowTitle(QStringLiteral("Kanalliste"));
    // Closing deletes the object, so the window has to be created with new and a kept pointer is
    // dangling after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QVBoxLayout(this);
    model_ = new ChannelTableModel(parts_.units, this);
    // The local pointer keeps the derived type, since onDelete cannot be reached through table_, a
    // plain QTableView pointer.
    auto* table = new DeleteKeyTable(this);
    table_ = named(table, "OvcTable2");
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    for (int c = 0; c < ChannelTableModel::kColumns; ++c)
        table_->setColumnWidth(c, ChannelTableModel::kWidths[c]);
    // The widths are the least: a heading or a value is never cut.
    foundation::controls::keepColumnsWideEnough(*table_);
    table->onDelete = [this](int row) { deleteRow(row); };
    top->addWidget(table_, 1);
    auto* bar = new QHBoxLayout;
    formula_ = named(new QPushButton(QStringLiteral("Formeln eingeben/editieren..."), this), "FormelBtn");
    auto* close = named(new QPushButton(QStringLiteral("Tabelle schliessen"), this), "CloseDeviceDLG");
    bar->addWidget(formula_);
    bar->addStretch(1);
    bar->addWidget(close);
    top->addLayout(bar);
    connect(formula_, &QPushButton::clicked, this, [this] { FormelClick(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    resize(760, 360);
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmIxonDevice"));
    wizard->Loaded();
    connect(wizard, &foundation::text::ui::TLanguageWizard::OnAfterChange, this,
            [this] { foundation::app::ui::AllWindowList().CaptionChanged(windowTitle(), this); });

    // `FormCreate`
    ConfigKanalTable();
    if (parts_.lines)
        parts_.lines->SetLineListChanged([this] { ConfigKanalTable(); });
    if (parts_.setup) {
        // The old handler has to be read before the empty one is set; the other way round the
        // destructor would put back the empty one.
        previousOnDelete_ = parts_.setup->OnDelete();
        parts_.setup->SetOnDelete([] {});
    }
    foundation::settings::ReadFormPosition(this, kTablePositionSection, true, false);
    invoker_ = new foundation::app::ui::TWindowListInvoker(this);
    invoker_->Hook(this);
    if (foundation::UserAccounts* accounts = foundation::userAccounts()) {
        // The key stays -1 when there are no user accounts, and the destructor then has nothing to
        // sign off.
        rightsKey_ = foundation::GetUserVFormNotifyHandle();
        accounts->AddFormOpenChanged(rightsKey_, [this] { CloseOpenChanged(); }, this);
    }
    // The callback reports later changes only, so the first state of the formula button is set
    // here.
    CloseOpenChanged();
}

TfrmIxonDevice::~TfrmIxonDevice() {
    // `FormDestroy`
    if (foundation::UserAccounts* accounts = foundation::userAccounts(); accounts && rightsKey_ >= 0)
        accounts->AddFormOpenChanged(rightsKey_, {}, this);
    // The handler captures this window; left in the list, it would call into a destroyed object at
    // the next change.
    if (parts_.lines)
        parts_.lines->SetLineListChanged({});
    if (onEnd_)
        onEnd_();
    if (parts_.setup)
        parts_.setup->SetOnDelete(std::move(previousOnDelete_));
    invoker_->unHook(this);
    // An exception leaving a destructor ends the program, so a failed write has to be caught here.
    try {
        foundation::settings::WriteFormPosition(this, kTablePositionSection);
    } catch (const std::exception&) {
        // a settings file that cannot be written keeps the old position
    }
}

// Without a line list the vector stays empty and the table is cleared.
void TfrmIxonDevice::ConfigKanalTable() {
    std::vector<measuring::line::TDLine*> lines;
    if (parts_.lines)
        parts_.lines->FillLineListWithActive(lines);
    model_->setLines(lines);
}

void TfrmIxonDevice::CloseOpenChanged() {
    // Three conditions must hold together: a formula entry was given, the system is open and the
    // role is not the plain user.
    formula_->setEnabled(static_cast<bool>(parts_.openFormulaEntry) && foundation::SystemOffen() &&
                         !foundation::RoleIsUser());
}

void TfrmIxonDevice::FormelClick() {
    if (!parts_.openFormulaEntry)
        return;
    parts_.openFormulaEntry(this);
    // The entry is modal, so this runs after it has closed; the formula texts in the rows are
    // copies and would otherwise stay old.
    ConfigKanalTable();
}

void TfrmIxonDevice::deleteRow(int row) {
    if (!parts_.lines || !parts_.setup)
        return;
    // The handle is looked up at the moment of the key press, so a line that has gone since the
    // last refresh gives null instead of a stale pointer. Normal channels and lines without a
    // channel record are left alone without a message.
    measuring::line::TDLine* line = parts_.lines->FindALineByHandle(model_->handleAt(row));
    if (line == nullptr || line->getIsNormalChannel() || line->kanalRecord() == nullptr)
        return;
    using foundation::text::GetText;
    // The check is optional: without it the question below follows directly.
    if (parts_.isReferenced && parts_.isReferenced(line->kanalRecord())) {
        fd::ShowMessageBox(GetText(0, QStringLiteral("StResKanalIstBezug")), fd::mt::Warning, fd::mb::OK, true, 0);
        return;
    }
    if (fd::ShowMessageBox(GetText(0, QStringLiteral("StResDeleteChanel")), fd::mt::Warning,
                           fd::mb::OK | fd::mb::Cancel, true, 0) != fd::mr::OK)
        return;
    // DeleteAllUnusableChannels takes no argument and finds its channels by this mark, so the mark
    // comes first. The line and its record may be gone after that call and are not used again.
    line->kanalRecord()->setUnusable(1);
    parts_.setup->DeleteAllUnusableChannels();
    ConfigKanalTable();
}

}  // namespace devconfig::ui
