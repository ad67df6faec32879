#include "config_ui_support.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace devconfig::uitest {

namespace {

QtMessageHandler previous = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // The offscreen platform cannot raise windows and says so each time a dialog comes to the front.
    if (message.contains(QStringLiteral("does not support raise()")))
        return;
    if (previous)
        previous(type, context, message);
}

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

struct BoxAnswerer::State {
    QString button;
    bool alive = true;
    int count = 0;
    QStringList texts;
};

BoxAnswerer::BoxAnswerer(const char* button) : state_(std::make_shared<State>()) {
    state_->button = QString::fromLatin1(button);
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
            if (auto* b = modal->findChild<QPushButton*>(state->button))
                b->click();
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

void typeInto(QLineEdit* edit, const QString& text) {
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &in);
    edit->setText(text);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
}

QString saveScreenshot(QWidget* widget, const QString& name) {
    const QString folder = QStringLiteral(VRG_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    widget->grab().toImage().save(path);
    return path;
}

}  // namespace devconfig::uitest
