// The manager's fan-out to its Y/t diagrams: flagged lines, a measurement's start, the button
// refresh, memory read-outs, an events channel's pair of diagrams and the trend window.
#include "yt_diag_fixture.h"
#include "diagrams/ui/trend_window.h"
#include "foundation/app/global_notify.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/text/lang.h"
#include "measuring/pumps/pump_control.h"

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;

// ShowNewLines makes a visible diagram for a flagged line, heads it with the line's own text and
// clears the flag. The second half checks how deleting the data moves the time windows.
TEST_F(YtManagerTest, FlaggedLinesGetTheirOwnDiagramsAndDataDeletionResetsWindows) {
    FixtureLines list(3);
    for (int i = 0; i < 3; ++i)
        list.line(i)->SetForceNewDia(1);
    multi->ShowNewLines();
    ASSERT_EQ(multi->GetAnzahlDias(), 3);
    for (int i = 0; i < 3; ++i) {
        TDiaBasis* d = multi->GetDia(static_cast<std::int16_t>(i));
        EXPECT_EQ(d->GetHbText(), list.line(i)->getErstelletext(4096));
        EXPECT_TRUE(d->isVisibleFlag());
        EXPECT_EQ(list.line(i)->GetForceNewDia(), 0);
    }
    // The flag alone isn't enough: this line already has its diagram, so the count has to stay at
    // 3.
    list.line(0)->SetForceNewDia(1);
    multi->ShowNewLines();
    EXPECT_EQ(multi->GetAnzahlDias(), 3) << "a line a diagram shows gets none";

    auto* d = dynamic_cast<TDiag*>(multi->GetDia(0));
    auto* longer = dynamic_cast<TDiag*>(multi->GetDia(1));
    d->setAbzissen(kYtT0, kYtT0 + 600);
    // The two lengths differ on purpose. A reset to one fixed length would satisfy at most one of
    // the checks, while moving the start to 0 turns T0 .. T0 + 900 into 0 .. 900.
    longer->setAbzissen(kYtT0, kYtT0 + 900);
    multi->deleteAllDaten();
    EXPECT_EQ(d->window(), (TimeWindow{0, 600}));
    EXPECT_EQ(longer->window(), (TimeWindow{0, 900})) << "the window starts at 0 and keeps its length";
    EXPECT_TRUE(multi->NeedToSave());
}

TEST_F(YtManagerTest, AMeasurementStartsOnceAndInstallsTheAllAddedEventWhileItRuns) {
    // Counts starts and ends and keeps the installed handler; other calls go on to the fixture's
    // lines.
    struct CountingLines final : public ForwardingLines {
        using ForwardingLines::ForwardingLines;
        void StartMessung() override { ++starts; }
        void BeendeMessung() override { ++ends; }
        void SetOnAllAdded(std::function<void()> handler) override { allAdded = std::move(handler); }
        int starts = 0;
        int ends = 0;
        std::function<void()> allAdded;
    } counting(lines);
    services().lines = &counting;
    TDiag* d = addYt({0});
    multi->StartMessung();
    // The repeated start must not reach the lines again, so the counter stays at 1.
    multi->StartMessung();
    EXPECT_EQ(counting.starts, 1);
    EXPECT_TRUE(d->localButton(LocalMeasuring::kRestart)) << "the diagram was started";
    ASSERT_TRUE(counting.allAdded);
    // Added while the measurement runs, so it has to get its start from the manager without
    // another StartMessung.
    TDiag* later = addYt({1});
    EXPECT_TRUE(later->localButton(LocalMeasuring::kRestart))
        << "a diagram made while measuring starts at once";
    multi->BeendeMessung();
    EXPECT_EQ(counting.ends, 1);
    // Ending the measurement installs an empty handler, so the lines no longer hold a callback
    // into the manager.
    EXPECT_FALSE(counting.allAdded);
    EXPECT_FALSE(d->localButton(LocalMeasuring::kRestart));
    // The services hold a plain pointer to a local object, so the fixture's lines are put back
    // before that object goes away.
    services().lines = &lines;
}

