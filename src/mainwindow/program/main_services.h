#pragma once
// What the main window needs of parts that later come into the program: documents, measuring, the
// diagram manager, the web server, printing, the alarms and plug-ins, the job instances. Each slot
// is plugged in by the part that implements it (through the program entry); while a slot is empty
// the main window does what the program does without that part, and its menu entries stay disabled.
// The running program fills every slot except the menu commands and form calls, which are by name
// (the start-up check, ui/program_slots.cpp, names one left empty).
//
// Main thread only; set up before the main window is created.

#include "mainwindow/jobs/job_instance.h"
#include "mainwindow/jobs/job_starter.h"
#include "mainwindow/program/time_report_launcher.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QWidget;

namespace measuring::line {
class SampleNotices;
}

namespace mainwindow {

// Measurement documents.
struct DocumentServices {
    // The document has unsaved changes (never in a job instance).
    std::function<bool()> needToSave;
    // The save question; true unless it was answered Cancel (withCancel offers Cancel).
    std::function<bool(bool withCancel)> saveQuestion;
    // Opens a document, which becomes the current one; false when it could not be read.
    std::function<bool(const QString& file)> open;
    // Merges a document into the open one (the first call shows the merge window and prepares the
    // system tables); finishMerge renumbers the lines, reloads the events and shows the new lines.
    std::function<void(const QString& file)> merge;
    std::function<void()> finishMerge;
    // "/C": drops the data of lines and diagrams and clears a file-based event store.
    std::function<void()> dropData;
    // Saves when the document needs saving and has a name (before the value list filters).
    std::function<void()> saveBeforeFiltering;
    // Saves the document under its name without a question or a box, as an end on request saves a
    // measurement; name gets the document's name (empty without one). False when it has no name or
    // could not be written.
    std::function<bool(QString* name)> saveWithoutAsking;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("needToSave", needToSave);
        walk.need("saveQuestion", saveQuestion);
        walk.need("open", open);
        walk.need("merge", merge);
        walk.need("finishMerge", finishMerge);
        walk.need("dropData", dropData);
        walk.need("saveBeforeFiltering", saveBeforeFiltering);
        walk.need("saveWithoutAsking", saveWithoutAsking);
    }
};

// State of the loggers and lines, for the menu rules.
struct MeasurementState {
    std::function<bool()> measurable;  // some logger channel is switched on
    std::function<bool()> configured;  // some channel is configured
    std::function<bool()> loaded;      // some system table or device is loaded
    std::function<bool()> someLineHoldsData;
    std::function<bool()> someLineExists;
    std::function<bool()> focusedIsYt;  // the focused diagram is a Y/t diagram
    // The data file being written by the measurement (empty when none).
    std::function<QString()> currentDataFile;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("measurable", measurable);
        walk.need("configured", configured);
        walk.need("loaded", loaded);
        walk.need("someLineHoldsData", someLineHoldsData);
        walk.need("someLineExists", someLineExists);
        walk.need("focusedIsYt", focusedIsYt);
        walk.need("currentDataFile", currentDataFile);
    }
};

// The print layer.
struct PrintServices {
    // The default-printer check, once at start.
    std::function<void()> checkDefaultPrinter;
    std::function<bool()> documentExists;  // a print job has its print document
    std::function<bool()> printing;
    std::function<void()> closePreviews;
    // The event print queue: started once the window has its instance channel (the printing copies
    // answer there), driven by the window's 1 s timer, stopped when the window goes.
    std::function<void(const QString& channelName)> startEventPrints;
    std::function<void()> eventPrintTick;
    std::function<void()> stopEventPrints;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("checkDefaultPrinter", checkDefaultPrinter);
        walk.need("documentExists", documentExists);
        walk.need("printing", printing);
        walk.need("closePreviews", closePreviews);
        walk.need("startEventPrints", startEventPrints);
        walk.need("eventPrintTick", eventPrintTick);
        walk.need("stopEventPrints", stopEventPrints);
    }
};

// Alarms, plug-ins and users.
struct AlarmHostServices {
    std::function<void(QWidget* mainWindow)> loadPlugins;  // first instance only
    std::function<bool()> pluginRunBusy;
    // After every measuring cycle, on the main thread: the plug-ins run for the alarms signalled
    // meanwhile. The measuring part calls it (TMainCore::cycleEnded).
    std::function<void()> cycleEnded;
    std::function<bool()> alarmClientExists;
    std::function<bool()> alarmClientAgreesToQuit;
    std::function<void()> shutDownAccounts;  // user accounts at the end
    // WM_USER+141 after the start screen of a locked start: the logon window, shown without waiting.
    std::function<void()> logonWindow;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("loadPlugins", loadPlugins);
        walk.need("pluginRunBusy", pluginRunBusy);
        walk.need("cycleEnded", cycleEnded);
        walk.need("alarmClientExists", alarmClientExists);
        walk.need("alarmClientAgreesToQuit", alarmClientAgreesToQuit);
        walk.need("shutDownAccounts", shutDownAccounts);
        walk.need("logonWindow", logonWindow);
    }
};

