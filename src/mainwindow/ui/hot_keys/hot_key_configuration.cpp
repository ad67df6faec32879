/*
 * Lists the visible hot-key records and lets the user put a function key with modifiers on the
 * selected one. Selecting a line copies its key into the controls, and the buttons hand a new
 * value, or 0 to unbind, straight to the registry without waiting for the dialog to close. The
 * lines are refreshed through the registry's change callback, which the constructor sets and the
 * destructor clears. Rows and record indices differ once a record is hidden, so each row carries
 * its record index as item data.
 */
#include "mainwindow/ui/hot_keys/hot_key_configuration.h"

#include "foundation/dialogs/message_box.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/language_wizard.h"
#include "mainwindow/hot_keys/hot_key_registry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace mainwindow::ui {

namespace {

using foundation::text::GetText;

constexpr std::uint32_t kF1 = 112;
constexpr std::uint32_t kF12 = 123;
constexpr int kPictureSize = 15;
constexpr int kTextAfterPicture = 6;
// Holds the record index in the procedure list, but the key code in the key list.
constexpr int kRecordRole = Qt::UserRole;
constexpr int kStateRole = Qt::UserRole + 1;

// The state pictures: a grey dot for a bound key while inactive, a green one for a registered key,
// a red cross for a refused one.
QPixmap statePicture(int state) {
    // The cross runs from 3 to 15 - 4 = 11 on both axes and the dot is 11 wide from 2, so both
    // keep a margin. A state other than 2 or 3 gives the grey dot.
    QPixmap picture(kPictureSize, kPictureSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    if (state == 3) {
        p.setPen(QPen(Qt::red, 3));
        p.drawLine(3, 3, kPictureSize - 4, kPictureSize - 4);
        p.drawLine(kPictureSize - 4, 3, 3, kPictureSize - 4);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(state == 2 ? QColor(0, 160, 0) : QColor(Qt::gray));
        p.drawEllipse(2, 2, kPictureSize - 4, kPictureSize - 4);
    }
    return picture;
}

// Draws a line: the picture of its state, the name up to the first "," in the list's font and the
// key in bold.
class ProcedureLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the line without the base class, so the selection background has to be painted here,
    // before the text. Pen and font are changed on a painter that other lines use too, hence save
    // and restore.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        const int state = index.data(kStateRole).toInt();
        if (selected)
            painter->fillRect(option.rect, option.palette.highlight());
        painter->setPen(selected ? option.palette.highlightedText().color()
                                 : TfrmHotKeyConfiguration::stateColour(state, option.palette));
        int x = option.rect.left();
        // States outside 1 to 3 have no picture, but x moves by 15 + 6 = 21 either way, so the
        // names start in one column.
        if (state >= 1 && state <= 3) {
            painter->drawPixmap(x, option.rect.top() + (option.rect.height() - kPictureSize) / 2,
                                statePicture(state));
            x += kPictureSize + kTextAfterPicture;
        } else {
            x += kPictureSize + kTextAfterPicture;
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        // Relies on the format made by lineText: "Start, Ctrl+F5" splits into "Start," and "
        // Ctrl+F5". The first comma counts, so a name should not contain one.
        const int comma = text.indexOf(QLatin1Char(','));
        const QString plain = comma < 0 ? text : text.left(comma + 1);
        const QString key = comma < 0 ? QString() : text.mid(comma + 1);
        QRect area = option.rect;
        area.setLeft(x);
        painter->setFont(option.font);
        painter->drawText(area, Qt::AlignVCenter | Qt::AlignLeft, plain);
        area.setLeft(x + QFontMetrics(option.font).horizontalAdvance(plain));
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->drawText(area, Qt::AlignVCenter | Qt::AlignLeft, key);
        painter->restore();
    }
};

QPushButton* button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QCheckBox* checkBox(const char* name, const QString& caption, QWidget* parent) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

void warningBox(const QString& text) {
    namespace mb = foundation::dialogs::mb;
    foundation::dialogs::ShowMessageBox(text, foundation::dialogs::mt::Warning, mb::OK, false, 0);
}

}  // namespace

QColor TfrmHotKeyConfiguration::stateColour(int state, const QPalette& palette) {
    if (state == 1)
        return QColor(Qt::gray);
    if (state == 3)
        return QColor(Qt::red);
    return palette.color(QPalette::Text);
}

