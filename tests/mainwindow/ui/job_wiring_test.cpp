// What the job instances do with the program's documents, lines and event store.

#include "mainwindow/ui/job_wiring.h"

#include "mainwindow/document_samples_support.h"

#include "events/store/empty_events.h"
#include "events/store/event_file_facade.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/program_dir_fixture.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/program_objects.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace mainwindow::ui {
namespace {

// A store whose views load in the background and are ready only once the main thread's events run,
// as the event database's are.
class BackgroundLoadingStore final : public events::TEmptyEvents {
public:
    void LoadAlternate(std::int32_t from, std::int32_t to, const QString&, bool) override {
        begin("load", from, to);
    }
    void Filter(std::int32_t from, std::int32_t to, const QString&, bool withUnacknowledged) override {
        begin(withUnacknowledged ? "filter+unacknowledged" : "filter", from, to);
    }
    bool Filtering() override { return loading_; }
    QStringList requests;

private:
    void begin(const char* what, std::int32_t from, std::int32_t to) {
        requests << QStringLiteral("%1 %2..%3").arg(QLatin1String(what)).arg(from).arg(to);
        loading_ = true;
        QTimer::singleShot(30, [this] { loading_ = false; });
    }
    bool loading_ = false;
};

class JobWiring : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        dialogs_test::ensureApplication();
        objects = std::make_unique<ProgramObjects>(QStringList{});
        documents = std::make_unique<TDocuments>(host);
        documents->ZustandNeu();
        mainwindow_test::buildSetUp(10);  // samples at 100 .. 190
        wireJobServices(services, *documents);
    }
    void TearDown() override {
        unwireJobServices(services);
        documents->ZustandNeu();
        documents.reset();
        objects.reset();
        ProgramDirTest::TearDown();
    }
    const JobDocumentOps& ops() const { return services.jobs.documents; }

    std::unique_ptr<ProgramObjects> objects;
    DocumentHost host;
    std::unique_ptr<TDocuments> documents;
    MainServices services;
};

// The printing jobs go on only once the store shows the events of the data or of the interval.
TEST_F(JobWiring, TheEventStoreLoadsTheDataRangeOrTheIntervalAndTheJobWaitsForIt) {
    BackgroundLoadingStore* store = nullptr;
    events::EventStoreSetup setup;
    setup.hasEventDatabase = true;
    setup.createDatabaseStore = [&store] {
        auto adapter = std::make_unique<BackgroundLoadingStore>();
        store = adapter.get();
        return std::unique_ptr<events::TEventfileBasisAdapter>(std::move(adapter));
    };
    ASSERT_TRUE(events::CreateEventHandler(setup));

    ops().loadEventsOfData();
    EXPECT_FALSE(store->Filtering());
    ops().filterEvents(3600, 7200);
    EXPECT_FALSE(store->Filtering());
    EXPECT_EQ(store->requests, (QStringList{"load 100..190", "filter 3600..7200"}));
}

// The MKT job keeps the channels of its reports' lines; the e-mail job the error's channel, or
// everything when the sensor names no line.
TEST_F(JobWiring, OnlyTheNamedChannelsAndTheirLinesStay) {
    measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    const std::size_t all = lines.snapshot().size();
    ASSERT_GT(all, 2u);
    EXPECT_FALSE(ops().keepOnlyChannel(1, 9));
    EXPECT_EQ(lines.snapshot().size(), all);

    const std::int32_t second = lines.FindALineByDeviceAndChannel(1, 2)->identity().LineHandle;
    const std::int32_t first = lines.FindALineByDeviceAndChannel(1, 1)->identity().LineHandle;
    ops().keepChannelsOfLines({first, second});
    EXPECT_EQ(lines.snapshot().size(), 2u);
    EXPECT_EQ(logger::setup::MeasurementSetup().channelCount(), 2);

    EXPECT_TRUE(ops().keepOnlyChannel(1, 2));
    ASSERT_EQ(lines.snapshot().size(), 1u);
    EXPECT_EQ(lines.snapshot()[0]->getKanalNumber(), 2);
    EXPECT_EQ(logger::setup::MeasurementSetup().channelCount(), 1);
}

// The MKT job switches the set-up's merge option off for its further files and on again at the end
// (what the option does to a merged file's channels: setup_merge_test).
TEST_F(JobWiring, TheMergeOptionSlotReachesTheSetUp) {
    logger::setup::DArudezo& setup = logger::setup::MeasurementSetup();
    ASSERT_TRUE(setup.mergeReplaces());
    ops().setMergeReplaces(false);
    EXPECT_FALSE(setup.mergeReplaces());
    ops().setMergeReplaces(true);
    EXPECT_TRUE(setup.mergeReplaces());
}

}  // namespace
}  // namespace mainwindow::ui
