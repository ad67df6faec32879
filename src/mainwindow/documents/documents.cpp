/*
 * Carries out the user's file commands on the one open document, whose data lives in program-wide
 * objects (set-up, system tables, line list, relays, event store) while its name and the file
 * history are kept here. Opening checks the file's head, sets the name, empties everything, reads
 * the blocks and then the event file beside the document, and finally resets the change flags.
 * Saving goes through writeCurrent, which writes the document first and its events after it. Both
 * directions take the file from name_, so setName has to come before them. Dialogs and warnings go
 * through the host, and work on diagrams and list windows through optional peers.
 */
#include "mainwindow/documents/documents.h"

#include "events/eventlog/text_log_lines.h"
#include "events/store/event_file_facade.h"
#include "foundation/app/global_notify.h"
#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini_document.h"
#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "foundation/time/periods.h"
#include "foundation/util/file_journal.h"
#include "foundation/util/qja_file_stream.h"
#include "foundation/util/temp_name.h"
#include "logger/services.h"
#include "logger/setup/darudezo.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/documents/event_file_keeper.h"
#include "mainwindow/measurement/part_backup.h"
#include "mainwindow/program/main_settings.h"
#include "mainwindow/program/program_flags.h"
#include "measuring/list/multi_line.h"
#include "measuring/relay/relais.h"
#include "measuring/services.h"
#include "platform/message_target.h"

#include <QDir>
#include <QFileInfo>