// The controls get their first values before the signals are connected, so filling them calls
// neither SetActive nor procedureSelected. procs is kept by reference and must outlive the dialog.
TfrmHotKeyConfiguration::TfrmHotKeyConfiguration(TCVHotKeyProcs& procs, QWidget* parent,
                                                 std::function<void(const QString&)> notice)
    : QDialog(parent), procs_(procs), notice_(notice ? std::move(notice) : warningBox) {
    setObjectName(QStringLiteral("frmHotKeyConfiguration"));
    setWindowTitle(QStringLiteral("Tastenkombinationen konfigurieren"));
    setModal(true);
    HotKeyManager& manager = procs_.manager();

    lbProcs = new QListWidget(this);
    lbProcs->setObjectName(QStringLiteral("lbProcs"));
    lbProcs->setItemDelegate(new ProcedureLineDelegate(lbProcs));
    lbProcs->setMinimumWidth(380);
    lbKeys = new QListWidget(this);
    lbKeys->setObjectName(QStringLiteral("lbKeys"));
    // A key the manager cannot name is left out, so the list can end up empty; addKey then reports
    // that no key is selected.
    for (std::uint32_t code = kF1; code <= kF12; ++code) {
        const QString name = manager.HotKeyToText(code, true);
        if (name.isEmpty())
            continue;
        auto* item = new QListWidgetItem(name, lbKeys);
        item->setData(kRecordRole, code);
    }
    if (lbKeys->count() > 0)
        lbKeys->setCurrentRow(0);

    // The names are expected in the order Ctrl, Shift, Alt, Win; value() gives an empty caption
    // for a missing one.
    const QStringList modifiers = manager.modifierNames();
    cbCtrl = checkBox("cbCtrl", modifiers.value(0), this);
    cbShift = checkBox("cbShift", modifiers.value(1), this);
    cbAlt = checkBox("cbAlt", modifiers.value(2), this);
    cbWin = checkBox("cbWin", modifiers.value(3), this);
    cbActive = checkBox("cbActive", QStringLiteral("Hotkeys aktivieren"), this);
    cbActive->setChecked(procs_.active());
    btnAdd = button("btnAdd", "Hotkey zufügen", this);
    btnDelete = button("btnDelete", "Hotkey löschen", this);
    btnClose = button("btnClose", "Schliessen", this);

    auto* keyBox = new QGridLayout;
    keyBox->addWidget(lbKeys, 0, 0, 4, 1);
    keyBox->addWidget(cbCtrl, 0, 1);
    keyBox->addWidget(cbShift, 1, 1);
    keyBox->addWidget(cbAlt, 2, 1);
    keyBox->addWidget(cbWin, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnDelete);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbProcs, 1);
    layout->addLayout(keyBox);
    layout->addWidget(cbActive);
    layout->addLayout(buttons);

    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmHotKeyConfiguration"));
    wizard->Loaded();

    rebuildList();
    enableKeyControls(false);
    // A negative index stands for a change of the whole list; otherwise the line of that one
    // record is refreshed.
    procs_.SetChange([this](int index) {
        if (index < 0)
            rebuildList();
        else
            updateLine(index);
    });
    connect(lbProcs, &QListWidget::currentRowChanged, this, [this] { procedureSelected(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { addKey(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { deleteKey(); });
    connect(cbActive, &QCheckBox::toggled, this, [this](bool on) { procs_.SetActive(on); });
    connect(btnClose, &QPushButton::clicked, this, [this] { closeAndSave(); });

    // The flag sits in the manager, so the notice appears once per manager and not at each
    // opening. With an available manager && stops before the exchange and the flag stays unset.
    if (!manager.available() && !std::exchange(manager.unavailableNoticeShown, true))
        notice_(GetText(2852, QStringLiteral("StResHotKeysNotAvailable")));
}

TfrmHotKeyConfiguration::~TfrmHotKeyConfiguration() {
    // The callback points at this dialog; a later change in the registry would otherwise call into
    // a destroyed object.
    procs_.SetChange({});
}

// An index without a record gives an empty text; key 0 means unbound and shows the text for no
// key.
QString TfrmHotKeyConfiguration::lineText(int recordIndex) const {
    const HotKeyRecord* record = procs_.GetHotKeyRec(recordIndex);
    if (!record)
        return {};
    const QString key = record->key != 0 ? procs_.manager().HotKeyToText(record->key, true)
                                         : GetText(1844, QStringLiteral("StResHotKeyKein"));
    return record->name + QStringLiteral(", ") + key;
}

int TfrmHotKeyConfiguration::recordOfRow(int row) const {
    const QListWidgetItem* item = lbProcs->item(row);
    return item ? item->data(kRecordRole).toInt() : -1;
}

// The blocker keeps clear() and setCurrentItem() from running procedureSelected in the middle of
// the rebuild. The selection is remembered as a record index, not as a row, so it is found again
// when hidden records shift the rows.
void TfrmHotKeyConfiguration::rebuildList() {
    const int selected = selectedRecord();
    const QSignalBlocker block(lbProcs);
    lbProcs->clear();
    for (int i = 0; i < procs_.getHotKeyProcCount(); ++i) {
        if (procs_.GetHotKeyRec(i)->hidden != 0)
            continue;
        auto* item = new QListWidgetItem(lineText(i), lbProcs);
        item->setData(kRecordRole, i);
        item->setData(kStateRole, procs_.GetHotKeyRec(i)->state);
        if (i == selected)
            lbProcs->setCurrentItem(item);
    }
}

void TfrmHotKeyConfiguration::updateLine(int recordIndex) {
    for (int row = 0; row < lbProcs->count(); ++row) {
        if (recordOfRow(row) != recordIndex)
            continue;
        QListWidgetItem* item = lbProcs->item(row);
        item->setText(lineText(recordIndex));
        item->setData(kStateRole, procs_.GetHotKeyRec(recordIndex)->state);
    }
}

int TfrmHotKeyConfiguration::selectedRecord() const {
    const QListWidgetItem* item = lbProcs->currentItem();
    return item ? item->data(kRecordRole).toInt() : -1;
}

void TfrmHotKeyConfiguration::enableKeyControls(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{lbKeys, cbCtrl, cbShift, cbAlt, cbWin, btnAdd, btnDelete})
        w->setEnabled(enabled);
}

// Copies the stored key into the controls. Without a selection they are disabled, so addKey and
// deleteKey cannot be clicked without a record.
void TfrmHotKeyConfiguration::procedureSelected() {
    const int index = selectedRecord();
    enableKeyControls(index >= 0);
    if (index < 0)
        return;
    const std::uint32_t key = procs_.GetHotkey(index);
    cbCtrl->setChecked(key & hot_key_value::kCtrl);
    cbShift->setChecked(key & hot_key_value::kShift);
    cbAlt->setChecked(key & hot_key_value::kAlt);
    cbWin->setChecked(key & hot_key_value::kWin);
    // The modifiers are masked off so that "F5" and not "Ctrl+F5" is compared with the rows.
    // Without a match, as for a letter key, the key list keeps its current row.
    const QString keyName = procs_.manager().HotKeyToText(key & hot_key_value::kKeyMask, true);
    for (int row = 0; row < lbKeys->count(); ++row) {
        if (lbKeys->item(row)->text() == keyName)
            lbKeys->setCurrentRow(row);
    }
}

// Joins the key code and the modifier bits into one value: F5 with Ctrl and Shift becomes 116 |
// kCtrl | kShift. The list is not touched here; its lines change through the registry's callback.
void TfrmHotKeyConfiguration::addKey() {
    const QListWidgetItem* keyItem = lbKeys->currentItem();
    if (!keyItem) {
        notice_(GetText(1845, QStringLiteral("StResHotKeyNotSelected")));
        return;
    }
    std::uint32_t value = keyItem->data(kRecordRole).toUInt();
    if (cbCtrl->isChecked())
        value |= hot_key_value::kCtrl;
    if (cbShift->isChecked())
        value |= hot_key_value::kShift;
    if (cbAlt->isChecked())
        value |= hot_key_value::kAlt;
    if (cbWin->isChecked())
        value |= hot_key_value::kWin;
    procs_.SetHotKey(selectedRecord(), value);
}

void TfrmHotKeyConfiguration::deleteKey() {
    procs_.SetHotKey(selectedRecord(), 0);
}

// Runs for the close button only. Leaving the dialog with Esc does not call SaveProcList, and
// nothing here undoes the changes already made in the registry.
void TfrmHotKeyConfiguration::closeAndSave() {
    procs_.SaveProcList();
    accept();
}

// Does nothing while there is no registry.
void HotKeyConfig(QWidget* parent) {
    TCVHotKeyProcs* procs = CVHotKeyProcs();
    if (!procs)
        return;
    TfrmHotKeyConfiguration dialog(*procs, parent);
    dialog.exec();
}

}  // namespace mainwindow::ui
