// `TDiaBasis`'s line-list backup: the settings dialog changes a diagram's lines and axes at once and
// gives them back on Cancel. The lines are kept by handle, so a line deleted meanwhile is skipped.
#include "diagrams/services.h"
#include "diagrams/ui/dia_basis.h"
#include "measuring/line/dline.h"

namespace diagrams::ui {

namespace {

// Every line of the measurement (the axis assignments of all lines are kept, as the list does).
template <typename Step>
void forEveryLine(Step step) {
    if (DiagramLines* lines = services().lines)
        for (TDLine* line : lines->allLines())
            if (line)
                step(*line);
}

}  // namespace

void TDiaBasis::BackUpLineList() {
    destroyBackUp();
    for (TDLine* line : GettDLineList())
        lineListBackup_.push_back(TDLineView(*line).LineHandle());
    backupValid_ = true;
    if (!Embedded)
        forEveryLine([](TDLine& line) { line.BackUpAchsList(); });
}

void TDiaBasis::restoreBackUpLines() {
    BeginUpdate();
    if (backupValid_) {
        FreeListe();
        if (DiagramLines* lines = services().lines)
            for (std::int32_t handle : lineListBackup_)
                if (TDLine* line = lines->FindALineByHandle(handle))
                    AddALine(line);
    }
    if (!Embedded)
        forEveryLine([](TDLine& line) { line.RestoreBackUp(); });
    EndUpdate();
    addingLines_ = false;
}

void TDiaBasis::destroyBackUp() {
    // Lines removed while the backup was kept lost their registrations when they were removed.
    const bool wasValid = backupValid_;
    lineListBackup_.clear();
    backupValid_ = false;
    if (wasValid && !Embedded)
        forEveryLine([](TDLine& line) { line.destroyBackUp(); });
}

}  // namespace diagrams::ui
