/*
 * Collects a screen name and a picture file, checks both, and hands them to the project, which
 * then switches to the new screen. Browsing fills the read-only file field, and that field is
 * where the adding step later reads the path. The folder of the last chosen file is kept in the
 * settings, so the next browse starts there. One check decides both whether adding goes ahead and
 * which warning appears.
 */
#include "diagrams/ui/visual/bild_select_dialog.h"

#include "diagrams/ui/dialogs/dialog_parts.h"
#include "diagrams/ui/visual/visual_prj.h"
#include "foundation/dialogs/dialog_texts.h"
#include "foundation/dialogs/file_dialogs.h"
#include "foundation/dialogs/flat_bit_btn.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/settings/folders.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

VRG_REGISTER_FORM("diagrams", diagrams::ui::TfrmBildSelect)

namespace diagrams::ui {

namespace {

namespace fd = foundation::dialogs;
namespace fs = foundation::settings;

constexpr int kPictureFolderKind = 7;
constexpr int kNameLength = 30;

// The open dialog matches letter case on this system: each pattern spells both cases.
const char* const kPicturePatterns = "*.[jJ][pP][gG] *.[bB][mM][pP]";

// Gives the catalogue name for a nonzero refusal id. The default branch stands for the missing
// picture, so a new check needs its own case here, or it would warn about the picture.
const char* refusalName(int id) {
    switch (id) {
    case TfrmBildSelect::kNameMissing: return "StResInputname";
    case TfrmBildSelect::kNameTaken: return "StResNameUnique";
    default: return "StResSelectPicture";
    }
}

}  // namespace

TfrmBildSelect::TfrmBildSelect(tVisualPrj* project, QWidget* parent) : QDialog(parent), project_(project) {
    setObjectName(QStringLiteral("frmBildSelect"));
    setWindowTitle(QStringLiteral("Zeichnung hinzufügen..."));
    setModal(true);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(kNameLength);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    // Read-only and disabled: the path can come from pictureChosen but not from typing.
    Edit2->setEnabled(false);
    Edit2->setMinimumWidth(280);
    auto* browse = namedButton("Win95SpeedButton1", "...", this);
    browse->setMinimumWidth(28);
    browse->setMaximumWidth(28);
    browse->OnClick = [this](fd::TFlatBitBtn&) { Win95SpeedButton1Click(); };
    // The object names do not match the roles: HelpBtn adds the screen and OKBtn closes the
    // dialog.
    auto* add = namedButton("HelpBtn", "&Zuweisen", this);
    add->OnClick = [this](fd::TFlatBitBtn&) { HelpBtnClick(); };
    auto* close = namedButton("OKBtn", "&Schliessen", this);
    close->SetDefault(true);
    close->OnClick = [this](fd::TFlatBitBtn&) { accept(); };

    auto* grid = new QGridLayout;
    grid->addWidget(namedLabel("Label1", "Name:", this), 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 2);
    grid->addWidget(namedLabel("Label2", "Bilddatei:", this), 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(browse, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    fd::attachFormTranslator(this, QStringLiteral("TfrmBildSelect"));
    Edit1->setFocus();
}

TfrmBildSelect::~TfrmBildSelect() = default;

QString TfrmBildSelect::pictureFolder() {
    const QString folder = fs::welcherPfad(kPictureFolderKind, false);
    return folder.isEmpty() ? fs::welcherPfad(0, false) : folder;
}

// Splitting at the blank gives two patterns, one for each file type, so the constant must keep
// exactly one blank between them.
QStringList TfrmBildSelect::pictureNameFilters() {
    return QString::fromLatin1(kPicturePatterns).split(QLatin1Char(' '));
}

QStringList TfrmBildSelect::pictureDialogFilters() {
    return {QStringLiteral("Alle (%1)").arg(QString::fromLatin1(kPicturePatterns)),
            QStringLiteral("JPEG-Grafikdatei (*.[jJ][pP][gG])"), QStringLiteral("Bitmaps (*.[bB][mM][pP])")};
}

void TfrmBildSelect::Win95SpeedButton1Click() {
    // The filters' patterns spell every letter case; the user reads only their names.
    namespace fd = foundation::dialogs;
    const auto dialog = fd::makeFileDialog(this, fd::FileDialogMode::Open, pictureFolder(),
                                           fd::FileKind{pictureDialogFilters(), QString()});
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    // Cancelling leaves both the shown file and the remembered folder as they were.
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        pictureChosen(dialog->selectedFiles().constFirst());
}

void TfrmBildSelect::pictureChosen(const QString& file) {
    const QFileInfo info(file);
    // The absolute path goes on to the project, so it does not depend on the working directory at
    // the time of choosing.
    Edit2->setText(info.absoluteFilePath());
    fs::SetWelcherPfad(kPictureFolderKind, info.absolutePath());
}

// The checks run in a fixed order and the first failure wins: with both fields empty the result is
// 1241, and 1243 comes up only once the name is accepted.
int TfrmBildSelect::refusal() const {
    const QString name = Edit1->text();
    if (name.isEmpty())
        return kNameMissing;
    // Without a project there are no names to compare with, so this check is skipped.
    if (project_ && project_->getExist(name))
        return kNameTaken;
    if (Edit2->text().isEmpty())
        return kPictureMissing;
    return 0;
}

void TfrmBildSelect::HelpBtnClick() {
    // The ids are all nonzero, so 0 can serve as "nothing to refuse" and the id doubles as the
    // condition.
    if (const int id = refusal()) {
        fd::ShowMessageBox(foundation::text::GetText(id, QString::fromLatin1(refusalName(id))), fd::mt::Warning,
                           fd::mb::OK, true, 0);
        return;
    }
    if (!project_)
        return;
    // The screen must be added first, because the next call finds it by its name. The fields keep
    // their text, so a second press runs the same name through the uniqueness check again.
    project_->AddDrawing(Edit2->text(), Edit1->text());
    project_->setVisualByName(Edit1->text());
}

}  // namespace diagrams::ui
