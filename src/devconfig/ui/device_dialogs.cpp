/*
 * Builds both dialogs' widgets in code and puts off their content until the first show, so the
 * network or image must be set before exec. The choice travels through chosen_: okClick turns the
 * list row into a CAN id, and the opener reads it after exec returns. The installer wraps each
 * dialog in a function that creates it on the stack over the active window. Network and image are
 * borrowed pointers, which hold because exec blocks until the dialog is closed.
 */
#include "devconfig/ui/device_dialogs.h"

#include "devconfig/device_info.h"
#include "foundation/controls/named_widget.h"
#include "foundation/dialogs/help_topic.h"
#include "foundation/text/ui/language_wizard.h"
#include "logger/tables/ixon_array.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace devconfig::ui {

using foundation::controls::named;

namespace {

constexpr std::int32_t kDeviceChoiceHelpContext = 15100;

// Closes the dialog with Cancel once the event loop runs it (the dialog's self-addressed message).
void rejectWhenRunning(QDialog* dialog) {
    // Queued because showEvent runs inside exec before its event loop starts; a direct reject
    // there would come too early to end that loop. With the dialog as context, the call is dropped
    // if the dialog is destroyed first.
    QMetaObject::invokeMethod(
        dialog, [dialog] { dialog->reject(); }, Qt::QueuedConnection);
}

}  // namespace

TfrmIxonAuswahl::TfrmIxonAuswahl(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmIxonAuswahl"));
    setWindowTitle(QStringLiteral("Ixon auswählen"));
    auto* top = new QVBoxLayout(this);
    list_ = named(new QListWidget(this), "lbIxons");
    top->addWidget(list_, 1);
    auto* bar = new QHBoxLayout;
    auto* ok = named(new QPushButton(QStringLiteral("Ok"), this), "btnOk");
    auto* cancel = named(new QPushButton(QStringLiteral("Abbruch"), this), "btnAbbruch");
    auto* help = named(new QPushButton(QStringLiteral("&Hilfe"), this), "btnHilfe");
    bar->addWidget(ok);
    bar->addWidget(cancel);
    bar->addWidget(help);
    top->addLayout(bar);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { okClick(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { okClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] {
        // Clears the id of an earlier Ok on the same object. Esc reaches reject without this step,
        // so a caller must also look at the result of exec.
        chosen_ = -1;
        reject();
    });
    connect(help, &QPushButton::clicked, this,
            [] { foundation::dialogs::ShowHelpTopic(kDeviceChoiceHelpContext); });
    resize(320, 360);
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmIxonAuswahl"));
    wizard->Loaded();
}

void TfrmIxonAuswahl::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window restored from its minimized state gets a show event again; refilling then would
    // throw away the user's selection.
    if (shown_)
        return;
    shown_ = true;
    list_->clear();
    if (network_)
        list_->addItems(network_->FillStringList());
    // No network and an empty network end alike, with Cancel. Otherwise row 0 is preselected, so
    // Ok has a row to work with.
    if (list_->count() == 0)
        rejectWhenRunning(this);
    else
        list_->setCurrentRow(0);
}

void TfrmIxonAuswahl::okClick() {
    const int row = list_->currentRow();
    // The row doubles as the index into the network, so the list must keep the order of
    // FillStringList: the third entry is row 2 and asks for GetCanID(2). Without a row the dialog
    // still accepts, with -1.
    chosen_ = (network_ && row >= 0) ? network_->GetCanID(row) : -1;
    accept();
}

TfrmIxonMoreinfo::TfrmIxonMoreinfo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmIxonMoreinfo"));
    setWindowTitle(QStringLiteral("Zusätzliche Informationen"));
    auto* top = new QVBoxLayout(this);
    memo_ = named(new QPlainTextEdit(this), "Memo1");
    memo_->setReadOnly(true);
    top->addWidget(memo_, 1);
    auto* close = named(new QPushButton(QStringLiteral("Schliessen"), this), "btnSchliessen");
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(close);
    top->addLayout(bar);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(380, 300);
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmIxonMoreinfo"));
    wizard->Loaded();
}

void TfrmIxonMoreinfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    memo_->clear();
    if (!image_) {
        rejectWhenRunning(this);
        // The reject is merely queued at this point, so without the return the loop below would
        // dereference the null image.
        return;
    }
    for (const QString& line : moreInfoLines(*image_))
        memo_->appendPlainText(line);
}

void installDeviceDialogOpeners(DeviceConfigOpeners& openers) {
    openers.chooseDevice = [](logger::tables::tIxonArray& network) -> std::optional<std::int32_t> {
        TfrmIxonAuswahl dialog(QApplication::activeWindow());
        dialog.setNetwork(&network);
        // Accepted alone is not enough: okClick also accepts with -1 when no row is current.
        if (dialog.exec() != QDialog::Accepted || dialog.chosenCanId() < 0)
            return std::nullopt;
        return dialog.chosenCanId();
    };
    openers.moreInfo = [](const logger::images::TIxon200& image) {
        TfrmIxonMoreinfo dialog(QApplication::activeWindow());
        dialog.setImage(&image);
        dialog.exec();
    };
}

}  // namespace devconfig::ui