// The main window's menu refresh reaches every diagram's own buttons (a pause ends once due), and
// the accounts' open/close notice reaches the header buttons and the local buttons.
TEST_F(YtManagerTest, TheButtonRefreshEndsAPauseAndTheOpenStateReachesTheButtons) {
    // Time moves only through advance, so the end of the pause can be tested without waiting.
    platform::ManualTickClock clock;
    platform::setTickClock(&clock);
    ScopedAccounts scoped;
    multi = std::make_unique<TMultiDia>(owner.get());  // made while the accounts exist
    multi->setDiaScroll(area);
    multi->makePumpControl = [] { return nullptr; };
    TDiag* d = addYt({0});
    multi->StartMessung();
    d->TagCom(LocalMeasuring::kPause);
    ASSERT_EQ(d->localMeasuring().state(), LocalMeasuring::kPaused);
    multi->UpdateVisibles(false);
    EXPECT_EQ(d->localMeasuring().state(), LocalMeasuring::kPaused) << "not yet due";
    // The pause lasts ten seconds. The refresh before this step finds it not yet due, and one tick
    // past the limit the next refresh returns the diagram to running.
    clock.advance(platform::secondsToTicks(10) + 1);
    multi->UpdateVisibles(false);
    EXPECT_EQ(d->localMeasuring().state(), LocalMeasuring::kRunning);

    // The manager has to have installed this callback when it was made, which is why it is rebuilt
    // above with the accounts already present.
    ASSERT_TRUE(scoped.accounts->openChanged);
    ASSERT_TRUE(d->closeButton() && d->localButton(LocalMeasuring::kPause));
    // Closed comes first and open second, so the buttons are seen to change both ways.
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open);
        scoped.accounts->open = open;
        scoped.accounts->openChanged();
        for (QWidget* button :
             {static_cast<QWidget*>(d->closeButton()), static_cast<QWidget*>(d->zoomButton()),
              static_cast<QWidget*>(d->minimizeButton()),
              static_cast<QWidget*>(d->localButton(LocalMeasuring::kRestart)),
              static_cast<QWidget*>(d->localButton(LocalMeasuring::kPause))})
            if (button) {
                EXPECT_EQ(button->isEnabled(), open) << button->objectName().toStdString();
            }
    }
    multi->BeendeMessung();
    // The manager is a fixture member and would outlive the local accounts and clock. It goes
    // first, and the clock is taken out of use only afterwards.
    multi.reset();
    platform::setTickClock(nullptr);
}

// During a read-out new samples neither move the window nor cause a render. The end of the
// read-out turns live updating on again and fits the window to the samples.
TEST_F(YtManagerTest, AReadOutDrawsNothingUntilItEndsThenScalesTheLineDiagrams) {
    TDiag* d = addYt({0});
    d->setAbzissen(kYtT0, kYtT0 + 600);
    multi->StartSpLesen();
    EXPECT_FALSE(d->liveUpdate());
    for (int i = 0; i < 10; ++i)
        loadSample(*lines.line(0), kYtT0 + 5000 + 100 * i, i);
    const int renders = d->renderCount();
    // Reports the samples as a running measurement would, to show that the diagram ignores the
    // call for now.
    d->UpdateForAdded(*lines.line(0), lines.line(0)->getAnzahl(), lines.line(0)->getAnzahl());
    EXPECT_EQ(d->window(), (TimeWindow{kYtT0, kYtT0 + 600})) << "nothing follows during a read-out";
    EXPECT_EQ(d->renderCount(), renders);
    multi->BeendeSpLesen();
    EXPECT_TRUE(d->liveUpdate());
    // Ten samples 100 apart run from T0 + 5000 to T0 + 5900, and the window takes exactly these
    // two ends.
    EXPECT_EQ(d->window(), (TimeWindow{kYtT0 + 5000, kYtT0 + 5900})) << "scaled to the data read";
}

// A read-out that brings nothing leaves the diagrams as they were: the overview, which goes for the
// read-out and comes back after it, marks no change of the document.
TEST_F(YtManagerTest, AReadOutThatBringsNothingLeavesTheDiagramsUnchanged) {
    TDiag* d = addYt({0});
    for (int i = 0; i < 10; ++i)
        loadSample(*lines.line(0), kYtT0 + 100 * i, i);
    d->SetOverViewAn(true);
    d->AutoX();
    // The set-up steps may have marked a change. Both the diagram's and the manager's marks are
    // cleared, so a mark found at the end comes from the read-out.
    d->SetNTS(false);
    multi->SetNTS(false);
    ASSERT_FALSE(multi->NeedToSave());
    multi->StartSpLesen();
    multi->BeendeSpLesen();
    EXPECT_TRUE(d->ShouldShowOverView);
    EXPECT_FALSE(multi->NeedToSave());
}

