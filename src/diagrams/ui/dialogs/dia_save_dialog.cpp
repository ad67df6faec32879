/*
 * Edits the output settings of several diagrams on copies and passes them on with OK. One set of
 * fields serves all records: SetFelder first stores the fields into the record at shown_, then
 * loads the requested one. Row clicks, finished cycle input, the two boxes and OK go through it,
 * so a refused cycle stops them before the record changes. Choosing a file tries the new paths on
 * a second copy before the records take them.
 */
#include "diagrams/ui/dialogs/dia_save_dialog.h"

#include "diagrams/morvenau_path.h"
#include "diagrams/ui/dialogs/dialog_parts.h"
#include "diagrams/ui/multi_dia.h"
#include "foundation/controls/column_fit.h"
#include "foundation/dialogs/dialog_texts.h"
#include "foundation/dialogs/file_dialogs.h"
#include "foundation/dialogs/flat_bit_btn.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini_document.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

VRG_REGISTER_FORM("diagrams", diagrams::ui::TfrmDiaSave)

namespace diagrams::ui {

namespace {

namespace fd = foundation::dialogs;
namespace fs = foundation::settings;
using foundation::text::GetText;

constexpr int kDiaSaveFolderKind = 4;  // DIASAVE

// True while the check boxes are filled: their clicks then store nothing.
bool g_fillingBoxes = false;

void diaSaveWarning(const QString& text) {
    fd::ShowMessageBox(text, fd::mt::Warning, fd::mb::OK, true, 0);
}

}  // namespace

TfrmDiaSave::TfrmDiaSave(TMultiDia* manager, QWidget* parent) : QDialog(parent), manager_(manager) {
    setObjectName(QStringLiteral("frmDiaSave"));
    setWindowTitle(QStringLiteral("Zykluseinstellungen für Diagramme"));
    setProperty("HelpContext", kHelpContext);
    setModal(true);

    DiaList = new QTreeWidget(this);
    DiaList->setObjectName(QStringLiteral("DiaList"));
    DiaList->setRootIsDecorated(false);
    DiaList->setHeaderLabels({QStringLiteral("Diagrammtyp"), QStringLiteral("Diagrammtitel")});
    DiaList->setColumnWidth(0, 90);
    DiaList->setColumnWidth(1, 300);
    foundation::controls::keepColumnsWideEnough(*DiaList);
    CycleEdit = new QLineEdit(this);
    CycleEdit->setObjectName(QStringLiteral("CycleEdit"));
    FileNameEdit = new QLineEdit(this);
    FileNameEdit->setObjectName(QStringLiteral("FileNameEdit"));
    FileNameEdit->setReadOnly(true);
    auto* choose = namedButton("ChooseBtn", "...", this);
    choose->setMinimumSize(28, 24);
    choose->setToolTip(QStringLiteral("Datei-Speichern-Dialog aufrufen"));
    choose->OnClick = [this](fd::TFlatBitBtn&) { ChooseFileClick(); };
    CalcMittel = new QCheckBox(QStringLiteral("Mittelwerte über Ausgabezyklus bilden"), this);
    CalcMittel->setObjectName(QStringLiteral("CalcMittel"));
    DiaStopped = new QCheckBox(QStringLiteral("Dia bei Messung Start im Stop-Modus"), this);
    DiaStopped->setObjectName(QStringLiteral("DiaStopped"));
    auto* fields = new QGridLayout;
    fields->addWidget(namedLabel("Label1", "Meßzyklus * Faktor (Ausgabezyklus)", this), 0, 0);
    fields->addWidget(CycleEdit, 0, 1, 1, 2);
    fields->addWidget(namedLabel("Label2", "Name zum Speichern:", this), 1, 0);
    fields->addWidget(FileNameEdit, 1, 1);
    fields->addWidget(choose, 1, 2);
    fields->addWidget(CalcMittel, 2, 0, 1, 3);
    fields->addWidget(DiaStopped, 3, 0, 1, 3);
    QHBoxLayout* buttons =
        okCancelHelpRow(*this, {"OKBtn", "&OK", "CancelBtn", "HelpBtn"}, [this] { OKBtnClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DiaList);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(460, 380);

    connect(DiaList, &QTreeWidget::itemClicked, this, &TfrmDiaSave::rowClicked);
    connect(CycleEdit, &QLineEdit::editingFinished, this, &TfrmDiaSave::cycleEdited);
    // A refused cycle also holds back the box, but only for now: the next store that succeeds
    // reads both boxes again.
    connect(CalcMittel, &QAbstractButton::clicked, this, [this] { SetFelder(shown_); });
    connect(DiaStopped, &QAbstractButton::clicked, this, [this] { SetFelder(shown_); });
    chooseFile = [this](const QString& proposal) { return defaultChooseFile(proposal); };
    fd::attachFormTranslator(this, QStringLiteral("TfrmDiaSave"));

    if (manager_)
        records_ = manager_->Enumerate();
    // Rows are added in the order of records_ and are not sorted here, so a row number is also the
    // index of its record.
    for (const MorvenauParam& r : records_)
        new QTreeWidgetItem(DiaList, {r.standardHeader, r.header});
    if (!records_.empty()) {
        DiaList->setCurrentItem(DiaList->topLevelItem(0));
        SetFelder(0);
    }
}

bool TfrmDiaSave::SetFelder(int index) {
    if (g_fillingBoxes)
        return true;
    // Must come before loading, because the fields still belong to shown_. The first call finds -1
    // and stores nothing.
    if (shown_ >= 0) {
        const std::optional<std::int32_t> factor = cycleFactorOf(CycleEdit->text());
        if (!factor)
            return false;
        MorvenauParam& r = records_[static_cast<std::size_t>(shown_)];
        r.path = FileNameEdit->text();
        r.cycleFactor = *factor;
        // Showing a record and moving on is enough to set this, even when the factor was not
        // edited.
        r.cycleSet = 1;
        r.calcMean = CalcMittel->isChecked();
        r.flag = DiaStopped->isChecked() ? 1 : 0;
    }
    // An index of 0 or more is not checked and must lie within records_; -1 leaves the fields as
    // they are.
    if (index >= 0) {
        const MorvenauParam& r = records_[static_cast<std::size_t>(index)];
        FileNameEdit->setText(r.path);
        FileNameEdit->setToolTip(r.path);
        CycleEdit->setText(QString::number(r.cycleFactor));
        g_fillingBoxes = true;
        CalcMittel->setChecked(r.calcMean);
        DiaStopped->setChecked(r.flag != 0);
        g_fillingBoxes = false;
    }
    shown_ = index;
    return true;
}

// The list has already moved to the clicked row when this runs. If SetFelder refuses, shown_ still
// names the old row, so the selection goes back there, and cycleEdited, failing on the same text,
// gives the warning.
void TfrmDiaSave::rowClicked() {
    const int row = DiaList->indexOfTopLevelItem(DiaList->currentItem());
    if (!SetFelder(row)) {
        // The cycle of the shown diagram is refused: it stays shown until it is corrected.
        const QSignalBlocker quiet(DiaList);
        DiaList->setCurrentItem(DiaList->topLevelItem(shown_));
        cycleEdited();
    }
}

// A cycle that passes is stored at once. Otherwise the warning quotes the refused text, which is
// why the field gets the stored factor back only afterwards: with 10 stored, typing "0" warns
// about 0 and then shows 10 again.
void TfrmDiaSave::cycleEdited() {
    if (shown_ < 0 || SetFelder(shown_))
        return;
    diaSaveWarning(GetText(0, QStringLiteral("StResDiaCycleRefused")).arg(CycleEdit->text()));
    CycleEdit->setText(QString::number(records_[static_cast<std::size_t>(shown_)].cycleFactor));
}

bool TfrmDiaSave::PruefeObDoppelt(const QString& path) {
    // The handle tells which record is the shown one, so that its own present path is no double;
    // -1 stands for no shown record.
    const std::int32_t shownHandle = shown_ >= 0 ? records_[static_cast<std::size_t>(shown_)].Diahandle : -1;
    if (recordUsingPath(records_, shownHandle, path) < 0)
        return false;
    diaSaveWarning(GetText(1222, QStringLiteral("StResDiaNameDouble")).arg(path));
    return true;
}

QString TfrmDiaSave::defaultChooseFile(const QString& proposal) {
    const fd::FileKind kind{{QStringLiteral("FELD-Monitor 4.0 (*.RLM)")}, QStringLiteral("RLM")};
    return fd::chooseFileToSave(this, proposal, kind);
}

void TfrmDiaSave::ChooseFileClick() {
    if (shown_ < 0)
        return;
    // A later proposal replaces an earlier one: the remembered folder, the program folder if there
    // is none, and above both the file the record already has.
    QString proposal = fs::welcherPfad(kDiaSaveFolderKind, true);
    if (proposal.isEmpty())
        proposal = fs::programmPfad();
    if (!FileNameEdit->text().isEmpty())
        proposal = FileNameEdit->text();
    QString chosen = chooseFile ? chooseFile(proposal) : QString();
    if (chosen.isEmpty())
        return;
    // Done before the length check, because the added four characters count: a name three below
    // the limit ends up one above it. "Messung.2" already has a suffix and stays as it is.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".RLM");
    QString why;
    if (chosen.size() > kMorvenauPathLength) {
        diaSaveWarning(
            GetText(0, QStringLiteral("StResDiaPathTooLong")).arg(chosen).arg(kMorvenauPathLength));
        return;
    }
    if (!acceptableMorvenauPath(chosen, &why)) {
        diaSaveWarning(GetText(0, QStringLiteral("StResDiaPathRefused")).arg(chosen, why));
        return;
    }
    if (PruefeObDoppelt(chosen))
        return;
    const QString folder = QFileInfo(chosen).absolutePath();
    // The shown record takes the new name first, so that it moves with the others.
    std::vector<MorvenauParam> moved = records_;
    moved[static_cast<std::size_t>(shown_)].path = chosen;
    // Works on the copy, so a refusal for one diagram leaves all records as they were. If the
    // shown diagram gets neu/a.RLM and another one has alt/b.RLM, the other becomes neu/b.RLM.
    if (const std::optional<MoveRefusal> refusal = movePathsInto(moved, folder)) {
        if (refusal->reason == MoveRefusal::TooLong)
            diaSaveWarning(GetText(0, QStringLiteral("StResDiaPathTooLong"))
                               .arg(refusal->path)
                               .arg(kMorvenauPathLength));
        else
            diaSaveWarning(GetText(0, QStringLiteral("StResDiaPathsEqual")).arg(refusal->path));
        return;
    }
    try {
        fs::SetWelcherPfad(kDiaSaveFolderKind, folder);
    } catch (const fs::IniWriteError&) {
        // The folder is only the proposal of the next file dialog.
    }
    // Copies by position, which relies on moved keeping the order of records_.
    for (std::size_t i = 0; i < records_.size(); ++i)
        records_[i].path = moved[i].path;
    // The field must hold the new name before SetFelder stores the fields, or the old path would
    // be written back over it.
    FileNameEdit->setText(chosen);
    FileNameEdit->setToolTip(chosen);
    SetFelder(shown_);
}

// Stores the fields of the shown record once more, as no row click may have done so. With a
// refused cycle the dialog stays open and nothing reaches the manager.
void TfrmDiaSave::OKBtnClick() {
    if (shown_ >= 0 && !SetFelder(shown_)) {
        cycleEdited();
        return;
    }
    if (manager_)
        for (auto it = records_.rbegin(); it != records_.rend(); ++it)
            manager_->MorvenauWeiseZu(*it);
    accept();
}

}  // namespace diagrams::ui