namespace mainwindow {

namespace {

namespace msg = foundation::main_messages;
using foundation::text::GetText;

constexpr int kDataFolder = 1;
constexpr int kConfigFolder = 2;
constexpr int kHelpOpen = 2010;
constexpr int kHelpSave = 2020;
constexpr int kHelpConfigOpen = 2030;
constexpr int kHelpConfigSave = 2040;
constexpr int kHelpMerge = 2060;

// Can be null, which the users of it test: without a hub no measurement counts as running and the
// name is kept only in name_.
foundation::app::tGlobalNotifyObject* documentsHub() {
    return foundation::app::GlobalNotify();
}

QString folderOf(const QString& file) {
    return QFileInfo(file).absolutePath();
}

// A failed write of the setting is swallowed, so the open or save that the user asked for still
// goes on.
void rememberFolder(int kind, const QString& file) {
    try {
        foundation::settings::SetWelcherPfad(kind, folderOf(file));
    } catch (const foundation::settings::IniWriteError&) {
        // A read-only settings file keeps the old folder.
    }
}

// Each dialog starts in its folder; the program folder when none is set.
QString dialogFolder(int kind) {
    return foundation::settings::welcherPfad(kind, true);
}

}  // namespace

TDocuments::TDocuments(DocumentHost& host) : host_(host) {
    loadHistory();
}

bool TDocuments::measuring() const {
    return documentsHub() && documentsHub()->MessungLaeuft();
}

// Wider than measuring(): reading out a memory also counts. The commands that would replace the
// document while data is still arriving return at once when this is true.
bool TDocuments::writtenInto() const {
    return measuring() || memoryReadActive;
}

// Cuts the name to 255 characters and hands the hub the cut text, so both hold the same name.
void TDocuments::setName(const QString& name) {
    name_ = name.left(255);
    if (documentsHub())
        documentsHub()->setCurrentFile(name_);
}

// The translated caption for an unnamed document counts as no name too, so it is not taken for a
// file to write.
bool TDocuments::hasName() const {
    return !name_.isEmpty() && name_ != GetText(1001, QStringLiteral("StResKeinName"));
}

// Asks each owner of document data for its own change flag; one set flag is enough. A job instance
// reports nothing to save, so SollSpeichern does not put its question there. Changed events count
// only for a named document, because the event file takes its name from the document.
bool TDocuments::NeedToSave() const {
    if (jobInstance())
        return false;
    events::tEventFile* store = events::eventFile();
    const measuring::FormulaHooks& formulas = measuring::services().formulas;
    return logger::setup::MeasurementSetup().NeedToSave() || logger::tables::SystemTables().GetNTS() ||
           (hasName() && store && store->NeedToSave()) ||
           (peers_.diagramsChanged && peers_.diagramsChanged()) ||
           measuring::relay::RelaisContainer().GetNTS() ||
           (formulas.rulesOrVariablesChanged && formulas.rulesOrVariablesChanged());
}

// True means that the caller may go on, which covers the answer No and a document without changes;
// false comes only from Cancel. It does not tell whether the save succeeded.
bool TDocuments::SollSpeichern(bool withCancel) {
    if (!NeedToSave())
        return true;
    QString text = GetText(1007, QStringLiteral("StResSollSpeichern1"));
    if (withCancel)
        text = GetText(1008, QStringLiteral("StResSollSpeichern2")) + QLatin1Char(' ') + text;
    const DocumentHost::Answer answer = host_.question(text, withCancel, true);
    if (answer == DocumentHost::Answer::Yes)
        SpeichernClick();
    return answer != DocumentHost::Answer::Cancel;
}

// Empties the document's data but leaves name_ alone: OeffneDatei reads the file from name_
// straight afterwards, and NeuClick clears the name itself.
void TDocuments::ZustandNeu() {
    if (events::tEventFile* store = events::eventFile()) {
        // The order matters: loading is stopped first so that it does not go on into the emptied
        // store, and the events without a document are logged while the store still holds them,
        // before Clear drops them.
        store->CancelLoading();
        logEventsOfNoDocument();
        store->Clear();
        // The empty document has no event file until it gets a name: the file of the one before is
        // not where its events go.
        store->SetFileName(QString());
        // Comes last, so that the emptying and the change of name do not leave the store marked as
        // changed.
        store->SetNTS(false);
    }
    measuring::relay::RelaisContainer().Neu();
    if (peers_.freeDiagrams)
        peers_.freeDiagrams();
    if (peers_.freeListWindows)
        peers_.freeListWindows();
    if (const auto& clear = measuring::services().formulas.clearRulesAndVariables)
        clear();
    // The set-up empties the cycle settings and the line list with it.
    logger::setup::MeasurementSetup().Neu();
    logger::tables::SystemTables().Neu();
    // The fresh, empty line list must not make NeedToSave ask about a document in which nothing
    // was entered.
    measuring::list::MultiLine().SetNTS(false);
    host_.menuRefresh();
    if (peers_.viewsTreeRebuild)
        peers_.viewsTreeRebuild();
}

void TDocuments::NeuClick() {
    if (writtenInto())
        return;
    // Asked before anything is emptied, since a save needs the old data and the old name.
    SollSpeichern(false);
    ZustandNeu();
    setName(QString());
    host_.menuRefresh();
}

void TDocuments::OeffnenClick() {
    if (writtenInto())
        return;
    SollSpeichern(false);
    const QString chosen = host_.openFileName(dialogFolder(kDataFolder), kHelpOpen);
    if (chosen.isEmpty())
        return;
    // The folder is remembered even if the file then proves unreadable, so the next dialog starts
    // where the user was looking.
    rememberFolder(kDataFolder, chosen);
    if (!openDocument(chosen))
        return;
    if (peers_.diagramsAllVisible)
        peers_.diagramsAllVisible();
}

void TDocuments::DateiHistoryClick(const QString& entry) {
    // Choosing the entry that is already open does nothing. The comparison ignores case, so
    // "C:\A.VRG" and "c:\a.vrg" count as the same file.
    if (writtenInto() || entry.compare(name_, Qt::CaseInsensitive) == 0)
        return;
    SollSpeichern(false);
    rememberFolder(kDataFolder, entry);
    if (!openDocument(entry))
        return;
    if (peers_.diagramsAllVisible)
        peers_.diagramsAllVisible();
}

// True when the file gave nothing to work with and the user was told so. Loaded and Damaged both
// give false without a warning; OeffneDatei words the one for damage itself.
bool TDocuments::tellUnreadable(DocumentRead result, const QString& file) {
    if (result == DocumentRead::NotFound)
        host_.warning(GetText(1391, QStringLiteral("StResFileNotFound")).arg(file));
    else if (result == DocumentRead::NotDocument)
        host_.warning(
            GetText(1390, QStringLiteral("StResFileNotCompatible")).arg(QDir::toNativeSeparators(file)));
    else
        return false;
    return true;
}

bool TDocuments::openDocument(const QString& file) {
    // A file that does not open or is no document leaves the open document, its name and the file
    // history as they were: only the warning says what happened.
    if (tellUnreadable(readDocumentHead(file), file)) {
        setName(name_);  // the window's caption may have named the file already
        return false;
    }
    // OeffneDatei has no file parameter and reads name_, so the name is set first. It tests the
    // result again, because the file can vanish after the look at its head.
    setName(file);
    return OeffneDatei();
}

// Needs both the list of files and the way to pass on the answer; with either missing nobody is
// asked. Refused files are only reported, even when no other path is left to ask about. One answer
// covers all the listed paths.
void TDocuments::askAboutOwnDataFiles() {
    if (!peers_.ownDataFiles || !peers_.allowOwnDataFiles)
        return;
    const QStringList refused = peers_.refusedOwnDataFiles ? peers_.refusedOwnDataFiles() : QStringList{};
    if (!refused.isEmpty())
        host_.warning(
            GetText(0, QStringLiteral("StResOwnDataFilesRefused")).arg(refused.join(QLatin1Char('\n'))));
    const QStringList paths = peers_.ownDataFiles();
    if (paths.isEmpty())
        return;
    const QString question =
        GetText(0, QStringLiteral("StResOwnDataFilesAllow")).arg(paths.join(QLatin1Char('\n')));
    peers_.allowOwnDataFiles(host_.question(question, false, true) == DocumentHost::Answer::Yes);
}

// Loads the file in name_ over an emptied state. True only for a complete read: a damaged document
// keeps its data, its place in the history and its events, yet returns false, so openDocument's
// callers skip showing all diagrams.
bool TDocuments::OeffneDatei() {
    host_.busy(true);
    ZustandNeu();
    QString error;
    const DocumentRead result = readDocumentFile(name_, &error);
    bool loaded = false;
    switch (result) {
        case DocumentRead::NotFound:
        case DocumentRead::NotDocument:
            // Only what was read is in the history.
            tellUnreadable(result, name_);
            // Emptied a second time, because a reader may have taken something in before it gave
            // up; the name goes too, so no later save aims at that file.
            ZustandNeu();
            setName(QString());
            break;
        case DocumentRead::Damaged:
            // What was read stays, as the blocks' readers leave it; the damage is reported with the
            // file it is in (the history or a restart may have opened it without anybody choosing it).
            host_.warning(GetText(0, QStringLiteral("StResDocumentDamaged"))
                              .arg(QDir::toNativeSeparators(name_), error));
            [[fallthrough]];
        case DocumentRead::Loaded:
            addToHistory(name_);
            if (events::tEventFile* store = events::eventFile()) {
                // A save of the event file that a kill cut off between writing and renaming left its
                // temporary file here.
                foundation::util::removeLeftSaveTemporaries(eventFileBeside(name_));
                store->SetFileName(eventFileBeside(name_));
                store->LoadFromFile();
                // Needs the line list read above, since the samples' first and last times set the
                // range of events to load.
                loadEventRange();
                // Loading itself can mark the store as changed, so its flag is taken back only
                // after both loads.
                store->SetNTS(false);
            }
            // A freshly read document has nothing to save.
            logger::setup::MeasurementSetup().SetNTS(false);
            logger::tables::SystemTables().SetNTS(false);
            measuring::list::MultiLine().SetNTS(false);
            loaded = result == DocumentRead::Loaded;
            // Remembers the file whose content was not fully read, so that saveAskingForAName does
            // not write over it; a complete read clears the mark of an earlier file.
            partlyReadName_ = peers_.partlyRead && peers_.partlyRead() ? name_ : QString();
            askAboutOwnDataFiles();
            break;
    }
    if (peers_.viewsTreeRebuild)
        peers_.viewsTreeRebuild();
    host_.busy(false);
    host_.menuRefresh();
    return loaded;
}

void TDocuments::loadEventRange() {
    events::tEventFile* store = events::eventFile();
    measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    // Without samples there is no first and last time, hence no range to load.
    if (!store || !lines.HasDatas())
        return;
    std::int32_t first = 0;
    std::int32_t last = 0;
    lines.GetErsteUndLetzteZeit(first, last);
    store->LoadAlternate(first, last, QString(), false);
}

void TDocuments::SpeichernClick() {
    saveAskingForAName();
}

// Three ways: a partly read file still under its own name and an unnamed document both go to the
// name dialog, the first after a warning, and everything else is written straight to name_. False
// also when the user leaves the dialog without a name.
bool TDocuments::saveAskingForAName() {
    bool written = false;
    if (hasName() && !partlyReadName_.isEmpty() && name_.compare(partlyReadName_, Qt::CaseInsensitive) == 0) {
        // Writing it back would lose the diagrams that could not be read: the user names another file.
        host_.warning(GetText(0, QStringLiteral("StResDocumentPartlyRead")));
        written = saveUnderAChosenName();
    } else if (!hasName())
        written = saveUnderAChosenName();
    else
        written = SpeichereDatei();
    host_.menuRefresh();
    return written;
}

void TDocuments::SpeichernunterClick() {
    saveUnderAChosenName();
}

bool TDocuments::saveUnderAChosenName() {
    const QString chosen =
        host_.saveFileName(dialogFolder(kDataFolder), QFileInfo(name_).fileName(), kHelpSave);
    // Leaving the dialog changes nothing: name, folder and the partly-read mark are touched only
    // after a file was chosen.
    if (chosen.isEmpty())
        return false;
    setName(chosen);
    // Without this, a user who deliberately chose the same file again would be warned and asked
    // for a name at every later save.
    partlyReadName_.clear();  // named by the user
    rememberFolder(kDataFolder, chosen);
    return SpeichereDatei();
}

// Saves the events beside the given document. The store keeps that file name afterwards, unlike in
// SavePartFile, which puts the former one back.
void TDocuments::saveEvents(const QString& documentName) {
    events::tEventFile* store = events::eventFile();
    if (!store)
        return;
    const QString file = eventFileBeside(documentName);
    // A document without samples written under a name that has no event file yet (a configuration
    // saved from a measurement) starts with an empty one, but only where that drops nothing: the
    // events held stay in (and, not written yet, go to) the event file they came from. Records of the
    // file itself and events that no file can hold (of a document without name) are always written.
    if (!measuring::list::MultiLine().HasDatas() && !store->isDBBased() && store->GetFileName() != file &&
        !QFileInfo::exists(file) && store->PutHeldEventsIntoTheirFile())
        store->Clear();
    // The name has to be set before SaveToFile, which takes no file of its own; otherwise the
    // events would go to the file of the previous name.
    store->SetFileName(file);
    store->SaveToFile();
}

// The common end of the normal save and of ThreadSpeichereDatei. The history is updated before the
// write and so does not depend on its success.
bool TDocuments::writeCurrent(bool addHistory) {
    host_.busy(true);
    if (addHistory)
        addToHistory(name_);
    QString error;
    // The two invalid times only fill the range parameters, which the Whole layout does not use.
    const bool written =
        writeDocumentFile(name_, DocumentLayout::Whole, foundation::time::kInvalidTime,
                          foundation::time::kInvalidTime, foundation::settings::BakDateienanlegen(), &error);
    // The events follow only a document that was written; after a failure the event file is not
    // touched, and the error is posted instead.
    if (written) {
        saveEvents(name_);
        if (measuring() && peers_.documentWritten)
            peers_.documentWritten(name_);
    } else {
        postFileError();
    }
    host_.busy(false);
    host_.menuRefresh();
    return written;
}

bool TDocuments::SpeichereDatei() {
    return writeCurrent(true);
}

bool TDocuments::ThreadSpeichereDatei() {
    const bool written = writeCurrent(false);
    // The history was left alone above; adding the name is up to the receiver of this message,
    // which is posted whether or not the write succeeded.
    platform::postMessage(platform::mainMessageTarget(), msg::kHistoryAdd);
    return written;
}

// Writes the samples of from..to to another file while name_ stays that of the open document. The
// event store, however, is switched to the event file beside the part.
bool TDocuments::writePartFile(const QString& fileName, std::int32_t from, std::int32_t to) {
    QString error;
    const bool written = writeDocumentFile(fileName, DocumentLayout::PeriodPart, from, to,
                                           foundation::settings::BakDateienanlegen(), &error);
    if (!written) {
        postFileError();
        return false;
    }
    saveEvents(fileName);
    return true;
}

void TDocuments::postFileError() {
    platform::postMessage(platform::mainMessageTarget(), msg::kFileError);
}

// Loads a complete document and then drops its samples, diagram data and events, which leaves the
// configuration.
void TDocuments::KonfigurationladenClick() {
    if (measuring())
        return;
    SollSpeichern(false);
    const QString chosen = host_.openFileName(dialogFolder(kConfigFolder), kHelpConfigOpen);
    if (chosen.isEmpty())
        return;
    // Set only for OeffneDatei, which reads name_. It is emptied again at the end, so that the
    // next save asks for a name and does not replace the chosen file with one without samples.
    setName(chosen);
    OeffneDatei();
    measuring::list::MultiLine().deleteAllDaten();
    if (peers_.deleteDiagramData)
        peers_.deleteDiagramData();
    if (peers_.diagramsAllVisible)
        peers_.diagramsAllVisible();
    if (events::tEventFile* store = events::eventFile()) {
        store->Clear();
        store->SetFileName(QString());
        store->SetNTS(false);
    }
    setName(QString());
    host_.menuRefresh();
}

void TDocuments::KonfigurationspeichernClick() {
    if (measuring())
        return;
    // Asked only when there are both unsaved changes and samples, because the samples are deleted
    // from memory below and could not be saved afterwards.
    if (NeedToSave() && measuring::list::MultiLine().HasDatas() &&
        host_.question(GetText(2015, QStringLiteral("StResKonfigSave")), false, true) !=
            DocumentHost::Answer::Yes)
        return;
    const QString chosen =
        host_.saveFileName(dialogFolder(kConfigFolder), QFileInfo(name_).fileName(), kHelpConfigSave);
    if (chosen.isEmpty())
        return;
    setName(chosen);
    rememberFolder(kConfigFolder, chosen);
    // Deleted before the write, since the Whole layout saves whatever the line list holds; this is
    // what makes the file a mere configuration. The dialog comes earlier, so leaving it loses no
    // data.
    measuring::list::MultiLine().deleteAllDaten();
    if (peers_.deleteDiagramData)
        peers_.deleteDiagramData();
    SpeichereDatei();
    if (peers_.freeListWindows)
        peers_.freeListWindows();
    host_.menuRefresh();
}

void TDocuments::TeilmessungspeichernClick() {
    measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    std::int32_t first = 0;
    std::int32_t last = 0;
    lines.GetErsteUndLetzteZeit(first, last);
    // The dialog starts with the whole measurement selected and gets first and last as its limits;
    // from and to come back as the chosen part.
    std::int32_t from = first;
    std::int32_t to = last;
    if (!host_.timeRange(from, to, first, last))
        return;
    const QString chosen = host_.saveFileName(dialogFolder(kDataFolder), QString(), kHelpSave);
    if (chosen.isEmpty())
        return;
    rememberFolder(kDataFolder, chosen);
    host_.busy(true);
    SavePartFile(chosen, from, to);
    host_.busy(false);
}

// Writes the part and its events while the open document keeps its name. The event store is lent
// to the part's file for a moment and then returned to its own.
bool TDocuments::SavePartFile(const QString& fileName, std::int32_t from, std::int32_t to) {
    QString error;
    if (!writeDocumentFile(fileName, DocumentLayout::Partial, from, to,
                           foundation::settings::BakDateienanlegen(), &error)) {
        postFileError();
        return false;
    }
    if (events::tEventFile* store = events::eventFile()) {
        const QString kept = store->GetFileName();
        // A document without a name has no file to reload its events from: those that the part's event
        // file does not take are dropped, and go to the text log.
        QStringList dropped = eventsOfNoDocument();
        store->SetFileName(eventFileBeside(fileName));
        // Each line found in the part removes one equal line from the list, not all of them: with
        // two equal events held and one in the part, one still goes to the text log. If saving the
        // part fails, nothing is removed and all of them are logged.
        if (store->SavePartToFile(from, to).ok && !dropped.isEmpty()) {
            for (const QString& inPart : events::eventlog::textLogLines(*store))
                dropped.removeOne(inPart);
        }
        logger::logfileAdd(dropped);
        // Gives the store its former file back and reloads from it, including the range of the
        // samples, so that it serves the open document again and not the part.
        store->SetFileName(kept);
        store->LoadFromFile();
        loadEventRange();
    }
    return true;
}

// Adds the chosen files to what is already open: nothing is emptied here, only the name is
// dropped.
void TDocuments::ZusammenfuehrenClick() {
    if (measuring())
        return;
    SollSpeichern(false);
    const QStringList files = host_.openFileNames(dialogFolder(kDataFolder), kHelpMerge);
    if (files.isEmpty())
        return;
    // The merged result belongs to none of the source files, so the next save has to ask for a
    // name.
    setName(QString());
    // PrepareJoin comes before the first file and EndMerging after the last, so the files in
    // between are joined as one run. A file that cannot be read does not stop the ones after it.
    logger::tables::SystemTables().PrepareJoin(false);
    for (const QString& file : files)
        DoJoinFile(file);
    measuring::list::MultiLine().EndMerging(nullptr);
    host_.mergeProgress(QString());
    // Done after all files are in, because only then do the first and last times span the whole
    // merged measurement.
    loadEventRange();
    if (!logger::tables::SystemTables().PruefeAlleCandisplays() &&
        host_.question(GetText(2010, QStringLiteral("StResJoinFilsCnaDisplay")), false, false) ==
            DocumentHost::Answer::Yes)
        logger::tables::SystemTables().UpdateAllCandisplays();
    if (peers_.viewsTreeRebuild)
        peers_.viewsTreeRebuild();
    host_.menuRefresh();
}

// Adds one file and its event file to the open data. The error text begins with the file name, so
// that a caller joining several files can tell which one failed.
bool TDocuments::DoJoinFile(const QString& fileName, QString* error) {
    host_.mergeProgress(QFileInfo(fileName).fileName());
    foundation::util::settleJournal(fileName);  // a save cut off while it wrote in place is finished
    foundation::util::TQJAFileStream stream(fileName, false, true);
    if (!stream.Opened()) {
        if (error)
            *error = fileName + QStringLiteral(": ") + stream.errorString();
        return false;
    }
    logger::setup::DArudezo& setup = logger::setup::MeasurementSetup();
    const bool read = setup.DateiDazuLaden(stream);
    if (!read && error)
        *error = fileName + QStringLiteral(": ") + setup.lastError();
    // Runs even when the set-up reader reported a failure, so the file's events are added next to
    // whatever was taken in; the result still says false.
    if (events::tEventFile* store = events::eventFile()) {
        store->SetFileName(eventFileBeside(fileName));
        store->LadeDatenDazu();
    }
    return read;
}

// The base name and the period's start and end come from the time function; this adds the
// extension and the data folder, so a base "X" gives "X.VRG" in that folder.
QString TDocuments::ErmittleDateiname(int kind, std::int32_t time, std::int32_t& start, std::int32_t& end) {
    const QString base = foundation::time::ErmittleDateiname(kind, time, start, end);
    return QDir(dialogFolder(kDataFolder)).filePath(base + QStringLiteral(".VRG"));
}

void TDocuments::addToHistory(const QString& name) {
    if (name.isEmpty())
        return;
    // The name is already on top, so repeated saves of one document do not write the settings
    // again.
    if (!history_.isEmpty() && history_.first().compare(name, Qt::CaseInsensitive) == 0)
        return;
    // Removing before prepending keeps each file once: with A, B, C in the list, adding "b" gives
    // b, A, C, in the new spelling.
    history_.removeIf([&name](const QString& e) { return e.compare(name, Qt::CaseInsensitive) == 0; });
    history_.prepend(name);
    while (history_.size() > kHistorySize)
        history_.removeLast();
    try {
        writeDocumentHistory(history_);
    } catch (const foundation::settings::IniWriteError&) {
        // The history stays in memory.
    }
    // The host is told even if the settings could not be written, so what it shows matches the
    // list in memory.
    host_.historyChanged(history_);
}

void TDocuments::loadHistory() {
    // Cut to the limit here as well, in case the stored list is longer than kHistorySize.
    history_ = readDocumentHistory().mid(0, kHistorySize);
}

}  // namespace mainwindow
