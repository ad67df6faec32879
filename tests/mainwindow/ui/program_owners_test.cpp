// What the program's wiring makes reachable, through the entry's own wiring and the demo set-up of
// a small logger network: the delay dialog lists the document's lines, a drawn line's statistics
// window follows the curve, the formula language's whole-line mean, the system-table editor's
// buttons that have an owner, and the alarm printout rule's samples.

#include "diagrams/ui/dia_with_top.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"
#include "events/alarms/ui/delay_set.h"
#include "events/eventlog/rp_dunmore.h"
#include "events/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "logger/protocol/transfer.h"
#include "logger/setup/cycle_settings.h"
#include "logger/tables/systemtabelle.h"
#include "logger/tables/zentral_aktor.h"
#include "logger/tables/ui/system_editor.h"
#include "mainwindow/ui/program_wiring_fixture.h"
#include "mainwindow/ui/system_editor_wiring.h"
#include "mainwindow/ui/valuelist/own_lists.h"
#include "measuring/formula/line_source.h"
#include "measuring/line/sample_entry.h"
#include "measuring/list/multi_line.h"
#include "measuring/services.h"

#include "demo_network.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>

namespace mainwindow::ui {
namespace {

using measuring::line::TDLine;

// One two-channel logger: two lines with their minimum and maximum series.
const char* const kNetwork = R"({"devices": [
    {"canId": 1, "type": 1, "channels": [
        {"channel": 1, "loggingMode": 1, "storageMode": 7, "min": 1000, "max": 3000, "value": 2000},
        {"channel": 2, "loggingMode": 1, "storageMode": 5, "min": 4000, "value": 5000}]}]})";

// Start time shared by the samples, so that expectations can be written as offsets: the third
// sample of firstLineWith lies at kT0 + 120.
constexpr std::int32_t kT0 = 700000000;

// Puts one logger with its lines into the wired program before each test. The lines and the
// network tables live in process-wide objects rather than in the fixture, so whatever a test adds
// to them has to be undone before the next one starts.
class ProgramOwners : public WiredProgramTest {
protected:
    void SetUp() override {
        WiredProgramTest::SetUp();
        QFile fixture(folder() + "fixture.json");
        ASSERT_TRUE(fixture.open(QIODevice::WriteOnly));
        fixture.write(kNetwork);
        // The write is buffered, and prepareDemoNetwork opens the file by its name, so it has to
        // be closed first to be complete on disk.
        fixture.close();
        demodoc::DemoNetwork network;
        QString error;
        ASSERT_TRUE(demodoc::prepareDemoNetwork(fixture.fileName(), folder(), 60, network, &error))
            << error.toStdString();
        // An empty document would let the list comparison in the delay dialog test hold as 0 == 0,
        // with its loop checking nothing.
        ASSERT_GT(measuring::list::MultiLine().GetLineCount(), 0);
    }
    void TearDown() override {
        // Lines and tables are emptied while the base fixture's window and services still stand,
        // the reverse of the order in SetUp.
        measuring::list::MultiLine().FreeListe();
        logger::tables::SystemTables().Neu();
        WiredProgramTest::TearDown();
    }
    // The line of the first logger's first channel, with samples of the words given, a minute apart.
    static TDLine& firstLineWith(const std::vector<std::uint16_t>& words) {
        TDLine* line = measuring::list::MultiLine().FindALineByDeviceAndChannel(1, 1);
        // Callers must run after SetUp has built device 1, channel 1. The ASSERT macros return
        // without a value, so a function that returns a reference can't use them.
        EXPECT_NE(line, nullptr);
        std::int32_t time = kT0;
        for (const std::uint16_t word : words) {
            measuring::line::SampleEntry e;
            e.setZeit(time);
            e.setWord(word);
            e.setMinWord(word);
            e.setMaxWord(word);
            e.setFlag2(1);
            // Positions count from 1, hence the count plus one: on an empty line the words land at
            // 1, 2, 3, which is how getDatenWert addresses them later.
            line->IxonAddDatenNoAction(line->getAnzahl() + 1, e);
            time += 60;
        }
        return *line;
    }
};

TEST_F(ProgramOwners, TheDelayDialogListsTheDocumentsLines) {
    events::alarms::TfrmDelaySet dialog;
    QListWidget& list = *dialog.lineList();
    // Stops the test on a mismatch. As SetUp has ensured at least one line, row 0 exists for the
    // check of the shown line.
    ASSERT_EQ(list.count(), measuring::list::MultiLine().GetLineCount());
    for (int row = 0; row < list.count(); ++row)
        EXPECT_NE(measuring::list::MultiLine().FindALineByText(list.item(row)->text()), nullptr)
            << list.item(row)->text().toStdString();
    // The first line is shown and its settings are those of a real line.
    EXPECT_EQ(dialog.shownLine(), measuring::list::MultiLine().FindALineByText(list.item(0)->text()));
}

