/*
 * Shows a modem's dialogue in a small tool window and builds the hooks that feed it.
 * makeModemMonitor creates the window on the main thread, whichever thread calls it, and the hooks
 * post their work there, so the widgets are not touched from a dialling thread. A dial start lets
 * countdown values in, a value enables cancelling, and the dial's end, a connection or a
 * disconnection disables it again. The window refuses to close until the close hook permits it,
 * and then deletes itself.
 */
#include "logger/connect/ui/modem_control.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "foundation/app/lock_rule.h"
#include "foundation/settings/ui/form_position.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "logger/connect/modem_texts.h"
#include "logger/logger_settings.h"

VRG_REGISTER_FORM("modem", logger::connect::TfrmModemControl)

namespace logger::connect {

namespace {
// Beyond this the memo starts afresh, as a memo that cannot take another line does.
constexpr int kMemoCapacity = 30000;
// The connected look: a light red (0xBBBBFF as a colour value of blue, green and red).
const QColor kConnectedColour(0xFF, 0xBB, 0xBB);
}  // namespace

TfrmModemControl::TfrmModemControl(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmModemControl"));
    setWindowTitle(QStringLiteral("Modem-Monitor"));
    answerLabel_ = new QLabel(QStringLiteral("Modem-Antwort:"));
    answerLabel_->setObjectName(QStringLiteral("lblAnswer"));
    memo_ = new QPlainTextEdit;
    memo_->setObjectName(QStringLiteral("memReplies"));
    memo_->setReadOnly(true);
    cancelButton_ = new QPushButton(QStringLiteral("Wahl abbrechen..."));
    foundation::app::markUsableWhileLocked(*cancelButton_);  // stopping a call is always possible
    cancelButton_->setObjectName(QStringLiteral("btnCancelDial"));
    cancelButton_->setFlat(true);
    // Stays disabled until the first countdown value arrives, so there is nothing to cancel before
    // a dial runs.
    cancelButton_->setEnabled(false);
    dialTimeLabel_ = new QLabel(QStringLiteral("Verbleidende Wählzeit:"));
    dialTimeLabel_->setObjectName(QStringLiteral("lblDialTime"));
    remaining_ = new QLabel;
    remaining_->setObjectName(QStringLiteral("lblSeconds"));
    // Room for five digits keeps the label from changing its width as the countdown loses digits.
    remaining_->setMinimumWidth(remaining_->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    dialTimeLabel_->hide();
    remaining_->hide();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(dialTimeLabel_);
    bottom->addWidget(remaining_);
    bottom->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(answerLabel_);
    layout->addWidget(memo_);
    layout->addWidget(cancelButton_);
    layout->addLayout(bottom);
    resize(320, 220);
    setAutoFillBackground(true);
    setLook(false);

    // The click runs on the main thread while the dial may run on another, so the callback must be
    // fit to be called from there.
    connect(cancelButton_, &QPushButton::clicked, this, [this] {
        if (cancel_)
            cancel_();
    });
    foundation::settings::ReadFormPosition(this, modemMonitorPositionSection(), true, false);
    (new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmModemControl")))->Loaded();
}

TfrmModemControl::~TfrmModemControl() {
    // An exception that left a destructor would end the program, so it is caught here.
    try {
        foundation::settings::WriteFormPosition(this, modemMonitorPositionSection());
    } catch (const std::exception&) {
        // A settings file that cannot be written costs the position, nothing else.
    }
}

void TfrmModemControl::receiveLine(const QString& line) {
    // With 29990 characters in the memo, a line of 20 gives 30010 and clears it first; a sum of
    // exactly 30000 does not. A single line longer than the limit is still shown whole.
    if (memo_->document()->characterCount() + line.size() > kMemoCapacity)
        memo_->clear();
    memo_->appendPlainText(line);
}

void TfrmModemControl::OnStartDialCount() {
    dialling_ = true;
    remaining_->clear();
    remaining_->show();
    dialTimeLabel_->show();
}

void TfrmModemControl::OnDialCount(int remainingSeconds) {
    // A count that arrives after the dial has ended would otherwise enable the cancel button
    // again.
    if (!dialling_)
        return;
    cancelButton_->setEnabled(true);
    remaining_->setText(QString::number(remainingSeconds));
}

void TfrmModemControl::OnEndDialCount() {
    dialling_ = false;
    remaining_->hide();
    cancelButton_->setEnabled(false);
}

void TfrmModemControl::SetConnected() {
    remaining_->hide();
    cancelButton_->setEnabled(false);
    answerLabel_->setText(foundation::text::widgetText(connectText(kTextModemConnected)));
    setLook(true);
}

void TfrmModemControl::SetDisConnected() {
    dialling_ = false;
    remaining_->hide();
    dialTimeLabel_->hide();
    cancelButton_->setEnabled(false);
    // From here closeEvent refuses again, even if closing had been permitted before.
    mayClose_ = false;
    answerLabel_->setText(foundation::text::widgetText(connectText(kTextDialTime)));
    setLook(false);
}

void TfrmModemControl::setLook(bool connected) {
    connected_ = connected;
    QPalette p = palette();
    // The normal colour comes from the application's palette, because the window's own may still
    // hold the connected colour.
    p.setColor(QPalette::Window,
               connected ? kConnectedColour : QApplication::palette().color(QPalette::Button));
    setPalette(p);
    update();
}

// An ignored event keeps the window open. Accepting it also deletes a window made by
// makeModemMonitor, and the destructor then stores the position.
void TfrmModemControl::closeEvent(QCloseEvent* event) {
    if (mayClose_)
        event->accept();
    else
        event->ignore();
}

bool TfrmModemControl::event(QEvent* event) {
    // A modal window must not block the monitor: the dial can still be cancelled.
    wing_.follow(*this, *event);
    // The base class must still see the event, since it passes it on to handlers such as
    // closeEvent.
    return QWidget::event(event);
}

// The window has no parent and belongs to nobody: it lives until it is closed. The hooks hold only
// a guarded pointer, so they may outlive it.
ModemMonitorHooks makeModemMonitor(TBasisConnection&, std::function<void()> cancel) {
    QPointer<TfrmModemControl> window;
    auto create = [&] {
        window = new TfrmModemControl;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setCancel(std::move(cancel));
        window->show();
    };
    // A blocking queued call to the caller's own thread would deadlock, hence the direct call.
    // From another thread the call waits until the window exists, which keeps the captured locals
    // valid but needs a main thread that is processing events.
    if (QThread::currentThread() == qApp->thread())
        create();
    else
        QMetaObject::invokeMethod(qApp, create, Qt::BlockingQueuedConnection);

    // Every event reaches the window on the main thread, in the order it happened; once the window is
    // gone, the events are dropped.
    auto post = [window](std::function<void(TfrmModemControl&)> show) {
        QMetaObject::invokeMethod(
            qApp,
            [window, show = std::move(show)] {
                // Tested when the call runs, not when it is posted, because the window may be
                // deleted in between.
                if (window)
                    show(*window);
            },
            Qt::QueuedConnection);
    };
    ModemMonitorHooks hooks;
    // The line is copied into the posted call, as the caller's reference may be gone by the time
    // it runs.
    hooks.line = [post](const QString& line) { post([line](TfrmModemControl& w) { w.receiveLine(line); }); };
    hooks.observers.dialStarted = [post](TBasisConnection&) { post(&TfrmModemControl::OnStartDialCount); };
    hooks.observers.dialCount = [post](int seconds) {
        post([seconds](TfrmModemControl& w) { w.OnDialCount(seconds); });
    };
    hooks.observers.dialEnded = [post](TBasisConnection&) { post(&TfrmModemControl::OnEndDialCount); };
    hooks.observers.modemConnected = [post](TBasisConnection&) { post(&TfrmModemControl::SetConnected); };
    hooks.observers.modemDisconnected = [post](TBasisConnection&) {
        post(&TfrmModemControl::SetDisConnected);
    };
    hooks.observers.modemEvent = [](const QString&) {};  // shown as a reply line already
    // Permission and close go in one posted call, so that no posted SetDisConnected can come
    // between them and withdraw the permission.
    hooks.close = [post] {
        post([](TfrmModemControl& w) {
            w.allowClose();
            w.close();
        });
    };
    return hooks;
}

}  // namespace logger::connect
