#include "mainwindow/program/program_objects.h"

#include "diagrams/evaluation_block.h"
#include "events/database/db_adapter.h"
#include "events/services.h"
#include "events/store/event_file_facade.h"
#include "events/users/user_verwaltung.h"
#include "foundation/app/instance_marker.h"
#include "foundation/app/program_start.h"
#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/program_folder.h"
#include "foundation/time/rlm.h"
#include "foundation/text/lang.h"
#include "foundation/util/file_journal.h"
#include "foundation/util/file_sync.h"
#include "logger/protocol/dect_settings.h"
#include "logger/protocol/transfer.h"
#include "logger/services.h"
#include "logger/setup/darudezo.h"
#include "logger/tables/online_wiring.h"
#include "logger/tables/systemtabelle.h"
#include "logger/tables/zentral_aktor.h"
#include "mainwindow/documents/document_blocks.h"
#include "mainwindow/jobs/job_starter.h"
#include "mainwindow/program/command_line.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/program_flags.h"
#include "mainwindow/program/slot_owners.h"
#include "measuring/cycle/cycle_calls.h"
#include "measuring/formula/document_blocks.h"
#include "measuring/formula/error_sink.h"
#include "measuring/formula/formula_lines.h"
#include "measuring/formula/line_source.h"
#include "measuring/formula/vars_object.h"
#include "measuring/list/logger_line_list.h"
#include "measuring/list/multi_line.h"
#include "measuring/list/readout_hooks.h"
#include "measuring/relay/relais.h"
#include "measuring/services.h"
#include "measuring/text_log.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace mainwindow {

namespace {

// The foundation's view of the event store.
class EventStoreBridge final : public foundation::EventStore {
public:
    std::int32_t Add(const foundation::EventRecordBytes& record) override {
        events::tEventFile* store = events::eventFile();
        return store ? store->Add(events::EventRecord(record)) : -1;
    }
    void StartMassenInsert() override {
        if (events::tEventFile* store = events::eventFile())
            store->StartMassenInsert();
    }
    void BeendeMassenInsert() override {
        if (events::tEventFile* store = events::eventFile())
            store->BeendeMassenInsert();
    }
};

// The logger's view of the cycle callback registry.
class CycleCallBridge final : public logger::CycleCallRegistry {
public:
    void addBeforeCycle(std::int32_t key, std::function<void()> handler, const void*) override {
        measuring::cycle::CycleCallClass().addBeforeCycle(key, wrap(std::move(handler)));
    }
    void addOnCycle(std::int32_t key, std::function<void()> handler, const void*) override {
        measuring::cycle::CycleCallClass().addOnCycle(key, wrap(std::move(handler)));
    }

private:
    static measuring::cycle::tCycleCallClass::Handler wrap(std::function<void()> handler) {
        if (!handler)
            return {};
        return [h = std::move(handler)](measuring::cycle::tCycleCallClass&) { h(); };
    }
};

}  // namespace

namespace {
measuring::formula::FormulaLines* g_formulaLines = nullptr;
}  // namespace

measuring::formula::FormulaLines* programFormulaLines() {
    return g_formulaLines;
}

struct ProgramObjects::Bridges {
    EventStoreBridge eventStore;
    CycleCallBridge cycleCalls;
    std::optional<measuring::list::LoggerLineList> lineList;
    std::optional<measuring::TextLogFile> textLog;
    std::optional<measuring::formula::ListLineSource> formulaLines;
    std::optional<measuring::formula::FormulaLines> formulas;
};

