#pragma once
// The extended text export as the main window drives it: a measurement prepares it at its start,
// hands it every cycle's part file and frees it at its end; the read-out scheduler prepares it before
// it starts, runs it after each scheduled read and frees it when it closes. The export file collection
// that writes the files plugs in as a factory; with none plugged in every hook does nothing.
//
// Main thread.

#include <QString>

#include <functional>
#include <memory>

namespace mainwindow {

// One export file collection, created for one measurement or one scheduler run.
class ExportCollection {
public:
    virtual ~ExportCollection() = default;
    virtual void prepareOnline() = 0;
    // Writes this cycle into the exports of the part file.
    virtual void exportOnline(const QString& partFile) = 0;
    virtual void prepareOffline() = 0;
    // Writes everything read since the last export.
    virtual void exportOffline() = 0;
};

class ExtendedExport {
public:
    using Factory = std::function<std::unique_ptr<ExportCollection>()>;

    void setFactory(Factory factory) { factory_ = std::move(factory); }
    bool plugged() const { return static_cast<bool>(factory_); }

    // [EXTEXPORT] EXTENDED is 1.
    static bool chosen();
    // The online text export is on and the extended export chosen.
    static bool IsOnlineExtended();

    // Measurement start: creates and prepares the collection when the extended online export is on.
    void PrepareOnlineExtended();
    // After a cycle: the collection writes it to the exports of the part file.
    void OnlineExtendedExport(const QString& partFile);
    // Measurement end: frees the collection; the save settings are read again.
    void StoppOnlineExtended();

    // Before the read-out scheduler starts: creates and prepares the collection when chosen.
    void PrepareOfflineExtended();
    // After a scheduled read; false when no collection was prepared.
    bool OfflineExtendedExport();
    void FreeExtended();

    bool hasCollection() const { return collection_ != nullptr; }

private:
    Factory factory_;
    std::unique_ptr<ExportCollection> collection_;
};

// The program's one instance.
ExtendedExport& extendedExport();

}  // namespace mainwindow
