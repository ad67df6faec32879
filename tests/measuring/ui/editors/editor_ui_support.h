#pragma once
// Helpers of the editor window tests: message boxes answered by a named button, the colour a grid
// cell is drawn in, the file dialogs answered in place of the user, and a program folder of its own.

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/program_dir_fixture.h"
#include "measuring/ui/editors/editor_files.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <memory>

class QTableWidget;

namespace measuring::editors::testing {

// Answers every modal message box shown while it lives with the first of the buttons named ("YES",
// "NO", "OK") that the box has, and keeps the boxes' texts. Polling stops when it goes.
class BoxAnswerer {
public:
    explicit BoxAnswerer(QStringList buttons);
    ~BoxAnswerer();
    int count() const;
    QStringList texts() const;
    QString lastText() const { return texts().isEmpty() ? QString() : texts().constLast(); }

private:
    struct State;
    std::shared_ptr<State> state_;
};

// The colour of the grid cell near its right edge (away from its text), as the window paints it.
QColor cellColour(QTableWidget* grid, int row, int column);

// A program folder of its own; the file dialogs answer with the next of the given files.
class EditorWindowTest : public ProgramDirTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Every following dialog answers file (an empty text: cancelled); counts the dialogs.
    void answerFileDialogs(const QString& file);
    int fileDialogs() const { return fileDialogs_; }
    FileChoice lastChoice() const { return lastChoice_; }

private:
    int fileDialogs_ = 0;
    FileChoice lastChoice_;
};

}  // namespace measuring::editors::testing
