/*
 * A modal dialog that keeps named sets of a diagram's axis parameters in an INI store and works in
 * one of two modes. On the list page, selecting a name loads its record into record_, and
 * assigning hands that record to the diagram. On the store page, record_ instead holds the
 * diagram's own parameters, encoded when setDia is called, and is written under the name typed in.
 * Both pages share record_, so its meaning depends on the mode. Call setDia after construction,
 * because the constructor only fills the list and knows no diagram.
 */
#include "diagrams/ui/dialogs/axis_config_dialog.h"

#include "diagrams/ui/dialogs/dialog_parts.h"
#include "diagrams/ui/yt_diag.h"
#include "diagrams/yt/axis_params.h"
#include "foundation/dialogs/dialog_texts.h"
#include "foundation/dialogs/flat_bit_btn.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/settings/ini_document.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

VRG_REGISTER_FORM("diagrams", diagrams::ui::TfrmDiaIniDB)

namespace diagrams::ui {

namespace {

namespace fd = foundation::dialogs;

constexpr int kStorePageHeight = 78;

void showConfigMessage(const QString& text) {
    fd::ShowMessageBox(text, fd::mt::Error, fd::mb::OK, true, 0);
}

}  // namespace

TfrmDiaIniDB::TfrmDiaIniDB(QWidget* parent)
    : QDialog(parent), DiagrammeIniDB(foundation::settings::programmPfad() + QStringLiteral("DiaNew.ini")) {
    setObjectName(QStringLiteral("frmDiaIniDB"));
    setWindowTitle(QStringLiteral("Diagrammeinstellungen"));
    setModal(true);

    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    auto* listPage = new QWidget(Notebook1);
    listPage->setObjectName(QStringLiteral("Page1"));
    ListBox1 = new QListWidget(listPage);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    auto* apply = namedButton("HelpBtn", "&Zuweisen", listPage);
    auto* remove = namedButton("DeleteBtn", "&Löschen", listPage);
    HelpBtn = apply;
    DeleteBtn = remove;
    apply->OnClick = [this](fd::TFlatBitBtn&) { HelpBtnClick(); };
    remove->OnClick = [this](fd::TFlatBitBtn&) { DeleteBtnClick(); };
    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(apply);
    listButtons->addWidget(remove);
    listButtons->addStretch();
    auto* listLayout = new QHBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(ListBox1);
    listLayout->addLayout(listButtons);

    auto* storePage = new QWidget(Notebook1);
    storePage->setObjectName(QStringLiteral("Page2"));
    QLabel* nameLabel = namedLabel("Label1", "Konfigurationsname:", storePage);
    ValidateEdit1 = new QLineEdit(storePage);
    ValidateEdit1->setObjectName(QStringLiteral("ValidateEdit1"));
    ValidateEdit1->setToolTip(
        QStringLiteral("Vergeben Sie hier einen Namen für die zu Speichernde Konfiguration..."));
    auto* save = namedButton("BitBtn1", "Speichern", storePage);
    save->OnClick = [this](fd::TFlatBitBtn&) { BitBtn1Click(); };
    auto* storeLayout = new QHBoxLayout(storePage);
    storeLayout->setContentsMargins(0, 0, 0, 0);
    storeLayout->addWidget(nameLabel);
    storeLayout->addWidget(ValidateEdit1, 1);
    storeLayout->addWidget(save);
    Notebook1->addWidget(listPage);
    Notebook1->addWidget(storePage);

    auto* close = namedButton("OKBtn", "&Schliessen", this);
    close->OnClick = [this](fd::TFlatBitBtn&) { accept(); };
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Notebook1);
    layout->addLayout(bottom);

    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    // A double click delivers itemClicked first, so ListBox1Click has already loaded the record
    // that HelpBtnClick assigns.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { HelpBtnClick(); });
    fd::attachFormTranslator(this, QStringLiteral("TfrmDiaIniDB"));

    // A failed open is reported but does not stop construction; the list then takes whatever names
    // the store offers.
    try {
        DiagrammeIniDB.open();
    } catch (const foundation::settings::IniWriteError& e) {
        showConfigMessage(QString::fromStdString(e.what()));
    }
    ListBox1->addItems(DiagrammeIniDB.names());
    // Gives record_ its full length even when the list is empty and readSelected is not called.
    record_ = QByteArray(kAxisParamsSize, '\0');
    if (ListBox1->count() > 0) {
        ListBox1->setCurrentRow(0);
        readSelected();
    } else {
        HelpBtn->setEnabled(false);
    }
}

