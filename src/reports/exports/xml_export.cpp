/*
 * Writes the latest value of a line to its own XML file. TXML_Creator reads the line and yields
 * the document and its path; TXML_Exportierer finds a free name and writes through a scratch file.
 * What cannot be written waits in pending_, in memory only, until SaveAllFromList tries it again.
 * failing_ spans a run of failures so that it is logged once, and the next successful write ends
 * it.
 */
#include "reports/exports/xml_export.h"

#include "foundation/settings/folders.h"
#include "foundation/settings/program_folder.h"
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "foundation/util/log_device.h"
#include "foundation/util/new_file_permissions.h"
#include "reports/exports/xml_document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <mutex>

namespace reports::exports {

namespace ft = foundation::time;

// Returns the document and leaves its path in fileName_, so the path has to be fetched before the
// next call replaces it.
QByteArray TXML_Creator::ExportLastFor(measuring::line::TDLineView line, const QString& xmlFolder) {
    XmlSample s;
    std::int32_t time = 0;
    {
        // The value, its time and the limits from one state of the line.
        std::lock_guard guard(line.Lock());
        s.location = line.getErstelletext(0x20000);
        s.channel = line.getErstelletext(0x40000);
        s.dimension = line.getErstelletext(8);
        time = line.GetLastTime();
        const double value = line.GetValue(0);
        s.value = line.getFormated(0);
        // A limit whose value compWrongData reports counts as not set, and the document then has
        // no element for it. Index 2 is the upper limit, index 1 the lower.
        s.hasUpper = !ft::compWrongData(line.GetValue(2));
        s.upper = s.hasUpper ? line.getFormated(2) : QString();
        s.hasLower = !ft::compWrongData(line.GetValue(1));
        s.lower = s.hasLower ? line.getFormated(1) : QString();
        // Both flags keep their default false unless the line reports some violation for this
        // value; the sample is then written without a "failed" part.
        if (line.IstUeberhauptWasVerletzt(value)) {
            s.aboveUpper = line.istGMAxVerletzt(value);
            s.belowLower = line.istGMinVerletzt(value);
        }
        fileName_ = QDir(xmlFolder).filePath(
            xmlFileName(line.getGeraet(), line.getKanalNumber(), ft::rlm().GetDateTimeForFileName(time)));
    }
    // Uses the copy of the time made under the lock, so the document and the file name state the
    // same moment although the lock is released.
    s.time = ft::rlm().GetDateTimeInStandard(time);
    return xmlDocument(s, foundation::settings::programmPfad());
}

TXML_Exportierer::TXML_Exportierer(FolderSource xmlFolder) : xmlFolder_(std::move(xmlFolder)) {
    if (!xmlFolder_) {
        // The folder is asked for at each export rather than kept, so a changed answer takes
        // effect with the next file.
        xmlFolder_ = [] { return foundation::settings::welcherPfad(20, true); };
    }
}

void TXML_Exportierer::ExportLastFor(measuring::line::TDLine& line) {
    exportLastFor(line);
}

void TXML_Exportierer::exportLastFor(measuring::line::TDLineView line) {
    Record record;
    record.text = creator_.ExportLastFor(line, xmlFolder_());
    record.fileName = UniqueName(creator_.FileName());
    if (SaveOneFile(record.text, record.fileName)) {
        saved();
    } else {
        // Has to precede addPending, which moves the record and its file name away.
        failed(record.fileName);
        addPending(std::move(record));
    }
}

void TXML_Exportierer::SaveAllFromList() {
    // Goes from the newest record to the oldest. erase returns the position behind the removed
    // element, and the next --it steps to the one before it: removing c from a, b, c gives the
    // end, then b.
    for (auto it = pending_.end(); it != pending_.begin();) {
        --it;
        // The name is checked again because a file may have taken it since the failure. The record
        // keeps its earlier name for further tries.
        const QString name = UniqueName(it->fileName);
        if (SaveOneFile(it->text, name)) {
            saved();
            it = pending_.erase(it);
        } else {
            failed(name);
        }
    }
    // Losses are counted in addPending and reported here in one line, after which the count starts
    // anew.
    if (droppedUnlogged_ > 0) {
        foundation::util::LogDevice().WriteLn(
            QStringLiteral("XML export: %1 waiting file(s) dropped, more than %2 were waiting")
                .arg(droppedUnlogged_)
                .arg(kMaxPending));
        droppedUnlogged_ = 0;
    }
}

QString TXML_Exportierer::UniqueName(const QString& fileName) {
    if (!QFileInfo::exists(fileName)) {
        return fileName;
    }
    QString stem = fileName;
    if (stem.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive)) {
        stem.chop(4);
    }
    // If "x.xml" exists, "x_0001.xml" is tried, then "x_0002.xml"; beyond 9999 the number simply
    // grows longer.
    for (int counter = 1;; ++counter) {
        const QString candidate = stem + QLatin1Char('_') +
                                  QString::number(counter).rightJustified(4, QLatin1Char('0')) +
                                  QStringLiteral(".xml");
        if (!QFileInfo::exists(candidate)) {
            return candidate;
        }
    }
}

bool TXML_Exportierer::SaveOneFile(const QByteArray& text, const QString& fileName) {
    const QFileInfo target(fileName);
    // The scratch file lies in the target's folder, so the rename stays on one file system and no
    // reader finds a half-written export. On each failing return its destructor deletes it.
    QTemporaryFile scratch(target.absolutePath() + QStringLiteral("/.xmlexport-XXXXXX"));
    // flush brings out write errors, such as a full disk, before the file gets its final name.
    if (!scratch.open() || scratch.write(text) != text.size() || !scratch.flush()) {
        return false;
    }
    // The scratch file is readable by its owner only; the export is read by others, as every file
    // the program writes.
    if (!scratch.setPermissions(foundation::util::newFilePermissions())) {
        return false;
    }
    // rename refuses an existing target, so a file of that name that appeared meanwhile is kept.
    if (!scratch.rename(target.absoluteFilePath())) {
        return false;
    }
    // Needed after the rename, since the object now refers to the finished export and would delete
    // it on destruction.
    scratch.setAutoRemove(false);
    return true;
}

void TXML_Exportierer::saved() {
    failing_ = false;
}

void TXML_Exportierer::failed(const QString& fileName) {
    if (!failing_) {
        failing_ = true;
        foundation::util::LogDevice().WriteLn(
            fileName + QStringLiteral(": the XML file cannot be written; it will be tried again"));
    }
}

void TXML_Exportierer::addPending(Record record) {
    pending_.push_back(std::move(record));
    // New records are appended, so the front holds the oldest; one record over the limit removes
    // exactly the first.
    if (pending_.size() > kMaxPending) {
        const std::size_t dropped = pending_.size() - kMaxPending;
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(dropped));
        droppedUnlogged_ += dropped;
    }
}

// The exporter is created at the first call and shared by all callers, and with it the waiting
// records and the failure state.
TXML_Exportierer& XML_Exportierer() {
    static TXML_Exportierer exporter;
    return exporter;
}

}  // namespace reports::exports