TEST_F(ProgramOwners, DrawingALineInAYtDiagramMovesItsStatisticsWindowToTheCurve) {
    TDLine& line = firstLineWith({1000, 2000, 3000, 4000});
    // No window is set before the drawing, so the times found at the end can only have come from
    // it.
    ASSERT_EQ(line.statistics()->StatLow, foundation::time::kInvalidTime);
    openWindow();
    diagrams::ui::TDiaWithTop* yt = window->multiDia()->AddDia(0, true, false);
    ASSERT_NE(yt, nullptr);
    yt->AddALine(&line);
    auto* diagram = dynamic_cast<diagrams::ui::TDiag*>(yt);
    ASSERT_NE(diagram, nullptr);
    // The visible part holds the middle two samples only.
    diagram->setAbzissen(kT0 + 30, kT0 + 150);
    // Qt paints nothing for a hidden widget, so repaint() has an effect only after show().
    diagram->show();
    diagram->repaint();
    QApplication::processEvents();
    // The samples lie at kT0 + 0, 60, 120 and 180, and the axis runs from 30 to 150. The expected
    // window is 60 to 120: it takes the times of the outermost visible samples, not the ends of
    // the axis.
    EXPECT_EQ(line.statistics()->StatLow, kT0 + 60);
    EXPECT_EQ(line.statistics()->StatHigh, kT0 + 120);
}

TEST_F(ProgramOwners, MeanMinAndMaxOfTheFormulaLanguageAreTheWholeLinesStatistics) {
    // Uneven steps keep similar figures apart: in raw words the mean is 3000, the middle sample
    // 2000 and the midpoint of minimum and maximum 3500.
    const TDLine& line = firstLineWith({1000, 2000, 6000});
    measuring::formula::ListLineSource source(measuring::list::MultiLine());
    const std::int32_t handle = line.identity().LineHandle;
    using measuring::formula::LineFunction;
    const double mean = source.lineValue(LineFunction::Mean, handle, 0);
    EXPECT_NE(mean, foundation::time::kNoValue);
    // Expected values are taken from the line itself, in its converted units, so the test doesn't
    // depend on how a raw word is scaled.
    EXPECT_DOUBLE_EQ(mean, (line.getDatenWert(1) + line.getDatenWert(2) + line.getDatenWert(3)) / 3);
    EXPECT_DOUBLE_EQ(source.lineValue(LineFunction::Min, handle, 0), line.getDatenWert(1));
    EXPECT_DOUBLE_EQ(source.lineValue(LineFunction::Max, handle, 0), line.getDatenWert(3));
}

