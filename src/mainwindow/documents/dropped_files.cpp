#include "mainwindow/documents/dropped_files.h"

#include "mainwindow/program/command_line.h"

#include <QFileInfo>

namespace mainwindow {

DropPlan planDrop(const QStringList& files, bool shift, bool measuring) {
    DropPlan plan;
    if (measuring)
        return plan;
    const QStringList counted = shift ? files : files.mid(0, 1);
    for (const QString& file : counted) {
        // A longer name is skipped rather than cut: cut, it would name another file.
        if (file.size() > kMaxParameterLength)
            continue;
        if (QFileInfo(file).suffix().compare(QLatin1String("VRG"), Qt::CaseInsensitive) != 0)
            continue;
        if (plan.open.isEmpty())
            plan.open = file;
        else
            plan.merge << file;
    }
    return plan;
}

}  // namespace mainwindow
