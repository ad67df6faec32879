#include "editor_ui_support.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <functional>

namespace measuring::editors::testing {

struct BoxAnswerer::State {
    bool alive = true;
    QStringList buttons;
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
            state->texts << modal->findChild<QLabel*>(QStringLiteral("Message"))->text();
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
    return static_cast<int>(state_->texts.size());
}

QStringList BoxAnswerer::texts() const {
    return state_->texts;
}

QColor cellColour(QTableWidget* grid, int row, int column) {
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    const QImage image = grid->viewport()->grab().toImage();
    return image.pixelColor(cell.right() - 4, cell.center().y());
}

void EditorWindowTest::SetUp() {
    ProgramDirTest::SetUp();
    dialogs_test::ensureApplication();
    setFileChooser([this](const FileChoice&) { return QString(); });
}

void EditorWindowTest::TearDown() {
    setFileChooser({});
    ProgramDirTest::TearDown();
}

void EditorWindowTest::answerFileDialogs(const QString& file) {
    setFileChooser([this, file](const FileChoice& choice) {
        ++fileDialogs_;
        lastChoice_ = choice;
        return file;
    });
}

}  // namespace measuring::editors::testing