bool TfrmDiaIniDB::storePageShown() const {
    return Notebook1->currentIndex() == 1;
}

// Store mode replaces the record the constructor loaded from the first entry. The parameters are
// captured here, so later changes to the diagram do not reach the saved configuration.
void TfrmDiaIniDB::setDia(bool storeMode, TDiag& diagram) {
    diagram_ = &diagram;
    Notebook1->setCurrentIndex(storeMode ? 1 : 0);
    if (storeMode) {
        // A stacked widget sizes itself for its largest page, so without this the hidden list page
        // would keep the dialog tall.
        Notebook1->setFixedHeight(Notebook1->widget(1)->sizeHint().height());
        resize(width(), kStorePageHeight);
        // The constant is only a lower bound: a minimum hint of 60 gives 78, a hint of 95 gives
        // 95.
        setFixedHeight(std::max(kStorePageHeight, minimumSizeHint().height()));
        record_ = encodeAxisParams(diagram.getAchsenParams());
    }
}

void TfrmDiaIniDB::readSelected() {
    const QListWidgetItem* item = ListBox1->currentItem();
    // No selection and a name without a stored record end alike, in a zero-filled record of full
    // length, so no earlier entry's data stays behind.
    const std::optional<QByteArray> stored = item ? DiagrammeIniDB.read(item->text()) : std::nullopt;
    record_ = stored.value_or(QByteArray(kAxisParamsSize, '\0'));
}

void TfrmDiaIniDB::ListBox1Click() {
    if (ListBox1->count() > 0 && !ListBox1->currentItem())
        ListBox1->setCurrentRow(0);
    readSelected();
}

void TfrmDiaIniDB::HelpBtnClick() {
    const QString name = IniRecordStore::recordName(record_);
    if (name.isEmpty() || !diagram_)
        return;
    // An empty result means the diagram accepted the record; otherwise it holds the reason, shown
    // with the configuration's name.
    if (const std::optional<QString> refused = diagram_->SetAchsenParams(record_)) {
        showConfigMessage(
            foundation::text::GetText(0, QStringLiteral("StResDiaConfigRefused")).arg(name, *refused));
    }
}

void TfrmDiaIniDB::DeleteBtnClick() {
    const QListWidgetItem* item = ListBox1->currentItem();
    if (!item) {
        QApplication::beep();
        return;
    }
    const QString question = foundation::text::GetText(1206, QStringLiteral("StResDelBestaetigenText"));
    if (fd::ShowMessageBox(question, fd::mt::Confirmation, fd::mb::Yes | fd::mb::No, false, 0) != fd::mr::Yes)
        return;
    // The store is changed before the list, so a failed write leaves the entry visible.
    try {
        DiagrammeIniDB.remove(item->text());
    } catch (const foundation::settings::IniWriteError& e) {
        showConfigMessage(QString::fromStdString(e.what()));
        return;
    }
    // takeItem passes ownership to the caller, hence the delete.
    delete ListBox1->takeItem(ListBox1->currentRow());
    // Clearing the selection makes ListBox1Click fall back to row 0: after deleting C from A, B,
    // C, entry A is selected and loaded.
    ListBox1->setCurrentItem(nullptr);
    ListBox1Click();
}

void TfrmDiaIniDB::BitBtn1Click() {
    // The name is cut to kNameLength before it is checked, so the check sees exactly what would be
    // stored.
    const QString name = ValidateEdit1->text().left(IniRecordStore::kNameLength);
    // An empty name closes the dialog without storing. An unacceptable name keeps it open for
    // correction, while a full store or a write error is reported and the dialog then closes.
    if (!name.isEmpty()) {
        if (!IniRecordStore::acceptableName(name)) {
            showConfigMessage(foundation::text::GetText(0, QStringLiteral("StResDiaConfigName")).arg(name));
            return;
        }
        try {
            if (!DiagrammeIniDB.store(IniRecordStore::withName(record_, name)))
                showConfigMessage(foundation::text::GetText(0, QStringLiteral("StResDiaConfigFull"))
                                      .arg(IniRecordStore::kMaxEntries));
        } catch (const foundation::settings::IniWriteError& e) {
            showConfigMessage(QString::fromStdString(e.what()));
        }
    }
    accept();
}

}  // namespace diagrams::ui
