/*
 * Shows the window list's captions in a small tool window whose rows match the list's indices. It
 * takes the list's second handler slot while it lives, rebuilds its rows on each change, and turns
 * a double-clicked row back into an index.
 */
#include "foundation/app/ui/window_list_form.h"

#include "foundation/settings/ini_document.h"
#include "foundation/settings/ui/form_position.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"

#include <QListWidget>
#include <QVBoxLayout>

VRG_REGISTER_FORM("mainwindow", foundation::app::ui::TfrmFensterliste)

namespace foundation::app::ui {

namespace {
constexpr char kPositionSection[] = "FensterListe";
}  // namespace

TfrmFensterliste::TfrmFensterliste(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("frmFensterliste"));
    setWindowTitle(QStringLiteral("Fensterliste"));
    resize(185, 203);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ListBox1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { showSelected(); });

    auto* wizard = new text::ui::TLanguageWizard(this, QStringLiteral("TfrmFensterliste"));
    wizard->Loaded();

    TWindowList& windows = AllWindowList();
    // Must be read before the next line replaces it; it may be empty, and is then put back as
    // empty.
    previous_ = windows.wlistchanged();
    windows.Setwlistchanged([this](TWindowList*, QWidget*, const QString&, std::uint8_t) { refill(); });
    settings::ReadFormPosition(this, QString::fromLatin1(kPositionSection), false, false);
    // The handler hears only later changes, so windows listed earlier are fetched here.
    refill();
}

TfrmFensterliste::~TfrmFensterliste() {
    // Comes first, so that no later change calls refill on a window being destroyed.
    AllWindowList().Setwlistchanged(previous_);
    if (onClose_)
        onClose_(this);
    // An exception leaving a destructor would end the program, so a failed write is caught here.
    try {
        settings::WriteFormPosition(this, QString::fromLatin1(kPositionSection));
    } catch (const settings::IniWriteError&) {
        // A read-only settings file keeps the old place.
    }
}

void TfrmFensterliste::refill() {
    QStringList captions;
    AllWindowList().FillVisualList(captions);
    list_->clear();
    list_->addItems(captions);
}

void TfrmFensterliste::showSelected() {
    // Without a selected entry (row -1) nothing is shown.
    const int row = list_->currentRow();
    if (row >= 0)
        AllWindowList().ShowItem(row);
}

// The returned pointer is valid only until the user closes the window, which deletes it.
TfrmFensterliste* ShowFensterliste(QWidget* parent) {
    auto* window = new TfrmFensterliste(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

}  // namespace foundation::app::ui