namespace {

// A leftover journal applied or dropped leaves a line in the text log: the file it was for changed, or
// was kept from a journal that was not its own, while nobody was looking.
void logJournalSettled(const QString& path, foundation::util::JournalSettled outcome) {
    const QString key = outcome == foundation::util::JournalSettled::Applied ? QStringLiteral("StResJournalApplied")
                                                                             : QStringLiteral("StResJournalDropped");
    logger::logfileAdd({foundation::text::GetText(0, key).arg(
        QDir::toNativeSeparators(path), QDir::toNativeSeparators(foundation::util::journalName(path)))});
}

// The formula lines over the program's line list, the rules and user variables in the document, the relays'
// commands through the engine, the engine's time-out restart during long walks over samples, and the read-out
// through the system tables.
void wireMeasuringServices(measuring::LineServices& lines) {
    lines.resetMessTimer = [] { logger::protocol::Trans().resetMessTimer(); };
    measuring::formula::installDocumentHooks(lines.formulas, measuring::formula::RulesObject(),
                                             measuring::formula::VarsObject());
    auto& relays = measuring::relay::RelaisContainer().links();
    relays.schalteRelais = [](std::int16_t address, const QString& command) {
        return logger::protocol::Trans().SchalteRelais(address, command);
    };
    relays.trace = [](const QString& line) { logger::protocol::Trans().TraceString(line); };
    measuring::list::readOutHooks().readChannel = [](std::int32_t canId, std::int16_t channel,
                                                     std::int32_t from) {
        logger::tables::SystemTables().LeseKanalDaten(canId, channel, from);
    };
}

// The relay table is block 4 of a document and of a period file; its reader leaves the position where
// it was when a document has no relay block.
void wireRelayBlock() {
    auto& blocks = documentBlockHooks();
    blocks.saveRelays = [](QIODevice& stream) {
        return measuring::relay::RelaisContainer().SaveToFile(stream);
    };
    blocks.loadRelays = [](QIODevice& stream) {
        return measuring::relay::RelaisContainer().LoadFromFile(stream);
    };
}

// The evaluation settings are block 5: set to the defaults once at start, then carried from each
// document read to each document written.
void wireEvaluationBlock() {
    diagrams::TetraDurNeu();
    auto& blocks = documentBlockHooks();
    blocks.saveEvaluation = [](QIODevice& stream) { return diagrams::TetraDurSaveToFile(stream); };
    blocks.loadEvaluation = [](QIODevice& stream) { return diagrams::TetraDurLoadFromFile(stream); };
}

}  // namespace

ProgramObjects::ProgramObjects(const QStringList& parameters) : bridges_(std::make_unique<Bridges>()) {
    // Looked at before anything below writes into the folder and so makes it.
    programFolderMissingAtStart = !QFileInfo(foundation::settings::programmPfad()).isDir();
    // A restart that finds no program folder has nothing to restart: the window's start says so, and
    // the program makes neither the folder nor any folder in it (its files then have nowhere to go).
    if (programFolderMissingAtStart && scanForMainWindow(parseCommandLine(parameters), {}).restartRequested)
        foundation::settings::setFolderCreationAllowed(false);
    options_ = readInstallationOptions();

    foundation::app::CreateInstanceMarker();
    marker_ = true;
    foundation::time::rlm();

    measuring::LineServices& lines = measuring::services();
    lines.isJobInstance = [] { return jobInstance(); };
    lines.options.isHalvorSpec = options_.isHalvorSpec;
    lines.options.isWendrikXML = options_.isWendrikXML;
    logger::loggerServices().cycleCalls = &bridges_->cycleCalls;

    // The system tables, and what the menu rules ask of them and of the measurement set-up.
    logger::tables::SystemTables();
    MeasurementState& state = mainServices().state;
    state.measurable = [] { return logger::tables::SystemTables().SomethingtoMeasure(); };
    state.loaded = [] { return logger::tables::SystemTables().SomeKonfigurationLoaded(); };
    state.configured = [] { return logger::setup::MeasurementSetup().getSomeChannelsInit(); };

    events::EventStoreSetup setup;
    setup.parameters = parameters;
    setup.anotherInstanceRunning = foundation::app::AnotherInstanceWasRunning();
    setup.hasEventDatabase = options_.hasEventDatabase;
    setup.isTalvenor50Anpassung = options_.isTalvenor50Anpassung;
    // The schema upgrade's fill runs without a progress window until the transfer window exists.
    setup.createDatabaseStore = events::database::databaseStoreFactory(options_.isQuellis);
    events::EventStoreServices storeServices;
    storeServices.isClosing = [] { return closing(); };
    storeServices.activeUser = [] { return foundation::AktiverBenutzer(); };
    eventStore_ = events::CreateEventHandler(setup, std::move(storeServices));
    if (!eventStore_)
        return;
    foundation::services().eventStore = &bridges_->eventStore;

    // The user accounts exist with the option on; the program settings create them and load the
    // user file.
    if (options_.isTalvenor50Anpassung) {
        foundation::setUserAccountsFactory(&events::users::createUserAccounts);
        accountsFactory_ = true;
    }
    foundation::app::InitProgramSettings();
    settings_ = true;
    // The protocol engine stretches its time-outs on a radio-modem line from the first connection on.
    logger::protocol::LoadDectSettings();
    const foundation::settings::CachedSettings& held = foundation::settings::cachedSettings();
    lines.deviceNameLength = held.deviceNameLength;
    lines.channelNameLength = held.channelNameLength;

    // The one line list of the program, and the logger's view of it.
    bridges_->lineList.emplace(measuring::list::MultiLine());
    logger::loggerServices().lineList = &*bridges_->lineList;

    // The text log "Logfile.txt" in the program folder.
    bridges_->textLog.emplace();
    // A cut inside a line's write left half a line: the next line starts a line of its own. Another
    // instance may be writing to the log now, so only the first one mends it.
    if (!foundation::app::AnotherInstanceWasRunning())
        bridges_->textLog->cutTornEnd();
    measuring::LogAssign(*bridges_->textLog);
    logger::loggerServices().textLog = &*bridges_->textLog;
    foundation::util::setJournalSettledListener(logJournalSettled);

    wireMeasuringServices(lines);
    wireRelayBlock();
    wireEvaluationBlock();
    bridges_->formulaLines.emplace(measuring::list::MultiLine());
    bridges_->formulas.emplace(measuring::list::MultiLine(), measuring::formula::VarsObject(),
                               &measuring::formula::formulaErrorSink(), &*bridges_->formulaLines);
    bridges_->formulas->installHooks(lines.formulas);
    g_formulaLines = &*bridges_->formulas;
    wireMeasuringOwners(*bridges_->formulas);
    events::services().options.isTalvenor50Anpassung = options_.isTalvenor50Anpassung;
    wireEventsOwners();
    logger::tables::installOnlineList(logger::protocol::Trans(), logger::tables::SystemTables(),
                                      logger::tables::aZentralAktor());

    state.someLineHoldsData = [] { return measuring::list::MultiLine().HasDatas(); };
    state.someLineExists = [] { return measuring::list::MultiLine().HasLines(); };
}

