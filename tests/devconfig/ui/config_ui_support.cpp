#include "config_ui_support.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace devconfig::uitest {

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

}  // namespace devconfig::uitest