// Stands in for the single-channel kind: it behaves as a Y/t diagram but reports the other kind,
// so the test can read its window and lines.
class IndexNineDia final : public TDiag {
public:
    using TDiag::TDiag;
    std::int32_t Kennung() const override { return kind::kSingleChannel; }
};

// Needs both a diagram kind registered at index 9 and a channel that the lines can find; if either
// is absent, no diagram is made, not even the second of the pair.
TEST_F(YtManagerTest, AnEventsChannelOpensATiledPairAroundItsTime) {
    struct GxxLines final : public ForwardingLines {
        using ForwardingLines::ForwardingLines;
        TDLine* FindALineByGXXMXX(const QString& text) override {
            return text == QLatin1String("IX05/M01") ? base.line(0) : nullptr;
        }
    } gxx(lines);
    services().lines = &gxx;
    multi->showDiaWithGXXMXX(QStringLiteral("IX05/M01"), kYtT0, kYtT0 + 60);
    EXPECT_EQ(multi->GetAnzahlDias(), 0) << "no single-channel diagram: nothing";
    registerDiagramKind(9, [](QWidget* p) { return new IndexNineDia(p); });
    multi->showDiaWithGXXMXX(QStringLiteral("IX99/M01"), kYtT0, kYtT0 + 60);
    EXPECT_EQ(multi->GetAnzahlDias(), 0) << "an unknown channel";
    multi->showDiaWithGXXMXX(QStringLiteral("IX05/M01"), kYtT0, kYtT0 + 60);
    ASSERT_EQ(multi->GetAnzahlDias(), 2);
    auto* single = dynamic_cast<TDiag*>(multi->GetDia(0));
    auto* pair = dynamic_cast<TDiag*>(multi->GetDia(1));
    EXPECT_EQ(single->Kennung(), kind::kSingleChannel);
    // The window reaches 600 beyond the event at both ends: T0 - 600 to T0 + 60 + 600.
    EXPECT_EQ(single->window(), (TimeWindow{kYtT0 - 600, kYtT0 + 660}));
    EXPECT_EQ(pair->window(), (TimeWindow{kYtT0 - 600, kYtT0 + 660}));
    EXPECT_EQ(pair->GettDLineList(), (std::vector<TDLine*>{lines.line(0), lines.line(1)}));
    EXPECT_EQ(multi->arrangement(), Arrangement::Tiled);
    // Puts the fixture's lines back, as gxx ends with this test.
    services().lines = &lines;
}

// ShowTrend builds the diagram from the given axis settings, and the callback handed to it runs
// when the diagram is deleted. It gives null when it can't make a diagram.
TEST_F(YtManagerTest, TheTrendWindowHeadsItsDiagramAndCutsTheFormat) {
    bool closed = false;
    YAxisSet y;
    y.lower = 10;
    y.upper = 30;
    TDiag* d = ShowTrend(
        *multi, *lines.line(0), 1, y, {}, [&](TDiaBasis&) { closed = true; }, true, 9, 4, false, true,
        QString(40, QLatin1Char('h')));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetHbText(), foundation::text::GetText(1264, QStringLiteral("StResTrendAnzeige")) +
                                  QLatin1Char(' ') + lines.line(0)->getErstelletext(3087));
    EXPECT_EQ(d->displayMode, 3);
    EXPECT_EQ(d->getTYAchse(1).getOrdinata2(), 30);
    // The format is cut to 30 characters; the 40 passed in show the limit.
    EXPECT_EQ(d->getXAxisSet().format, QString(30, QLatin1Char('h')));
    EXPECT_EQ(d->getXAxisSet().mainIndex, 9);
    DeleteTheDia(*multi, d);
    EXPECT_TRUE(closed);
    EXPECT_EQ(multi->GetAnzahlDias(), 0);
    // Takes the factory for index 0 away, so the next call has nothing to build its diagram with.
    registerDiagramKind(0, nullptr);
    EXPECT_EQ(ShowTrend(*multi, *lines.line(0), 1, y, {}, {}, false, 0, 0, false, false, QString()), nullptr);
}

}  // namespace
