#pragma once
// TDocuments: the main window's measurement document commands - new, open (also from the file
// history), save, save as, the save question, load and save a configuration, save a partial
// measurement, merge - and the document name, the file history and the reset to an empty document.
// The blocks and their order are document_blocks.h's.
//
// A file that cannot be written never stops the program: the main window is told by WM_USER+263 and
// the state in memory stays. A file that cannot be opened, or is no document, is found so before
// anything is let go: a warning, and the open document and the file history stay.
//
// Main thread.

#include "mainwindow/documents/document_blocks.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace mainwindow {

// What the commands ask of the window. Without windows every dialog is cancelled and every question
// answered No.
class DocumentHost {
public:
    enum class Answer { Yes, No, Cancel };
    virtual ~DocumentHost() = default;
    // File dialogs starting in the folder; empty (or no names) for Cancel.
    virtual QString openFileName(const QString& /*folder*/, int /*helpContext*/) { return {}; }
    virtual QStringList openFileNames(const QString& /*folder*/, int /*helpContext*/) { return {}; }
    virtual QString saveFileName(const QString& /*folder*/, const QString& /*preselect*/,
                                 int /*helpContext*/) {
        return {};
    }
    // The time range of a partial measurement, preset with from..to inside the bounds; false for Cancel.
    virtual bool timeRange(std::int32_t& /*from*/, std::int32_t& /*to*/, std::int32_t /*first*/,
                           std::int32_t /*last*/) {
        return false;
    }
    virtual Answer question(const QString& /*text*/, bool /*withCancel*/, bool /*warning*/) {
        return Answer::No;
    }
    virtual void warning(const QString& /*text*/) {}
    // The hour-glass cursor.
    virtual void busy(bool /*on*/) {}
    virtual void historyChanged(const QStringList& /*entries*/) {}
    virtual void menuRefresh() {}
    // The merge window (shown while files are merged; empty text hides it).
    virtual void mergeProgress(const QString& /*fileName*/) {}
};

// Parts of other subsystems the reset and the loading use; each may stay empty.
struct DocumentPeers {
    std::function<void()> freeDiagrams;        // all diagrams freed, handle counter reset
    std::function<void()> freeListWindows;     // the main window's own list windows
    std::function<void()> diagramsAllVisible;  // diagrams take their stored visibility
    std::function<void()> deleteDiagramData;   // the diagrams' data (lines' data go by the line list)
    std::function<bool()> diagramsChanged;     // the diagram manager reports changes
    std::function<void()> viewsTreeRebuild;
    // The diagram list block of the document last read was damaged (only part of it was read).
    std::function<bool()> partlyRead;
    // The diagrams' own data files of the document just read: those that may be written, and those
    // refused (not an absolute ".RLM" path in an existing folder); the answer of the one question.
    std::function<QStringList()> ownDataFiles;
    std::function<QStringList()> refusedOwnDataFiles;
    std::function<void(bool allowed)> allowOwnDataFiles;
    // While measuring: the restart record follows the document written.
    std::function<void(const QString& document)> documentWritten;
};

class TDocuments {
public:
    static constexpr int kHistorySize = 5;

    explicit TDocuments(DocumentHost& host);

    DocumentPeers& peers() { return peers_; }

    // The document name; setting it also tells the notification hub.
    QString name() const { return name_; }
    void setName(const QString& name);
    bool hasName() const;

    bool NeedToSave() const;
    // The save question; true unless answered Cancel.
    bool SollSpeichern(bool withCancel);

    void NeuClick();
    void OeffnenClick();
    void DateiHistoryClick(const QString& entry);
    // Opens the file as the document: a file that does not open or is no document is only warned
    // of, and the open document, its name and the file history stay. False when it was not read whole.
    bool openDocument(const QString& file);
    // Loads the document named by name() into an emptied program; false when it could not be read.
    bool OeffneDatei();
    void SpeichernClick();
    // "Speichern": asks for a name where the document has none (or was read only partly); true when
    // the document was written.
    bool saveAskingForAName();
    void SpeichernunterClick();
    // Writes the document under its name; false (and WM_USER+263 posted) when that failed.
    bool SpeichereDatei();
    // The same for the save of the current part while measuring; the history learns the name by
    // WM_USER+261.
    bool ThreadSpeichereDatei();
    // Writes a part file of a period (the part switch of the measurement); false (and WM_USER+263
    // posted) when that failed.
    bool writePartFile(const QString& fileName, std::int32_t from, std::int32_t to);
    void KonfigurationladenClick();
    void KonfigurationspeichernClick();
    void TeilmessungspeichernClick();
    bool SavePartFile(const QString& fileName, std::int32_t from, std::int32_t to);
    void ZusammenfuehrenClick();
    // Merges one file into the open set-up; false with error set when it cannot be opened or its
    // set-up or lines cannot be read (the part read so far stays merged).
    bool DoJoinFile(const QString& fileName, QString* error = nullptr);
    void ZustandNeu();

    // The part file of a period kind and a time: data folder, base name, ".VRG".
    static QString ErmittleDateiname(int kind, std::int32_t time, std::int32_t& start, std::int32_t& end);

    // The event store loads the range of the lines' data (nothing when no line holds data).
    void loadEventRange();

    // The file history (newest first), kept in [Lastopened].
    QStringList history() const { return history_; }
    void addToHistory(const QString& name);

private:
    // Tells which own data files will not be written and asks once about the others.
    void askAboutOwnDataFiles();
    bool measuring() const;
    // A measurement or a memory read-out (by hand or scheduled) writes into the open document: nothing
    // replaces it meanwhile.
    bool writtenInto() const;
    // Warns of a file that does not open or is no document; false for any other result.
    bool tellUnreadable(DocumentRead result, const QString& file);
    bool writeCurrent(bool addHistory);
    // "Speichern unter": true when the document was written under the name chosen.
    bool saveUnderAChosenName();
    void saveEvents(const QString& documentName);
    void postFileError();
    void loadHistory();

    DocumentHost& host_;
    DocumentPeers peers_;
    QString name_;
    QStringList history_;
    // A document whose diagrams were only partly read is not written back under its own name.
    QString partlyReadName_;
};

}  // namespace mainwindow
