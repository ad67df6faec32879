/*
 * Drives modal dialogs from a test although opening one blocks the caller. The action is queued as
 * a timer before the dialog opens; the dialog's own event loop then runs it, and it tries again
 * every millisecond until a modal window is visible and active. The other helpers read label
 * texts, click through the window system and save pictures.
 */
#include "modem_ui_support.h"
#include "support/test_paths_qt.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace modemui {

void ensureApplication() {
    // QApplication keeps referring to argc and argv as long as it lives, so they are static and
    // not locals of the first call.
    static int argc = 1;
    static char name[] = "modem_ui_tests";
    static char* argv[] = {name, nullptr};
    if (!qApp)
        new QApplication(argc, argv);  // lives until the program ends
}

void whenModal(std::function<void(QWidget* dialog)> action) {
    // The function sits behind a shared pointer because it has to schedule itself again after
    // whenModal has returned.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [poll, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && modal->isActiveWindow()) {
            action(modal);
            *poll = nullptr;  // break the cycle
        } else {
            QTimer::singleShot(1, [poll] {
                if (*poll)
                    (*poll)();
            });
        }
    };
    QTimer::singleShot(0, [poll] { (*poll)(); });
}

QStringList answerBoxDuring(QWidget* owner, const std::function<void()>& press) {
    auto texts = std::make_shared<QStringList>();
    auto done = std::make_shared<bool>(false);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [poll, texts, done, owner] {
        // press has returned, so no box can come from it any more; a poll still waiting stops here
        // and leaves later dialogs alone.
        if (*done) {
            *poll = nullptr;
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        // owner is a modal dialog itself and is the active one until the box appears, so it must
        // be left out.
        if (modal && modal != owner && modal->isVisible() && modal->isActiveWindow()) {
            *texts = labelTexts(modal);
            // Escape closes the box and ends its event loop, which lets press return.
            QTest::keyClick(modal, Qt::Key_Escape);
            *poll = nullptr;
            return;
        }
        QTimer::singleShot(1, [poll] {
            if (*poll)
                (*poll)();
        });
    };
    QTimer::singleShot(0, [poll] { (*poll)(); });
    press();
    *done = true;
    return *texts;
}

QStringList labelTexts(QWidget* dialog) {
    QStringList texts;
    for (const QLabel* l : dialog->findChildren<QLabel*>())
        texts.append(l->text());
    return texts;
}

void clickThroughWindow(QWidget* button) {
    QWidget* top = button->window();
    // The click goes to the window and not to the button, hence the position of the button's
    // centre in window coordinates. Sent to the widget directly, it would get round the blocking
    // by a modal dialog.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, button->mapTo(top, button->rect().center()));
}

QString saveScreenshot(QWidget* widget, const QString& name) {
    const QString folder = testpaths::qBinary("/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    widget->grab().toImage().save(path);
    return path;
}

}  // namespace modemui
