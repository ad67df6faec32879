#pragma once
// The export button of a value list: the save dialog chooses file and kind (kept in [SYSTEM] EXPORT
// and folder kind 3), the export runs with its size warning, and what went wrong or was left out is
// told to the user. Main thread only.

#include "mainwindow/valuelist/value_list_export.h"

#include <QString>

class QWidget;

namespace mainwindow::valuelist::ui {

// `ExportIt`: with an empty file name the save dialog decides name and kind (cancel: nothing is
// exported, the result's file name is empty); otherwise the given name and kind are used and no
// dialog opens. A failure or a shortened sheet is shown in a message box.
ExportResult ExportIt(QWidget* parent, const ShownValueList& list, const QString& fileName, int kind);

// The message boxes' texts.
QString exportFailedText(const ExportResult& result);
QString exportShortenedText(const ExportResult& result);

}  // namespace mainwindow::valuelist::ui
