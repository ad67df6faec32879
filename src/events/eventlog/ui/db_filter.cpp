/*
 * Implements the event filter dialog and the channel check list it opens. TfrmDbFilter reads the
 * stored filter values when it is made and writes them back when it is destroyed. The channel
 * lists belong to the caller: both dialogs keep pointers to them, so the check list writes its
 * result straight into the list that the filter dialog then shows again. SetAllChannels has to run
 * before SetSelectedChannels, which can tick existing items only.
 */
#include "events/eventlog/ui/db_filter.h"

#include "events/eventlog/filter_view.h"
#include "events/events_settings.h"
#include "foundation/dialogs/date_time_picker.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"

#include <QAction>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

VRG_REGISTER_FORM("events", events::eventlog::TfrmDbFilter)
VRG_REGISTER_FORM("events", events::eventlog::TKanalSelectForm)

namespace events::eventlog {
namespace {

// Points to a chooser on the stack of ChooseChannelsClick, so it is set just around exec() and
// null at other times.
TKanalSelectForm* g_openChooser = nullptr;

double nowValue() {
    return foundation::dialogs::dateTimeValueOf(QDateTime::currentDateTime());
}

}  // namespace

TKanalSelectForm::TKanalSelectForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("KanalSelectForm"));
    setWindowTitle(QStringLiteral("Kanalauswahl für Filterfunktion"));
    auto* label = new QLabel(QStringLiteral("Vorhandene Kanaleinträge:"));
    label->setObjectName(QStringLiteral("Label1"));
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("CheckListBox1"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    list_->setFont(font);
    list_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* all = new QAction(QStringLiteral("Alle auswählen"), list_);
    all->setObjectName(QStringLiteral("Alleauswhlen1"));
    all->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));  // shown in the menu; the list's filter acts on it
    all->setShortcutContext(Qt::WidgetShortcut);
    list_->installEventFilter(this);
    auto* none = new QAction(QStringLiteral("Auswahl aufheben"), list_);
    none->setObjectName(QStringLiteral("Auswahlaufheben1"));
    auto* invert = new QAction(QStringLiteral("Auswahl umkehren"), list_);
    invert->setObjectName(QStringLiteral("Auswahlumkehren1"));
    list_->addActions({all, none, invert});
    connect(all, &QAction::triggered, this, [this] { SelectAll(); });
    connect(none, &QAction::triggered, this, [this] { SelectNone(); });
    connect(invert, &QAction::triggered, this, [this] { InvertSelection(); });

    auto* ok = new QPushButton(QStringLiteral("Ok"));
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbruch"));
    cancel->setObjectName(QStringLiteral("Button2"));
    // OK goes through OkClick so that the chosen list is written before the dialog closes; cancel
    // goes straight to reject and leaves the list as it was.
    connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    resize(312, 245);
    (new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TKanalSelectForm")))->Loaded();
}

// Qt first offers the key as a ShortcutOverride. Accepting that makes it arrive as an ordinary
// KeyPress instead of firing the menu action's shortcut, so both events are taken here but
// SelectAll runs on the KeyPress alone. The modifiers must be exactly Ctrl: Ctrl+Shift+A goes on
// to the base class.
bool TKanalSelectForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
            if (event->type() == QEvent::KeyPress)
                SelectAll();
            event->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Rebuilds all items unticked, which drops earlier ticks. A null list leaves the check list empty.
