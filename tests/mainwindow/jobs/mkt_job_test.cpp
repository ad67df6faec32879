// The job copy's MKT run over the MKT part's executor: the job file names the definition, the day
// files of its period are loaded (here: the loading fills the line's samples), the first instance
// hears every step, and the report sees the computed MKT; an error while loading ends the job.
#include "mainwindow/main_core_support.h"

#include "foundation/app/transmit_data.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"
#include "mainwindow/jobs/job_files.h"
#include "mainwindow/jobs/mkt_job.h"
#include "measuring/list/list_fixture.h"
#include "reports/mkt/mkt_lines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace mainwindow_test {
namespace {

using namespace mainwindow;

namespace kind = foundation::transmit_kind;
namespace mkt = reports::mkt;

std::int32_t mktSecs(int day, int month, int year, int hour = 0) {
    // The conversion takes the month before the day and the year last, unlike this helper, so the
    // arguments are reordered here.
    return foundation::time::rlm().ConvertDateTimeToSecs(month, day, 0, 0, hour, year);
}

class MktJobRun : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // Replaces the unit lookup with a fixed one, so the report text can be compared with "°C"
        // whatever unit index is used.
        measuring::services().unitName = [](std::int32_t) { return QStringLiteral("°C"); };
        measuring::TKanalRecord& r = rig.record(-1, -1);
        r.setUnitIndex(1);
        r.setDecimals(2);
        // The line exists in the list just after Add, so the lookup by the same device and channel
        // pair must follow it.
        rig.lines.Add(&r);
        line = rig.lines.FindALineByDeviceAndChannel(-1, -1);
        // MktSaveClass() gives access to one shared object. It keeps using the line source owned
        // by this fixture, so TearDown has to free it.
        mkt::MktSaveClass().SetLineSource(source.get());
        mkt::TMKTSaveClass& d = mkt::MktSaveClass();
        d.SetLineList({measuring::line::TDLineView(*line)});
        // The period is given by the starts of its first and last day, and the data files of both
        // days are needed for it.
        d.SetTimeList({{mktSecs(1, 3, 2024), mktSecs(2, 3, 2024)}});
        d.SetMKTName(QStringLiteral("Lager"));
        // The job file carries just the name "Lager", so the definition has to be saved before a
        // run can find it.
        ASSERT_TRUE(d.SaveMKTConfig());
        d.Initialize();
        QDir().mkpath(folder() + "Data");
        // The files are empty: the job needs them to be found in the folder, while the samples
        // come from loadDay.
        for (const char* name : {"24_03_01.vrg", "24_03_02.vrg"}) {
            QFile f(folder() + "Data/" + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    void TearDown() override {
        // Freed before the base class cleans up and before the members go, because the shared
        // object was given a raw pointer to source.
        mkt::FreeMktSaveClass();
        ProgramTest::TearDown();
    }
    // Loading a day file gives the line that day's samples: 20 °C on the first, 30 °C on the second.
    void loadDay(const QString& file) {
        // The day is told by the file name alone; a name other than the first day's counts as the
        // second day.
        const bool first = QFileInfo(file).fileName() == QStringLiteral("24_03_01.vrg");
        const std::int32_t start = mktSecs(first ? 1 : 2, 3, 2024);
        // One sample per hour from 00:00 to 23:00, so both days weigh the same in the result.
        for (int i = 0; i < 24; ++i) {
            measuring::line::TWertRecord w;
            measuring::line::BelegeWertRecord(w, start + 3600 * i, 0, first ? 20 : 30);
            // Positions count from 1, so the number of samples plus one appends at the end.
            line->AddDaten(line->getAnzahl() + 1, w);
        }
    }

    // Must stay declared before source, whose initializer uses rig.lines; it is then also
    // destroyed after it.
    measuring::testing::ListRig rig;
    std::unique_ptr<mkt::MktLineSource> source = mkt::mktLinesOf(rig.lines);
    // Points into rig.lines and is not owned here.
    measuring::line::TDLine* line = nullptr;
};

struct Heard {
    std::int32_t code;
    QString text;
    bool operator==(const Heard&) const = default;
};

// The first instance's channel, noting what the job tells it.
std::unique_ptr<platform::InstanceChannel> listenAsTheFirstInstance(std::vector<Heard>& heard) {
    // The channel may be null, which the callers check. The handler keeps a reference to the
    // caller's list, so that list must outlive the returned channel; the tests declare it first.
    auto receiver = foundation::app::openInstanceChannel();
    if (receiver)
        receiver->setHandler([&heard](const platform::ChannelMessage& m) {
            heard.push_back({m.kind, foundation::app::transmittedText(m)});
        });
    return receiver;
}

// No data file of the period in the data folder: the first instance is told so with the period and
// the folder, and the job ends as failed instead of ending without a report or a word.
TEST_F(MktJobRun, NoDataFileOfThePeriodIsSaidWithThePeriodAndTheFolder) {
    std::vector<Heard> heard;
    const auto receiver = listenAsTheFirstInstance(heard);
    ASSERT_NE(receiver, nullptr);
    const QString jobFile = folder() + kMktJobFile;
    writeMktReportJob(jobFile, MktReportJob{QStringLiteral("Lager"), {}, {}, receiver->name()});
    // The report callback must not run in this test, so reaching it counts as a failure.
    ProgramMktExecutor executor(jobFile, [](const mkt::TMKTExecutor&) { ADD_FAILURE() << "a report without data"; });
    // The folder exists but holds no data file, so the case tested is an empty folder and not a
    // missing one.
    const QString empty = folder() + "Config";
    QDir().mkpath(empty);
    int opened = 0;
    JobDocumentOps docs;
    // Counts the calls and always reports success, so a wrongly opened file shows in the count
    // below.
    docs.open = [&opened](const QString&) { return ++opened > 0; };
    int pauses = 0;
    const JobAnswer answer{QStringLiteral("VRG7-job"), [&pauses](std::chrono::seconds) { ++pauses; }};
    EXPECT_EQ(runMktJob(executor, docs, empty, answer), kMktJobFailed);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(pauses, 1) << "the message stays for the user to read";
    const QString said = foundation::text::GetText(0, "StResMKTNoDataFiles")
                             .arg(QStringLiteral("01.03.2024 -> 02.03.2024"), QDir::toNativeSeparators(empty));
    // The error is the one message sent: the check for data files comes before any progress text.
    EXPECT_EQ(heard, (std::vector<Heard>{{kind::kErrorText, said}}));
    // Guards the expected text itself: if the message had no place for the folder, the comparison
    // above would still pass.
    EXPECT_TRUE(said.contains("Config")) << said.toStdString();
}

// The job looks in the first instance's data folder, which the job file carries.
TEST(MktJobFile, CarriesTheFirstInstancesDataFolder) {
    const QTemporaryDir dir;
    const QString file = dir.filePath(kMktJobFile);
    MktReportJob job{QStringLiteral("Lager"), QStringLiteral("Demo.VRG"), {}, QStringLiteral("VRG7-1")};
    job.dataFolder = QStringLiteral("/srv/messung/Data");
    writeMktReportJob(file, job);
    EXPECT_EQ(readMktReportJob(file).dataFolder, job.dataFolder);
    // Overwrites the folder with an empty value, which must read back as empty and not as some
    // default path.
    foundation::settings::fWriteIniString(file, "MKT-ReportAusgabe", "DataFolder", QString());
    EXPECT_TRUE(readMktReportJob(file).dataFolder.isEmpty()) << "an older job file: the settings' folder";
}

TEST_F(MktJobRun, DayFilesLoadAndTheReportShowsTheMkt) {
    using foundation::text::GetText;
    std::vector<Heard> heard;
    const auto receiver = listenAsTheFirstInstance(heard);
    ASSERT_NE(receiver, nullptr);
    const QString jobFile = folder() + kMktJobFile;
    writeMktReportJob(jobFile, MktReportJob{QStringLiteral("Lager"), {}, QStringLiteral("Anna"), receiver->name()});

    struct Case {
        const char* what;
        bool failLoading;
        int exitCode;
    } const cases[] = {{"loaded", false, kMktJobSucceeded}, {"a file that cannot be loaded", true, kMktJobFailed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        // The line is shared by both cases, so the samples loaded by the first would otherwise
        // still be there in the second.
        rig.lines.deleteAllDaten();
        QString shown;
        // Called when the report is shown. It notes the first result and the user, and shown stays
        // empty if the job fails earlier.
        ProgramMktExecutor executor(jobFile, [&shown](const mkt::TMKTExecutor& e) {
            shown = e.GetMKTResult(0)->GetMKTAsString(0) + QStringLiteral(" / ") + e.GetUser();
        });
        JobDocumentOps docs;
        docs.open = [this](const QString& f) {
            loadDay(f);
            return true;
        };
        // The first file goes through open and the second through merge, so the failing case
        // breaks on the second file, after the first has loaded.
        docs.merge = [this, &c](const QString& f) {
            if (c.failLoading)
                throw std::runtime_error("file damaged");
            loadDay(f);
        };
        int pauses = 0;
        const JobAnswer answer{QStringLiteral("VRG7-job"), [&pauses](std::chrono::seconds) { ++pauses; }};
        EXPECT_EQ(runMktJob(executor, docs, folder() + "Data", answer), c.exitCode);

        const QString load = GetText(1927, "StResMKTLoad") + QLatin1Char(' ');
        // Both load messages and the sort message are heard in either case, so a failing merge is
        // reported after them and not between the files.
        std::vector<Heard> expected = {{kind::kProgressText, load + "24_03_01.vrg"},
                                       {kind::kProgressText, load + "24_03_02.vrg"},
                                       {kind::kProgressText, GetText(1928, "StResMKTSort")}};
        if (c.failLoading) {
            expected.push_back({kind::kErrorText, "std::runtime_error. \"file damaged\""});
            EXPECT_TRUE(shown.isEmpty());
            EXPECT_EQ(pauses, 1);
        } else {
            expected.insert(expected.end(), {{kind::kProgressText, GetText(1924, "StResMKTGenerate")},
                                             {kind::kHideCancel, ""},
                                             {kind::kProgressText, GetText(1925, "StResMKTShow")},
                                             {kind::kBringToTop, ""},
                                             {kind::kStartMktCloseTimer, ""},
                                             {kind::kProgressText, GetText(1926, "StResMKTClose")}});
            // The plain mean of 24 hours at 20 °C and 24 hours at 30 °C would be 25.00. The MKT is
            // higher because warm hours weigh more than cold ones. The two decimals come from the
            // record set up above, and "Anna" from the job file.
            EXPECT_EQ(shown, QStringLiteral("26.26 °C / Anna"));
        }
        EXPECT_EQ(heard, expected);
    }
}

}  // namespace
}  // namespace mainwindow_test
