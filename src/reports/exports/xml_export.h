#pragma once
// The XML export of the latest values: after each measurement cycle, every active line with a new
// value gets one small XML file in the XML folder (TXML_Creator builds it, TXML_Exportierer saves it).
// A file that cannot be saved waits in memory and is tried again after every cycle and when the main
// window closes, each time under a newly chosen free name. The waiting records are not stored.
//
// Main thread only.

#include "measuring/line/line_view.h"
#include "measuring/services.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <deque>
#include <functional>

namespace reports::exports {

class TXML_Creator {
public:
    // The document of the line's last value, and its file name in xmlFolder (kept as FileName()).
    QByteArray ExportLastFor(measuring::line::TDLineView line, const QString& xmlFolder);
    const QString& FileName() const { return fileName_; }

private:
    QString fileName_;
};

class TXML_Exportierer final : public measuring::XmlExporter {
public:
    // Beyond this many waiting records the oldest are dropped (and counted in the log window).
    static constexpr std::size_t kMaxPending = 10000;
    using FolderSource = std::function<QString()>;

    // The XML folder is asked for at each export; by default the folder of kind 20, made on demand.
    explicit TXML_Exportierer(FolderSource xmlFolder = {});

    void ExportLastFor(measuring::line::TDLine& line) override;
    void exportLastFor(measuring::line::TDLineView line);
    // From the newest waiting record to the oldest: saves each under a free name; saved ones leave.
    void SaveAllFromList() override;
    void exportiereAlle() { SaveAllFromList(); }

    // fileName, or the first free "<name>_NNNN.xml" with NNNN from 0001 upwards.
    static QString UniqueName(const QString& fileName);
    // Writes the bytes to a scratch file in the target's folder and moves it to fileName, never over an
    // existing file; true when the file is there with all its bytes.
    static bool SaveOneFile(const QByteArray& text, const QString& fileName);

    std::size_t pendingCount() const { return pending_.size(); }

private:
    struct Record {
        QByteArray text;
        QString fileName;
    };
    void saved();
    void failed(const QString& fileName);
    void addPending(Record record);

    FolderSource xmlFolder_;
    TXML_Creator creator_;
    std::deque<Record> pending_;
    bool failing_ = false;  // the first failure after a success has been logged
    // Dropped since the last log line; counted once per pass over the waiting records.
    std::size_t droppedUnlogged_ = 0;
};

// The program's one exporter.
TXML_Exportierer& XML_Exportierer();

}  // namespace reports::exports
