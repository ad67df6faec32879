#pragma once
// An export file collection for tests: it records what the main window asks of it, and its end.

#include "mainwindow/measurement/extended_export.h"

#include <QStringList>

namespace mainwindow {

class RecordingExportCollection final : public ExportCollection {
public:
    explicit RecordingExportCollection(QStringList& calls) : calls_(calls) {}
    ~RecordingExportCollection() override { calls_ << "freed"; }
    void prepareOnline() override { calls_ << "prepare online"; }
    void exportOnline(const QString& partFile) override { calls_ << "online " + partFile; }
    void prepareOffline() override { calls_ << "prepare offline"; }
    void exportOffline() override { calls_ << "offline"; }

private:
    QStringList& calls_;
};

}  // namespace mainwindow
