#include "dialog_test_support.h"

#include "foundation/app/global_notify.h"
#include "support/test_paths_qt.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace dialogs_test {

namespace {

// The offscreen platform cannot raise windows and says so each time a dialog comes to the front.
QtMessageHandler previous = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QStringLiteral("does not support raise()"))) {
        return;
    }
    if (previous) {
        previous(type, context, message);
    }
}

// A window test program has its QApplication from its start: a logic fixture of the same program that
// asked for an application first (testsupport::coreApp) would make a QCoreApplication, and every
// window of a later test in the same process would fail.
class ApplicationFirst : public ::testing::Environment {
public:
    void SetUp() override { ensureApplication(); }
};
[[maybe_unused]] ::testing::Environment* const kApplicationFirst =
    ::testing::AddGlobalTestEnvironment(new ApplicationFirst);

}  // namespace

void ensureApplication() {
    if (!QApplication::instance()) {
        previous = qInstallMessageHandler(quietHandler);
        static int argc = 1;
        static char name[] = "VRG7";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

void whenModal(std::function<void(QWidget* dialog)> action) {
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [poll, action] {
        if (QWidget* modal = QApplication::activeModalWidget();
            modal && modal->isVisible() && modal->isActiveWindow()) {
            action(modal);
            *poll = nullptr;  // break the cycle
        } else {
            QTimer::singleShot(1, [poll] {
                if (*poll) {
                    (*poll)();
                }
            });
        }
    };
    QTimer::singleShot(0, [poll] { (*poll)(); });
}

QString saveScreenshot(QWidget* widget, const QString& name) {
    return saveScreenshot(widget, name, testpaths::qBinary("/screenshots"));
}

namespace {

// A window shown maximised gets the screen's area from the window system a moment after it shows;
// taken before that, the picture shows it at its first, small size.
void awaitMaximisedSize(QWidget* widget) {
    if (!widget->isWindow() || !widget->isMaximized() || !widget->screen())
        return;
    const QDeadlineTimer patience(std::chrono::seconds(2));
    while (widget->frameGeometry().size() != widget->screen()->availableGeometry().size() &&
           !patience.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

QString saveScreenshot(QWidget* widget, const QString& name, const QString& folder) {
    awaitMaximisedSize(widget);
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    widget->grab().toImage().save(path);
    return path;
}

void typeFileName(QFileDialog& dialog, const QString& path) {
    const QFileInfo file(path);
    if (path.contains(QLatin1Char('/')))
        dialog.setDirectory(file.absolutePath());
    // Drops what the list had selected (the start's file) and fills the field while it has no focus.
    dialog.selectFile(file.fileName());
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(file.fileName());
}

struct BoxAnswerer::State {
    QStringList buttons;
    bool alive = true;
    int count = 0;
    QStringList texts;
};

BoxAnswerer::BoxAnswerer(QStringList buttons) : state_(std::make_shared<State>()) {
    state_->buttons = std::move(buttons);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [state = state_, poll] {
        if (!state->alive) {
            *poll = nullptr;
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && modal->findChild<QLabel*>(QStringLiteral("Message"))) {
            ++state->count;
            for (QLabel* label : modal->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    state->texts << label->text();
            for (const QString& name : state->buttons) {
                if (auto* b = modal->findChild<QPushButton*>(name)) {
                    b->click();
                    break;
                }
            }
        }
        QTimer::singleShot(1, [poll] {
            if (*poll)
                (*poll)();
        });
    };
    QTimer::singleShot(0, [poll] {
        if (*poll)
            (*poll)();
    });
}

BoxAnswerer::~BoxAnswerer() {
    state_->alive = false;
}

int BoxAnswerer::count() const {
    return state_->count;
}

QStringList BoxAnswerer::texts() const {
    return state_->texts;
}

QString BoxAnswerer::lastText() const {
    return state_->texts.isEmpty() ? QString() : state_->texts.constLast();
}

ManualTimers::ManualTimers() {
    foundation::app::CreateGlobalNotify();
    foundation::app::GlobalNotify()->timerPool().setClock([this] { return now_; });
}

ManualTimers::~ManualTimers() {
    foundation::app::GlobalNotify()->timerPool().setClock(nullptr);
}

void ManualTimers::advance(std::int64_t ms) {
    now_ += ms;
    foundation::app::GlobalNotify()->timerPool().fireDue();
}

int ManualTimers::count() const {
    return foundation::app::GlobalNotify()->timerPool().count();
}

}  // namespace dialogs_test