TEST_F(ProgramOwners, TheSystemEditorsButtonsWithAnOwnerAreEnabledAndAct) {
    openWindow();
    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    ASSERT_EQ(tables.GetCount(), 1);
    logger::tables::ui::TfrmSystem editor(tables, logger::protocol::Trans(), programSystemEditorHooks(),
                                          window.get());
    editor.setTableHandle(tables.GetHandle(0));
    editor.show();
    ASSERT_EQ(editor.lbIxonList()->count(), 1);
    EXPECT_TRUE(editor.button("btnScan")->isEnabled());
    EXPECT_TRUE(editor.button("Button2")->isEnabled());

    // The connection test reaches a listening server.
    QTcpServer server;
    // Without a port given, the system picks a free one, so the test can't collide with another
    // service. The connection completes in the system's backlog, without the server accepting it.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    editor.hostField()->setText(QStringLiteral("127.0.0.1,%1").arg(server.serverPort()));
    QStringList shown;
    // Has to be set up before the click: the modal box holds up btnTestClick until it is answered.
    // The texts are collected before OK is pressed, while the labels surely exist.
    dialogs_test::whenModal([&shown](QWidget* box) {
        for (const QLabel* label : box->findChildren<QLabel*>())
            shown << label->text();
        box->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    editor.btnTestClick();
    EXPECT_TRUE(shown.join('|').contains(foundation::text::GetText(0, QStringLiteral("StResConnectionMade"))))
        << shown.join('|').toStdString();

    // Removing the logger with its data lines: its lines go, and the value list follows.
    window->ownLists().MessdatenListeFuerAlle(false);
    // The deletion works on the selected logger, here the only one.
    editor.lbIxonList()->setCurrentRow(0);
    dialogs_test::whenModal([](QWidget* box) { box->findChild<QPushButton*>(QStringLiteral("YES"))->click(); });
    editor.btnDeleteClick();
    EXPECT_EQ(measuring::list::MultiLine().FindALineByDeviceAndChannel(1, 1), nullptr);
    // The count covers the second channel too, which the lookup of channel 1 above doesn't.
    EXPECT_EQ(measuring::list::MultiLine().GetLineCount(), 0);
}

TEST_F(ProgramOwners, TheWebPagesSnapshotHasTheCycleTimeAndTheDiagramsInTheManagersOrder) {
    openWindow();
    diagrams::ui::TMultiDia& multi = *window->multiDia();
    for (const char* header : {"Halle", "Keller"}) {
        diagrams::ui::TDiaWithTop* yt = multi.AddDia(0, true, false);
        ASSERT_NE(yt, nullptr);
        yt->SetHbText(QString::fromLatin1(header));
    }
    // The cycle time is process-wide. It is put back right after the snapshot, ahead of the
    // assertions, so a failing one can't leave 75 seconds behind for later tests.
    const std::int32_t cycle = logger::setup::Zyklus().getZyklusZeit();
    logger::setup::Zyklus().SetZyklusZeit(75);
    const auto snapshot = web::takeProgramSnapshot(programSnapshotSources());
    logger::setup::Zyklus().SetZyklusZeit(cycle);
    // 75 seconds are one minute and 15 seconds; a value above 59 also shows that the carry into
    // the minutes works.
    EXPECT_EQ(snapshot->cycleTime, QStringLiteral("00:01:15"));
    ASSERT_EQ(snapshot->diagrams.size(), 2u);
    EXPECT_EQ(snapshot->diagrams[0].headerText, QStringLiteral("Halle"));
    EXPECT_EQ(snapshot->diagrams[1].headerText, QStringLiteral("Keller"));
    EXPECT_EQ(snapshot->diagrams[0].kind, multi.GetDia(0)->Kennung());
}

TEST_F(ProgramOwners, TheAlarmCodeFindsTheNetworkOfALoggerAndItsCentralActuator) {
    // A central actuator joins the logger's network, and is registered as the network's connection
    // does when it opens.
    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    // ID 17 joins the table that already holds logger 1, so the number of networks below stays at
    // one.
    tables.addCanID(tables.GetHandle(0), 17, 6);
    logger::tables::aZentralAktor().AddForIxonArray(*tables.FindeIxonArrayForCanID(1));
    events::SystemTables* networks = events::services().systemTables;
    events::ActuatorManager* actuators = events::services().actuators;
    ASSERT_NE(networks, nullptr);
    ASSERT_NE(actuators, nullptr);
    // From here on the questions go through the slots of events::services(), as alarm code asks
    // them, while the set-up above used the logger's own objects.
    const events::Network network = networks->FindeIxonArrayForCanID(1);
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(networks->GetCount(), 1);
    EXPECT_EQ(networks->getZAIxonArray(0), network);
    events::ZentralAktor* central = actuators->ZAForIxonArray(network);
    ASSERT_NE(central, nullptr);
    // Asked with the logger's ID 1, not the actuator's 17: the way leads from the logger to its
    // network and on to the actuator.
    EXPECT_EQ(actuators->ZAForCanID(1), central);
    EXPECT_EQ(networks->FindeIxonArrayForCanID(99), nullptr);
    // Has to come before TearDown empties the tables, since the registration is removed by the
    // network found for ID 1.
    logger::tables::aZentralAktor().DeleteForIxonArray(*tables.FindeIxonArrayForCanID(1));
}

TEST_F(ProgramOwners, ASampleBeyondALimitOpensAnAlarmPrintoutEpisode) {
    TDLine& line = firstLineWith({1000});
    ASSERT_NE(line.kanalRecord(), nullptr);
    line.kanalRecord()->setUpperLimit(10.0);
    // Checked first because calling an empty slot would end the test with an exception instead of
    // a plain failure.
    ASSERT_TRUE(measuring::services().alarmPrintoutSample);
    // The value 20.0 exceeds the limit of 10.0 set above. It goes straight to the slot and isn't
    // appended to the line, whose one sample lies at kT0.
    measuring::services().alarmPrintoutSample(line, kT0 + 60, 20.0);
    events::eventlog::TRpDunmoreAlertClass& rule = events::eventlog::RpDunmoreAlertClass();
    EXPECT_TRUE(rule.isRegistered(line.identity().LineHandle));
    // The rule knows a line only by its handle; the limit coming back as 10.0 shows that this
    // lookup reaches the record changed above.
    const events::eventlog::RpLineInfo info = rule.services().lineInfo(line.identity().LineHandle);
    EXPECT_TRUE(info.exists);
    EXPECT_EQ(info.upper, 10.0);
    EXPECT_EQ(info.channel, line.getErstelletext(3));
    // The rule outlives the test, so the episode is released before TearDown frees the line behind
    // the handle.
    rule.ReleaseIt(line.identity().LineHandle);
}

}  // namespace
}  // namespace mainwindow::ui
