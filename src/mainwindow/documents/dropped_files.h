#pragma once
// Files dropped on the main window: measurement documents are opened or, with Shift held, merged.

#include <QString>
#include <QStringList>

namespace mainwindow {

struct DropPlan {
    QString open;       // the document to open; empty: nothing happens
    QStringList merge;  // the documents merged into it, in order
};

// Without Shift only the first file counts; with Shift every file does. Of the counted files only
// those with the extension ".VRG" (any case) and names of at most 255 characters are taken: the first
// is opened, the others are merged into it. Nothing while measuring.
DropPlan planDrop(const QStringList& files, bool shift, bool measuring);

}  // namespace mainwindow
