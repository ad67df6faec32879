#include "reports/mkt/ui/mkt_process_form.h"

#include "foundation/app/lock_rule.h"
#include "foundation/app/timer_pool.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/dialogs/validate_edit.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "reports/print/ui/form_parts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VRG_REGISTER_FORM("reports", reports::mkt::ui::TfrmMKTProcess)

namespace reports::mkt::ui {

namespace {
constexpr int kCloseDelayMs = 3000;
}

TfrmMKTProcess::TfrmMKTProcess(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), pool_(&foundation::dialogs::editTimerPool()) {
    setObjectName(QStringLiteral("frmMKTProcess"));
    setWindowTitle(QStringLiteral("MKT-Report"));
    auto* explanation =
        new QLabel(QStringLiteral("Der MKT-Report wird in einem zweiten Programm erstellt. Bitte warten ..."));
    explanation->setObjectName(QStringLiteral("Label1"));
    explanation->setWordWrap(true);
    message_ = new QLabel;
    message_->setObjectName(QStringLiteral("lblMessage"));
    message_->setMinimumWidth(360);
    cancel_ = print::namedButton("Button1", QStringLiteral("Abbrechen"));
    foundation::app::markUsableWhileLocked(*cancel_);  // stopping the report is always possible
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(message_);
    layout->addWidget(cancel_, 0, Qt::AlignRight);
    connect(cancel_, &QPushButton::clicked, this, [this] { Button1Click(); });
    showMessage(QString(), false);
    auto* translator = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmMKTProcess"));
    translator->Loaded();
}

TfrmMKTProcess::~TfrmMKTProcess() {
    if (timer_ >= 0) {
        pool_->remove(timer_);
    }
}

void TfrmMKTProcess::showMessage(const QString& text, bool bold) {
    QFont font = message_->font();
    font.setPointSize(9);
    font.setBold(bold);
    message_->setFont(font);
    message_->setText(text);
    message_->repaint();
}

void TfrmMKTProcess::SetNewMessage(const QString& text) {
    showMessage(text, false);
}

void TfrmMKTProcess::SetNewErrMessage(const QString& text) {
    showMessage(text, true);
}

void TfrmMKTProcess::SetTerminateButtonVisible(bool enabled) {
    cancel_->setEnabled(enabled);
}

void TfrmMKTProcess::InstallTimer() {
    if (timer_ >= 0) {
        return;
    }
    timer_ = pool_->add(
        kCloseDelayMs,
        [this](int handle, int, std::int64_t) {
            pool_->remove(handle);
            timer_ = -1;
            if (OnTerminate) {
                OnTerminate();
            }
        },
        this);
}

void TfrmMKTProcess::jobMessage(int code, const QString& text) {
    namespace kind = foundation::transmit_kind;
    switch (code) {
        case kind::kProgressText:
            SetNewMessage(text);
            break;
        case kind::kErrorText:
            SetNewErrMessage(text);
            break;
        case kind::kHideCancel:
            SetTerminateButtonVisible(false);
            break;
        case kind::kShowCancel:
            SetTerminateButtonVisible(true);
            break;
        case kind::kStartMktCloseTimer:
            InstallTimer();
            break;
        case kind::kBringToTop:
            // The job copy shows its report now. This window stays on top and would cover the
            // preview, with nothing left to offer: cancelling is off while the report shows. It is
            // hidden, not freed: the close timer still comes.
            hide();
            break;
        default:
            break;
    }
}

void TfrmMKTProcess::Button1Click() {
    if (ShallCloseSecondProcess() && OnTerminate) {
        OnTerminate();
    }
}

bool TfrmMKTProcess::ShallCloseSecondProcess() {
    if (OnCouldCloseWithoutQuestion && OnCouldCloseWithoutQuestion()) {
        return true;
    }
    namespace fd = foundation::dialogs;
    return fd::ShowMessageBox(foundation::text::GetText(1899, QStringLiteral("StResMKTReportCancel")), fd::mt::Warning,
                              fd::mb::Yes | fd::mb::No, false, 0) == fd::mr::Yes;
}

}  // namespace reports::mkt::ui