ProgramObjects::~ProgramObjects() {
    foundation::settings::setFolderCreationAllowed(true);
    // Jobs still running are asked to close.
    FreeProcessStarters();
    if (bridges_->formulas) {
        unwireOwners();
        measuring::services().formulas = measuring::FormulaHooks{};
        g_formulaLines = nullptr;
        bridges_->formulas.reset();
        bridges_->formulaLines.reset();
    }
    measuring::services().resetMessTimer = nullptr;
    measuring::relay::RelaisContainer().links() = measuring::relay::RelaisLinks{};
    documentBlockHooks().saveRelays = nullptr;
    documentBlockHooks().loadRelays = nullptr;
    documentBlockHooks().saveEvaluation = nullptr;
    documentBlockHooks().loadEvaluation = nullptr;
    logger::tables::aZentralAktor().setViewHooks({});
    if (bridges_->textLog) {
        foundation::util::setJournalSettledListener({});
        logger::loggerServices().textLog = nullptr;
        measuring::LogClose();
        bridges_->textLog.reset();
    }
    // Whatever was appended since the last cycle ended (its last export rows, trace lines) is on the
    // disk before the program goes, however it ends.
    foundation::util::syncAppendedFiles();
    if (bridges_->lineList) {
        logger::loggerServices().lineList = nullptr;
        measuring::list::MultiLine().FreeListe();
        bridges_->lineList.reset();
    }
    if (settings_) {
        foundation::UserExit();
        if (accountsFactory_)
            foundation::setUserAccountsFactory({});
        foundation::app::ExitProgramSettings();
    }
    // The protocol engine, made on first use, goes before the store and the marker.
    logger::protocol::TransferExit();
    if (eventStore_) {
        foundation::services().eventStore = nullptr;
        events::eventFileExit();
    }
    logger::loggerServices().cycleCalls = nullptr;
    mainServices().state = MeasurementState{};
    measuring::services().isJobInstance = nullptr;
    if (marker_)
        foundation::app::ReleaseInstanceMarker();
}

}  // namespace mainwindow