// The main window's job and window services that other parts take over.
struct WindowServices {
    std::function<void()> startWebServer;               // FormShow, when its settings ask for it
    std::function<void()> stopWebServer;                // a running server, at closing
    std::function<void(bool closing)> diagramsClosing;  // the diagram manager is marked as closing
    std::function<void()> diagramsHeightChanged;
    // All diagrams take their stored visibility (after files were dropped).
    std::function<void()> diagramsAllVisible;
    // The end of every menu refresh: the diagram manager updates its own buttons (busy: the main
    // window's busy rule).
    std::function<void(bool busy)> diagramsUpdateVisibles;
    // A diagram was closed: the picture screens drop their views of it.
    std::function<void(std::int32_t diagramHandle)> diagramClosed;
    // At the end, with [ZEIT] XML: everything exported as XML.
    std::function<void()> exportAllXml;
    // The backup module's client, made while the window is created; whether it reached the module.
    std::function<void()> createBackupClient;
    std::function<bool()> backupReached;
    // The interface language changed (the backup module follows it).
    std::function<void(int language)> languageChanged;
    // A window of the window list was added, shown, hidden, removed or renamed (the views tree).
    std::function<void(QWidget* window, const QString& caption, std::uint8_t kind)> windowListChanged;
    // WM_COPYDATA while the MKT progress window exists (codes 1 to 8).
    std::function<bool()> mktProgressExists;
    std::function<void(std::int32_t code, const QString& text)> mktProgressMessage;
    // WM_COPYDATA code 20: the event printout finished.
    std::function<void()> eventPrintoutFinished;
    // The main window's own value list and limit list windows exist.
    std::function<bool()> valueListOpen;
    std::function<bool()> limitListOpen;
    // The value list window while it is open (the web pages' picture of it), else null.
    std::function<QWidget*()> valueListWindow;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("startWebServer", startWebServer);
        walk.need("stopWebServer", stopWebServer);
        walk.need("diagramsClosing", diagramsClosing);
        walk.need("diagramsHeightChanged", diagramsHeightChanged);
        walk.need("diagramsAllVisible", diagramsAllVisible);
        walk.need("diagramsUpdateVisibles", diagramsUpdateVisibles);
        walk.need("diagramClosed", diagramClosed);
        walk.need("exportAllXml", exportAllXml);
        walk.need("createBackupClient", createBackupClient);
        walk.need("backupReached", backupReached);
        walk.need("languageChanged", languageChanged);
        walk.need("windowListChanged", windowListChanged);
        walk.need("mktProgressExists", mktProgressExists);
        walk.need("mktProgressMessage", mktProgressMessage);
        walk.need("eventPrintoutFinished", eventPrintoutFinished);
        walk.need("valueListOpen", valueListOpen);
        walk.need("limitListOpen", limitListOpen);
        walk.need("valueListWindow", valueListWindow);
    }
};

// Job instances.
struct JobServices {
    // What the jobs do with documents, lines and printouts.
    JobDocumentOps documents;
    // The MKT computation for the job file; empty until the MKT part is in the program (the MKT job
    // then ends as failed).
    std::function<std::unique_ptr<MktExecutor>(const QString& jobFile)> makeMktExecutor;
    // The pause after an MKT error (the first instance shows the error meanwhile).
    std::function<void(std::chrono::seconds)> pause;
    // First instance: the MKT definition dialog (WM_USER+270); the chosen definition, empty on Cancel.
    std::function<QString()> chooseMktDefinition;
    // First instance: the MKT progress window is made when the MKT job started, freed when it ended.
    std::function<void()> mktJobStarted;
    std::function<void()> mktJobEnded;
    // First instance: the file-change printout the part switch asked for (WM_USER+265), taken once;
    // the part switch clears its file and time when it is taken.
    std::function<std::optional<FileChangePrint>()> takeFileChangePrint;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.part("documents", documents);
        walk.need("makeMktExecutor", makeMktExecutor);
        walk.need("pause", pause);
        walk.need("chooseMktDefinition", chooseMktDefinition);
        walk.need("mktJobStarted", mktJobStarted);
        walk.need("mktJobEnded", mktJobEnded);
        walk.need("takeFileChangePrint", takeFileChangePrint);
    }
};

struct MainServices {
    // The program's news of stored samples: value lists hear of new samples only through it.
    measuring::line::SampleNotices* sampleNotices = nullptr;
    DocumentServices documents;
    MeasurementState state;
    PrintServices print;
    AlarmHostServices alarms;
    WindowServices windows;
    JobServices jobs;
    // The commands of menu entries by the entry's object name; an entry without a command stays
    // disabled. The main window installs its own (help, about, hints, background colour, end).
    std::map<QString, std::function<void(QWidget* mainWindow)>> commands;
    // When an entry's command may run (the entry is disabled otherwise) and whether the entry is shown
    // at all; an entry without a rule is enabled with its command and shown.
    std::map<QString, std::function<bool()>> commandEnabled;
    std::map<QString, std::function<bool()>> commandOffered;
    // The time reports' run after the launcher's guard (the report part plugs it in).
    RunTimeReport runTimeReport;
    // Form calls of WM_USER+158 by their code (1183 formula entry, 1184 cycle settings).
    std::map<std::uintptr_t, std::function<void()>> formCalls;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("sampleNotices", sampleNotices);
        walk.part("documents", documents);
        walk.part("state", state);
        walk.part("print", print);
        walk.part("alarms", alarms);
        walk.part("windows", windows);
        walk.part("jobs", jobs);
        walk.plain(commands);
        walk.plain(commandEnabled);
        walk.plain(commandOffered);
        walk.need("runTimeReport", runTimeReport);
        walk.plain(formCalls);
    }
};

MainServices& mainServices();

}  // namespace mainwindow
