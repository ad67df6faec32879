/*
 * Reads the painted colour of a grid cell, and keeps file dialogs under the test's control from
 * SetUp to TearDown, cancelled until a test names a file.
 */
#include "editor_ui_support.h"

#include <QTableWidget>

namespace measuring::editors::testing {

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
    // The handlers capture this fixture, so they are dropped before it goes away.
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