void TKanalSelectForm::SetAllChannels(QStringList* all) {
    all_ = all;
    list_->clear();
    if (!all_)
        return;
    for (const QString& channel : *all_) {
        auto* item = new QListWidgetItem(channel, list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// Adds ticks and removes none, so it expects freshly filled items. The pointer is kept because
// OkClick writes through it: the list must live until the dialog is closed. With null nothing is
// ticked and OK writes nothing.
void TKanalSelectForm::SetSelectedChannels(QStringList* chosen) {
    chosen_ = chosen;
    if (!chosen_)
        return;
    for (const QString& text : *chosen_) {
        const auto found = list_->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!found.isEmpty())
            found.first()->setCheckState(Qt::Checked);
    }
}

// The result follows the order of the check list, not the earlier order of the chosen one, and
// texts without an item drop out. With items A, B, C and a chosen list of C, X, A, pressing OK at
// once leaves A, C.
void TKanalSelectForm::OkClick() {
    if (chosen_) {
        chosen_->clear();
        for (int i = 0; i < list_->count(); ++i)
            if (list_->item(i)->checkState() == Qt::Checked)
                chosen_->append(list_->item(i)->text());
    }
    accept();
}

void TKanalSelectForm::SelectAll() {
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setCheckState(Qt::Checked);
}

void TKanalSelectForm::SelectNone() {
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setCheckState(Qt::Unchecked);
}

void TKanalSelectForm::InvertSelection() {
    for (int i = 0; i < list_->count(); ++i) {
        QListWidgetItem* item = list_->item(i);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

TfrmDbFilter::TfrmDbFilter(bool isQuellis, bool isDunmore, QWidget* parent) : TFrmBasisFilterDLG(parent) {
    setObjectName(QStringLiteral("frmDbFilter"));
    setWindowTitle(QStringLiteral("frmDbFilter"));
    group4_ = new QGroupBox(QStringLiteral("Filten nach Kanaleinträgen..."));
    group4_->setObjectName(QStringLiteral("GroupBox4"));
    chosenEdit_ = new QLineEdit;
    chosenEdit_->setObjectName(QStringLiteral("Edit2"));
    chosenEdit_->setReadOnly(true);
    choose_ = new QToolButton;
    choose_->setObjectName(QStringLiteral("SpeedButton1"));
    choose_->setText(QStringLiteral("..."));
    QFont bold = choose_->font();
    bold.setBold(true);
    choose_->setFont(bold);
    choose_->setAutoRaise(true);
    auto* row = new QHBoxLayout(group4_);
    row->addWidget(chosenEdit_, 1);
    row->addWidget(choose_);
    extraArea()->layout()->addWidget(group4_);
    connect(choose_, &QToolButton::clicked, this, [this] { ChooseChannelsClick(); });

    // `FormCreate`
    const EventDbFilterSetting stored = readEventDbFilter(nowValue());
    SetFilterType(0);
    SetFirstDate(stored.first);
    SetLastDate(stored.last);
    SetFilterType(std::uint8_t(stored.filterType));
    // isQuellis wins when both options are set. The stored channel is handed to the base only
    // where its edit is visible; with neither option an empty channel is set, so that no stored
    // prefix sits in a hidden box.
    if (isQuellis) {
        groupBox3()->hide();
        group4_->show();
    } else if (isDunmore) {
        group4_->hide();
        SetChannel(stored.channel);
    } else {
        groupBox3()->hide();
        group4_->hide();
        SetChannel(QString());
    }
    (new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmDbFilter")))->Loaded();
}

// The base part is still alive while this body runs, so its getters can be read here. Dates
// entered the wrong way round are swapped before writing: first 45300.5 and last 45299.0 are
// stored as 45299.0 and 45300.5.
TfrmDbFilter::~TfrmDbFilter() {
    double first = getFirstDate();
    double last = getLastDate();
    if (last < first)
        std::swap(first, last);
    // An exception leaving a destructor would end the program, so a failed write must stop here.
    try {
        writeEventDbFilter({first, last, filterType(), getChannel()});
    } catch (const std::exception&) {
        // A settings file that cannot be written keeps the old values.
    }
}

// Keeps the caller's list, not a copy, since the chooser changes it in place. It must stay alive
// as long as the user can open the chooser or the text is refreshed.
void TfrmDbFilter::SetSelectedChannels(QStringList* chosen) {
    chosen_ = chosen;
    showChosen();
}

void TfrmDbFilter::showChosen() {
    chosenEdit_->setText(chosen_ ? delimitedChannels(*chosen_) : QString());
}

TKanalSelectForm* TfrmDbFilter::openChooser() {
    return g_openChooser;
}

// exec() returns after the chooser has closed, and by then OK has already rewritten the shared
// list, so showing it again is enough. After cancel the list is unchanged and the same text is set
// once more.
void TfrmDbFilter::ChooseChannelsClick() {
    TKanalSelectForm chooser(this);
    chooser.SetAllChannels(all_);
    chooser.SetSelectedChannels(chosen_);
    g_openChooser = &chooser;
    chooser.exec();
    g_openChooser = nullptr;
    showChosen();
}

}  // namespace events::eventlog
