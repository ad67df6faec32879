/*
 * Prints the event log into a PDF and a text dump instead of to a printer, and checks pages,
 * positions, colours and footers there. The fixture replaces the print output with a function that
 * stores the dump, writes the PDF and counts its calls. The tests fill the store, open the window
 * and print; then they read page contents through pdftotext and positions or attributes from the
 * dump. Settings and services that shape the printout are set before the window is opened. Two
 * further tests cover a window closed while printing and an output that throws.
 */
#include "events/eventlog/ui/eventlog_fixture.h"

#include "events/eventlog/eventlog_services.h"
#include "events/eventlog/ui/print_output.h"
#include "events/eventlog/ui/recording_store.h"
#include "foundation/settings/program_folder.h"
#include "reports/print/ui/my_vpe.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <stdexcept>

namespace events::eventlog::test {
namespace {

class EventPrintoutTest : public EventLogTest {
protected:
    void SetUp() override {
        EventLogTest::SetUp();
        pdf = folder() + "events.pdf";
        // The document is handed over by reference for the length of this call, so dump and PDF
        // are both taken here and the tests work on the copies.
        setPrintOutput([this](reports::print::tMyVPE& document, bool) {
            ++outputs;
            dump = document.VPEngine.Dump();
            document.VPEngine.WritePdf(pdf);
        });
    }
    // The output function captures this fixture, so it is removed before the fixture goes; the
    // shared services are reset so that no option reaches the next test.
    void TearDown() override {
        setPrintOutput({});
        eventLogServices() = EventLogServices{};
        EventLogTest::TearDown();
    }
    // The same number as first and last page limits pdftotext to one page, and "-" sends the text
    // to standard output.
    QString pageText(int page) {
        return runTool("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    }
    // Takes the highest number among the dump lines that begin with "p", digits and a blank. A
    // dump without such lines gives 0.
    int pages() const {
        int n = 0;
        for (const QString& line : dump)
            if (const auto m = QRegularExpression("^p(\\d+) ").match(line); m.hasMatch())
                n = std::max(n, m.captured(1).toInt());
        return n;
    }
    // The y of the first text item with exactly this text, or -1.
    int textY(const QString& text) const {
        // The quotes belong to the comparison: a line ending in '13.25' matches, one ending in
        // '113.25' does not. The second number after TEXT is the y.
        for (const QString& line : dump) {
            if (!line.contains(" TEXT ") || !line.endsWith("'" + text + "'"))
                continue;
            const auto m = QRegularExpression(" TEXT (-?\\d+),(-?\\d+)").match(line);
            if (m.hasMatch())
                return m.captured(2).toInt();
        }
        return -1;
    }
    // Returns the whole dump line, because bold and colour stand in it beside the text. Without a
    // match it is empty, which also fails a check for " bold".
    QString textLine(const QString& text) const {
        for (const QString& line : dump)
            if (line.contains(" TEXT ") && line.endsWith("'" + text + "'"))
                return line;
        return {};
    }

    QString pdf;
    QStringList dump;
    int outputs = 0;
};

TEST_F(EventPrintoutTest, OneKindFitsOnPageOneWithoutABreak) {
    const std::int32_t t = secs(2026, 3, 1, 10);
    for (int i = 0; i < 3; ++i)
        store().Add(limitEvent(t + i * 60, t + i * 60 + 30, QStringLiteral("Ixon 5: K%1").arg(i)));
    open()->PrintListen(false);
    ASSERT_EQ(outputs, 1);
    EXPECT_EQ(pages(), 1);
    const QString text = pageText(1);
    EXPECT_TRUE(text.contains("1/1")) << text.toStdString();
    EXPECT_TRUE(text.contains("Grenzwertverletzungen"));
    EXPECT_TRUE(text.contains("Ixon 5: K2"));
}

// Each of the six kinds here takes one page, so the page count shows that every list after the
// first began a new one. The total in "1/6" has to be right on page 1 already.
TEST_F(EventPrintoutTest, TheSecondListStartsANewPageWithTheHeaderAndEveryPageIsNumbered) {
    fillAllKinds();
    open()->PrintListen(false);
    ASSERT_EQ(outputs, 1);
    const int n = pages();
    EXPECT_EQ(n, 6);  // six kinds hold events
    for (int page = 1; page <= n; ++page) {
        const QString text = pageText(page);
        EXPECT_TRUE(text.contains(QStringLiteral("%1/%2").arg(page).arg(n))) << page;
        EXPECT_TRUE(text.contains("Ereignisprotokoll")) << page;  // the header on every page
    }
    EXPECT_TRUE(pageText(2).contains("Fühlerbrüche"));
    EXPECT_FALSE(pageText(1).contains("Fühlerbrüche"));
}

TEST_F(EventPrintoutTest, AThreeLineCommentNeedsFiveLineHeightsAndAHugeWordEnds) {
    const std::int32_t t = secs(2026, 3, 1, 10);
    EventRecord first = limitEvent(t, t + 30, "Ixon 5: A");
    // Sixty wide letters nearly fill the comment's width, so each of the three words takes a line
    // of its own.
    const QString word(60, QLatin1Char('M'));
    first.setText(field::UserText, word + " " + word + " " + word);
    store().Add(first);
    store().Add(limitEvent(t + 100, t + 130, "Ixon 5: B"));
    EventRecord huge = limitEvent(t + 200, t + 230, "Ixon 5: C");
    huge.setText(field::UserText, QString(3000, QLatin1Char('w')));  // cut to the field's 255 characters
    store().Add(huge);
    open()->PrintListen(false);
    ASSERT_EQ(outputs, 1);
    // The first entry's time and its value 13.25 stand one line apart, which yields the line
    // height without a fixed number. Entry B starts 100 seconds after 10:00:00, so its time
    // 10:01:40 marks where the first entry ends.
    const int row0 = textY("01.03.2026 10:00:00");
    const int row1 = textY("13.25");
    const int next = textY("01.03.2026 10:01:40");
    ASSERT_GT(row0, 0);
    ASSERT_GT(row1, row0);
    const int lineHeight = row1 - row0;
    EXPECT_EQ(next - row0, 5 * lineHeight);
    EXPECT_GE(textY("01.03.2026 10:03:20"), 0);  // the entry after the huge word was printed
}

// Bold has to mark a pre-alarm even on a printout without colours; only the orange depends on
// UseColors. The dump's #fb8a00 is 251, 138, 0, the colour of the same rows in the window.
TEST_F(EventPrintoutTest, PreAlarmBoldOrangeOnlyWithColours) {
    for (bool colours : {true, false}) {
        writeFile(foundation::settings::returnIniFile(),
                  colours ? "[PRINTER]\nUseColors=1\n" : "[PRINTER]\nUseColors=0\n");
        // The store outlives the round of the loop, and textLine takes the first match, so the
        // entries of the previous round have to go.
        store().Clear();
        store().Add(limitEvent(secs(2026, 3, 1), kNoTime, "Ixon 5: Vor", true));
        store().Add(limitEvent(secs(2026, 3, 2), kNoTime, "Ixon 5: Normal"));
        outputs = 0;
        open()->PrintListen(false);
        ASSERT_EQ(outputs, 1);
        const QString pre = textLine("Ixon 5: Vor");
        EXPECT_TRUE(pre.contains(" bold")) << pre.toStdString();
        EXPECT_EQ(pre.contains("#fb8a00"), colours) << pre.toStdString();
        EXPECT_FALSE(textLine("Ixon 5: Normal").contains(" bold"));
        // The next round needs a window opened under the new setting. The guarded pointer becomes
        // null by itself, so nothing deletes the window twice.
        delete window.data();
    }
}

TEST_F(EventPrintoutTest, FootersPerOption) {
    const struct {
        // The first five columns are the input, the other four the expected footers. Row one shows
        // that both ini options do nothing without isDunmore; the last row shows that isQuellis
        // ignores them too, prints the approval and leaves out the print time.
        bool dunmore, quellis, assessment, signatures, single;
        bool hasAssessment, hasSignatures, hasApproval, hasPrintTime;
    } cases[] = {
        {false, false, true, true, false, false, false, false, true},
        {true, false, false, false, false, false, false, false, true},
        {true, false, true, false, false, true, false, false, true},
        {true, false, false, true, false, false, true, false, true},
        {true, false, false, false, true, true, true, false, true},  // a single limit entry: both blocks
        {false, true, true, true, false, false, false, true, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        writeFile(foundation::settings::returnIniFile(),
                  QStringLiteral("[RPDUNMORE]\nEREIGNISSMITFUSS=%1\nEREIGNISSMITUNTERSCHRIFTEN=%2\n")
                      .arg(int(c.assessment))
                      .arg(int(c.signatures))
                      .toUtf8());
        eventLogServices().isDunmore = c.dunmore;
        eventLogServices().isQuellis = c.quellis;
        store().Clear();
        const std::int32_t handle = store().Add(limitEvent(secs(2026, 3, 1), kNoTime, "Ixon 5: K"));
        outputs = 0;
        open();
        // A single entry is printed by its handle and gets both blocks although both options are
        // off; the list printout follows the options.
        if (c.single)
            window->printEinzelEvent(handle, false);
        else
            window->PrintListen(false);
        ASSERT_EQ(outputs, 1) << index;
        const QString all = runTool("pdftotext", {pdf, "-"});
        EXPECT_EQ(all.contains("Beurteilung:"), c.hasAssessment) << index;
        EXPECT_EQ(all.contains("Herstellungsleiter"), c.hasSignatures) << index;
        EXPECT_EQ(all.contains("Genehmigt:"), c.hasApproval) << index;
        // The events' own times look the same, so the pattern also asks for "Gedruckt" on the
        // following line to find the print time.
        EXPECT_EQ(all.contains(
                      QRegularExpression("\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\s*\\n\\s*Gedruckt")),
                  c.hasPrintTime)
            << index;
        EXPECT_EQ(all.contains("Geprüft:"), c.single) << index;
        delete window.data();
        ++index;
    }
}

TEST_F(EventPrintoutTest, ClosingDuringThePrintoutStopsItAndClosesTheWindowAfterwards) {
    const std::int32_t t = secs(2026, 3, 1, 10);
    for (int i = 0; i < 40; ++i)
        store().Add(limitEvent(t + i * 60, t + i * 60 + 30, "Ixon 5: K"));
    open();
    // A timer of 0 ms fires as soon as events are processed. Nothing does so between here and
    // PrintListen, so the close request arrives in the middle of the printout.
    QTimer::singleShot(0, window, [this] { window->close(); });
    window->PrintListen(false);
    EXPECT_EQ(outputs, 0);  // neither previewed nor printed
    EXPECT_TRUE(window->cancelPrinting());
    EXPECT_EQ(reports::print::MyVPE(), nullptr);
    // The close timer closes it within 200 ms after the printout ended (on a loaded machine later;
    // the limit only keeps a broken window from holding the test).
    for (int i = 0; i < 3000 && window; ++i) {
        // Waiting runs the event loop so that the close timer can fire. The deferred deletion is
        // then delivered by hand, since no outer event loop is running here that would do it. 3000
        // rounds of 20 ms allow about a minute.
        QTest::qWait(20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(window.isNull());
}

// Uses the recording database store, so that the views a printout asks for can be checked. SetUp
// leaves out the one of EventPrintoutTest and with it the print output: a test here has to set its
// own before printing, and the inherited TearDown removes it.
class AutoPrintTest : public EventPrintoutTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        dialogs_test::ensureApplication();
        EventStoreSetup setup;
        setup.hasEventDatabase = true;
        setup.createDatabaseStore = [this] {
            auto adapter = std::make_unique<RecordingDbStore>();
            recording = adapter.get();
            return std::unique_ptr<TEventfileBasisAdapter>(std::move(adapter));
        };
        ASSERT_TRUE(CreateEventHandler(setup));
        pdf = folder() + "events.pdf";
    }
    RecordingDbStore* recording = nullptr;
};

TEST_F(AutoPrintTest, TheFilterComesBackAfterAFailingPrintout) {
    store().Add(limitEvent(secs(2026, 3, 1), kNoTime, "Ixon 5: K"));
    store().Filter(1000, 2000, "Ixon", false);
    setPrintOutput([](reports::print::tMyVPE&, bool) { throw std::runtime_error("no printer"); });
    open();
    EXPECT_TRUE(window->filterButton()->isVisibleTo(window));
    EXPECT_THROW(window->AutoPrintListen(0, 0), std::runtime_error);
    // Three views in order: the user's filter, the unfiltered view for the printout with no period
    // and an empty text, and the user's filter again. The third has to come although the exception
    // leaves AutoPrintListen.
    EXPECT_EQ(recording->views,
              (QStringList{"1000|2000|Ixon|0", QStringLiteral("%1|%2||1").arg(kNoTime).arg(kNoTime + 1),
                           "1000|2000|Ixon|0"}));
    EXPECT_FALSE(window->printing());
    EXPECT_EQ(reports::print::MyVPE(), nullptr);
}

}  // namespace
}  // namespace events::eventlog::test
