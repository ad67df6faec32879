#pragma once
// Helpers of the editor window tests: the colour a grid cell is drawn in, and a program folder of its
// own whose file dialogs the test answers. Message boxes are answered by foundation's BoxAnswerer.

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/program_dir_fixture.h"
#include "measuring/ui/editors/editor_files.h"

#include <QColor>
#include <QString>

class QTableWidget;

namespace measuring::editors::testing {

using dialogs_test::BoxAnswerer;

// The colour of the grid cell near its right edge (away from its text), as the window paints it.
QColor cellColour(QTableWidget* grid, int row, int column);

// A program folder of its own; the file dialogs are cancelled unless the test answers them.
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
