/*
 * Shows log lines in a window that stays on top, and connects it to the program's log device.
 * AssignLogDevice sends the device's lines to LogwinAdd, which moves them to the application's
 * thread and adds them to the open window. The window comes into being through getLogwin; while
 * none is open, lines are dropped. All functions here share the one pointer g_logwin.
 */
#include "foundation/dialogs/logwin.h"

#include "foundation/dialogs/dialog_texts.h"
#include "foundation/dialogs/form_helpers.h"
#include "foundation/settings/ui/form_position.h"
#include "foundation/util/log_device.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <exception>

namespace foundation::dialogs {
namespace {

// Closing deletes the window, and QPointer then turns null by itself, so the next getLogwin makes
// a new one.
QPointer<TLogwin> g_logwin;
const QString kLogwinSection = QStringLiteral("LOGWIN");

}  // namespace

TLogwin::TLogwin(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Logwin"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Log-Window"));
    setFont(arialFont(11));
    resize(595, 186);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    clear_ = new QPushButton(QStringLiteral("Liste löschen"), panel);
    clear_->setObjectName(QStringLiteral("Button1"));
    panelLayout->addWidget(clear_);
    panelLayout->addStretch();
    layout->addWidget(panel);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo1"));
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    memo_->setFont(courier);
    memo_->setFrameShape(QFrame::NoFrame);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(memo_);
    connect(clear_, &QPushButton::clicked, memo_, &QPlainTextEdit::clear);

    centreOnScreen(this);
    // Comes after the centring, so that a stored position can replace the centre.
    settings::ReadFormPosition(this, kLogwinSection, false, false);
    attachFormTranslator(this, QStringLiteral("TLogwin"));
}

TLogwin::~TLogwin() {
    // A destructor is noexcept by default: an exception that got out would end the program.
    try {
        settings::WriteFormPosition(this, kLogwinSection);
    } catch (const std::exception&) {
        // A settings file that cannot be written costs the position, nothing else.
    }
}

void TLogwin::Add(const QString& line) {
    // At the limit the whole list is cleared instead of dropping the oldest lines. The new line is
    // added in either case, even if it is longer than the limit by itself.
    if (memo_->document()->characterCount() + line.size() > kMemoCapacity) {
        memo_->clear();
    }
    memo_->appendPlainText(line);
}

bool TLogwin::event(QEvent* event) {
    wing_.follow(*this, *event);
    return QWidget::event(event);
}

TLogwin* getLogwin() {
    if (!g_logwin) {
        g_logwin = new TLogwin();
        // The window belongs to the program: when it ends, the window goes too and keeps its place.
        QObject::connect(
            qApp, &QCoreApplication::aboutToQuit, qApp, [] { delete g_logwin.data(); },
            Qt::SingleShotConnection);
        g_logwin->show();
    }
    return g_logwin;
}

// Makes no window: the result is null while none is open.
TLogwin* openLogwin() {
    return g_logwin;
}

void LogwinAdd(const QString& line) {
    if (qApp == nullptr) {
        return;  // before the application object exists or after it is gone there is no window
    }
    // Widgets may be used only in the application's thread. The queued call holds its own copy of
    // the line and runs this function again there, so g_logwin is looked at only in that thread;
    // the caller does not wait.
    if (QThread::currentThread() != qApp->thread()) {
        QMetaObject::invokeMethod(
            qApp, [line] { LogwinAdd(line); }, Qt::QueuedConnection);
        return;
    }
    if (g_logwin) {
        g_logwin->Add(line);
    }
}

void AssignLogDevice() {
    util::LogDevice().Assign(&LogwinAdd);
}

void CloseLogDevice() {
    util::LogDevice().Close();
}

}  // namespace foundation::dialogs
