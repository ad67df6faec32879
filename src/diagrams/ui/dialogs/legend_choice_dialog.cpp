/*
 * Two lists work together through the texts of their entries: Vorgabe holds the possible columns,
 * Auswahl the chosen ones in their order. The constructor fills Vorgabe and brings its rows into
 * step with the column codes, and setDia relies on that to turn a diagram's codes into texts.
 * Double clicks and the buttons then edit Auswahl alone, so the diagram keeps its columns until
 * OKBtnClick turns the texts back into a configuration. The destructor reads Auswahl once more for
 * the standard.
 */
#include "diagrams/ui/dialogs/legend_choice_dialog.h"

#include "diagrams/ui/dialogs/dialog_parts.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/controls/ext_list_box.h"
#include "foundation/dialogs/dialog_texts.h"
#include "foundation/dialogs/flat_bit_btn.h"
#include "foundation/settings/ini_document.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/widget_texts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

VRG_REGISTER_FORM("diagrams", diagrams::ui::TfrmLegendenSelect)

namespace diagrams::ui {

namespace {

namespace fd = foundation::dialogs;
using foundation::controls::TExtListBox;

// The designed entries; the comment entry (item 5) is taken out when the dialog is made, so that an
// entry's row is its code.
const char* const kDesignedEntries[] = {"Geräteadresse", "Kanalnummer", "Sensor-Typ", "Meßwert", "Einheit",
                                        "Kommentar",     "Beschreibung", "Formel"};

// The object name and the class name set here reappear in the catalogue key that the constructor
// asks for ("VorgabeItem5TExtListBoxTfrmLegendenSelect"), so a change to either has to be made in
// that key too.
TExtListBox* legendList(QWidget* parent, const char* name, const char* hint) {
    auto* list = new TExtListBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setProperty(foundation::text::ui::kCatalogueClassProperty, QStringLiteral("TExtListBox"));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setToolTip(QString::fromUtf8(hint));
    return list;
}

}  // namespace

TfrmLegendenSelect::TfrmLegendenSelect(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLegendenSelect"));
    setWindowTitle(QStringLiteral("Einstellung der Diagrammlegende"));
    setModal(true);
    Vorgabe = legendList(this, "Vorgabe", "Verfügbare Legendeinformationen pro Kanal");
    for (const char* entry : kDesignedEntries)
        Vorgabe->addItem(QString::fromUtf8(entry));
    Auswahl = legendList(this, "Auswahl", "Im Diagramm anzuzeigende Legendeninformationen");
    connect(Vorgabe, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        addEntry(item->text());
        item->setSelected(false);
    });
    // Deleting a QListWidgetItem also takes it out of its list, so no takeItem is needed here.
    connect(Auswahl, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { delete item; });
    auto* add = namedButton("btnAdd", ">", this);
    add->OnClick = [this](fd::TFlatBitBtn&) { addSelected(); };
    auto* remove = namedButton("btnRemove", "<", this);
    remove->OnClick = [this](fd::TFlatBitBtn&) { removeSelected(); };
    Standard = new QCheckBox(QStringLiteral("Standard"), this);
    Standard->setObjectName(QStringLiteral("Standard"));
    Standard->setToolTip(QStringLiteral("Die gewählten Einstellungen als Standard definieren"));
    auto* ok = namedButton("OKBtn", "&Ok", this);
    ok->SetDefault(true);
    ok->OnClick = [this](fd::TFlatBitBtn&) { OKBtnClick(); };
    auto* cancel = namedButton("CancelBtn", "&Abbrechen", this);
    cancel->SetCancel(true);
    cancel->OnClick = [this](fd::TFlatBitBtn&) { reject(); };

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(add);
    moves->addWidget(remove);
    moves->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addWidget(Vorgabe);
    lists->addLayout(moves);
    lists->addWidget(Auswahl);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Standard);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);
    fd::attachFormTranslator(this, QStringLiteral("TfrmLegendenSelect"));

    // The comment entry is no column; its text is the one the current language shows.
    const QString comment = foundation::text::GetText(0, QStringLiteral("VorgabeItem5TExtListBoxTfrmLegendenSelect"));
    // The entry is found by its text and not by its row, so this has to stay behind the filling of
    // the list and the attaching of the translator.
    for (int row = 0; row < Vorgabe->count(); ++row)
        if (Vorgabe->item(row)->text() == comment) {
            // With row 5 gone, "Beschreibung" moves from row 6 to 5 and "Formel" from 7 to 6, so
            // rows 0 to 6 are the codes. takeItem hands the item to the caller, who has to delete
            // it.
            delete Vorgabe->takeItem(row);
            break;
        }
}

// The child widgets are deleted later, by the QWidget base destructor, so the check box and the
// chosen list can still be read here.
TfrmLegendenSelect::~TfrmLegendenSelect() {
    if (!Standard->isChecked())
        return;
    QStringList entries;
    for (int row = 0; row < Auswahl->count(); ++row)
        entries << Auswahl->item(row)->text();
    // A write error must not leave the destructor, as that would end the program.
    try {
        legend::writeStandard(entries);
    } catch (const foundation::settings::IniWriteError&) {
        // A settings file that cannot be written keeps the old standard.
    }
}

// Adds to the chosen list without clearing it, so it is meant to be called once per dialog. With
// null, configuration_ stays as it is.
void TfrmLegendenSelect::setDia(TDiag* diagram) {
    diagram_ = diagram;
    if (diagram)
        configuration_ = diagram->legendConfiguration;
    for (int pos = 0; pos < legend::kLegendColumns; ++pos) {
        const std::uint8_t code = configuration_[pos];
        // Unused positions are skipped and the columns behind them close up. Codes 3 and 0 give
        // "Meßwert" followed by "Geräteadresse"; a code of 7 or more has no row and is left out.
        if (code != legend::kNoColumn && code < Vorgabe->count())
            Auswahl->addItem(Vorgabe->item(code)->text());
    }
}

void TfrmLegendenSelect::addEntry(const QString& text) {
    if (Auswahl->findItems(text, Qt::MatchExactly).isEmpty())
        Auswahl->addItem(text);
}

void TfrmLegendenSelect::addSelected() {
    for (int row = 0; row < Vorgabe->count(); ++row) {
        QListWidgetItem* item = Vorgabe->item(row);
        if (!item->isSelected())
            continue;
        addEntry(item->text());
        // Deselecting the copied entry lets the next ">" start from a fresh selection.
        item->setSelected(false);
    }
}

void TfrmLegendenSelect::removeSelected() {
    // Runs from the bottom up, because taking a row out moves the rows below it up by one and a
    // forward loop would skip the next entry.
    for (int row = Auswahl->count() - 1; row >= 0; --row)
        if (Auswahl->item(row)->isSelected())
            delete Auswahl->takeItem(row);
}

void TfrmLegendenSelect::OKBtnClick() {
    QStringList entries;
    for (int row = 0; row < Auswahl->count(); ++row)
        entries << Auswahl->item(row)->text();
    configuration_ = legend::ReturnSelectedLegendeConfig(entries);
    // diagram_ is a QPointer and turns null when the diagram is freed while the dialog is open;
    // the choice can then still be read through configuration().
    if (diagram_)
        diagram_->SetLegendeConfig(configuration_);
    accept();
}

// The result of exec is not needed: OKBtnClick has already set the columns, and a ticked standard
// is written when the local dialog is destroyed on return.
void openLegendChoice(TDiag* diagram, QWidget* parent) {
    TfrmLegendenSelect dialog(parent);
    dialog.setDia(diagram);
    dialog.exec();
}

}  // namespace diagrams::ui
