#pragma once
// The save dialog of the table exports: it opens in the export folder (folder kind 3, made when
// missing; the program folder when there is none) on the file type last chosen ([SYSTEM] EXPORT),
// and keeps the chosen folder and type for the next time. Main thread only.

#include <QString>

#include <optional>

class QWidget;

namespace reports::print::ui {

struct ExportFileChoice {
    QString fileName;  // as typed; the export puts the kind's extension on it
    int kind = 1;      // 1 to 4, see export_kinds.h
};

// None when the user cancelled.
std::optional<ExportFileChoice> chooseExportFile(QWidget* parent);

}  // namespace reports::print::ui
