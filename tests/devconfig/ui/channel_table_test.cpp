// The channel list offscreen over a set-up of its own (device lines IX01M01 and IX01M02, formula
// lines made in the test): the table follows the line list, the Delete key deletes only derived lines
// nothing refers to, the formula button follows the user-account rule and opens the formula entry,
// and closing gives the set-up's deletion handler back and runs the close callback.

#include "config_ui_support.h"
#include "devconfig/ui/channel_table.h"
#include "foundation/app/ui/window_list.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/cut_texts.h"
#include "measuring/ui/formula/formula_window_rig.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace devconfig::uitest {
namespace {

using ui::TfrmIxonDevice;

// User accounts whose role the test sets; the window's open/close registration is kept.
class SwitchableAccounts final : public foundation::UserAccounts {
public:
    static inline int role = 0;
    static inline std::function<void()> changed;
    QString activeUser() const override { return QStringLiteral("paula"); }
    bool systemOpen() const override { return true; }
    int userRole() const override { return role; }
    void setSaveStart(bool) override {}
    void LoadUserFile() override {}
    void SetNewSystemoffenZeit() override {}
    void holdIdleLock(bool) override {}
    void AddFormOpenChanged(std::int32_t, std::function<void()> handler, const void*) override {
        changed = std::move(handler);
    }
};
constexpr int kPlainUser = 2;

class ChannelTable : public ::testing::Test {
protected:
    ChannelTable() {
        SwitchableAccounts::role = 0;
        foundation::setUserAccountsFactory([] { return std::make_unique<SwitchableAccounts>(); });
        foundation::InitUserVerwaltung();
        rig.f.rig.lines.FindALineByDeviceAndChannel(1, 1)->kanalRecord()->setUnitIndex(1);
    }
    ~ChannelTable() override {
        // Windows closed by a test go before the set-up and the line list they point at.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        foundation::UserExit();
        foundation::setUserAccountsFactory({});
        SwitchableAccounts::changed = nullptr;
    }

    ui::ChannelTableParts parts() {
        ui::ChannelTableParts p;
        p.lines = &rig.f.rig.lines;
        p.setup = rig.setup.get();
        p.units = rig.units.get();
        p.isReferenced = [this](const logger::setup::TKanalRecord* r) {
            return rig.f.engine.PruefeBezugMitKanalDaten(r);
        };
        p.openFormulaEntry = [this](QWidget* parent) {
            measuring::formula::ui::TfrmFormulaEntry entry(rig.parts, parent);
            entry.exec();
        };
        return p;
    }
    // A formula line through the set-up, as the formula entry makes one.
    measuring::line::TDLine* formula(int number, const QString& text, const QString& description = {}) {
        logger::setup::TKanalRecord* record = nullptr;
        rig.setup->AddToKanalListe(-1, static_cast<std::int16_t>(-number), -2, -1, 0.0, 1.0,
                                   measuring::formula::testing::kMarker, measuring::formula::testing::kMarker, 0,
                                   QString(), QString(), description, text, 0, &record);
        rig.f.rig.lines.Add(record);
        rig.f.rig.lines.DoLineListChange();
        return rig.formulaLine(number);
    }
    static void pressDelete(TfrmIxonDevice& window, int row) {
        window.table()->setCurrentIndex(window.model()->index(row, 0));
        QTest::keyClick(window.table(), Qt::Key_Delete);
    }

    measuring::formula::testing::FormulaWindowRig rig;
};

TEST_F(ChannelTable, TheTableShowsTheActiveLinesCutTo50AndFollowsTheLineList) {
    auto* window = new TfrmIxonDevice(parts());
    window->show();
    // Not on top of everything: a tool window of the main window, below the dialogs.
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    ASSERT_EQ(window->model()->rowCount(), 2);
    EXPECT_EQ(window->model()->columnCount(), 10);
    EXPECT_EQ(window->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "CanID/Kanal");
    EXPECT_EQ(window->model()->headerData(9, Qt::Horizontal, Qt::DisplayRole).toString(), "Formel");
    EXPECT_EQ(window->table()->columnWidth(8), 400);
    EXPECT_EQ(window->model()->cellText(0, 3), QString::fromUtf8("°C"));
    EXPECT_EQ(window->model()->cellText(0, 1), rig.f.rig.lines.FindALineByNumber(0)->getErstelletext(3));
    EXPECT_FALSE(window->model()->flags(window->model()->index(0, 0)) & Qt::ItemIsEditable);

    // A line added to the list (as the set-up does while the loggers are polled) appears at once.
    formula(1, "IX01M01*2;", QString(60, QLatin1Char('d')));
    ASSERT_EQ(window->model()->rowCount(), 3);
    EXPECT_EQ(window->model()->cellText(2, 8), QString(50, QLatin1Char('d')));
    EXPECT_EQ(window->model()->cellText(2, 9), "IX01M01*2;");
    // No heading ("Voralarm Max") and no value is cut by its column's set width.
    QApplication::processEvents();
    const auto cut = foundation::text::ui::cutTexts(*window);
    EXPECT_TRUE(cut.empty()) << (cut.empty() ? std::string() : cut.front().where.toStdString());
    dialogs_test::saveScreenshot(window, "devconfig_channel_table");
    window->close();
}

TEST_F(ChannelTable, DeleteRemovesOnlyDerivedLinesThatNothingRefersTo) {
    measuring::line::TDLine* first = formula(1, "IX01M01*2;");
    formula(2, first->getFormelNameForVarTab() + "+1;");
    auto* window = new TfrmIxonDevice(parts());
    window->show();
    ASSERT_EQ(window->model()->rowCount(), 4);
    {
        dialogs_test::BoxAnswerer answer("OK");
        pressDelete(*window, 0);  // a device channel
        EXPECT_EQ(answer.count(), 0);
        pressDelete(*window, 2);  // formula 1, used by formula 2
        EXPECT_EQ(answer.count(), 1);
        EXPECT_TRUE(answer.lastText().contains(foundation::text::GetText(0, "StResKanalIstBezug")));
    }
    EXPECT_EQ(window->model()->rowCount(), 4);
    {
        dialogs_test::BoxAnswerer answer("CANCEL");
        pressDelete(*window, 3);
        EXPECT_EQ(answer.count(), 1);
    }
    EXPECT_NE(rig.formulaRecord(2), nullptr);
    {
        dialogs_test::BoxAnswerer answer("OK");
        pressDelete(*window, 3);
        EXPECT_TRUE(answer.lastText().contains(foundation::text::GetText(0, "StResDeleteChanel")));
    }
    EXPECT_EQ(rig.formulaRecord(2), nullptr);
    EXPECT_EQ(rig.formulaLine(2), nullptr);
    EXPECT_EQ(window->model()->rowCount(), 3);
    window->close();
}

TEST_F(ChannelTable, LinesFreedWithoutANoticeLeaveTheRowsShowableAndTheirDeleteDoesNothing) {
    formula(1, "IX01M01*2;");
    auto* window = new TfrmIxonDevice(parts());
    window->show();
    ASSERT_EQ(window->model()->rowCount(), 3);
    const QString shown = window->model()->cellText(2, 9);
    rig.f.rig.lines.FreeListe();  // as a new document does, without a change notice
    window->grab();
    EXPECT_EQ(window->model()->cellText(2, 9), shown);
    dialogs_test::BoxAnswerer answer("OK");
    pressDelete(*window, 2);
    EXPECT_EQ(answer.count(), 0);
    EXPECT_NE(rig.formulaRecord(1), nullptr);
    window->close();
}

TEST_F(ChannelTable, ClosingGivesTheDeletionHandlerBackAndRunsTheCloseCallback) {
    int previousRuns = 0;
    rig.setup->SetOnDelete([&previousRuns] { ++previousRuns; });
    QPointer<TfrmIxonDevice> window = new TfrmIxonDevice(parts());
    bool ended = false;
    window->SetOnKanalListEnde([&ended] { ended = true; });
    window->show();
    TfrmIxonDevice* const raw = window.data();
    int removedFromWindowList = 0;
    foundation::app::ui::AllWindowList().Setchanged(
        [&](foundation::app::ui::TWindowList*, QWidget* w, const QString&, std::uint8_t kind) {
            removedFromWindowList += w == raw && kind == foundation::app::ui::window_change::kRemoved;
        });
    const auto stopListening = qScopeGuard([] { foundation::app::ui::AllWindowList().Setchanged({}); });
    // A deletion while the window is open runs the window's own (empty) handler.
    formula(1, "IX01M01*2;");
    {
        dialogs_test::BoxAnswerer answer("OK");
        pressDelete(*window, 2);
    }
    EXPECT_EQ(window->model()->rowCount(), 2);
    EXPECT_EQ(previousRuns, 0);

    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(ended);
    EXPECT_EQ(removedFromWindowList, 1);
    // The line list no longer reports to the window, and the set-up's deletions reach the handler
    // that was there before.
    formula(2, "IX01M02*2;")->kanalRecord()->setUnusable(1);
    rig.setup->DeleteAllUnusableChannels();
    EXPECT_EQ(previousRuns, 1);
    EXPECT_EQ(rig.formulaLine(2), nullptr);
}

TEST_F(ChannelTable, TheFormulaButtonFollowsTheUserRuleAndOpensTheFormulaEntry) {
    auto* window = new TfrmIxonDevice(parts());
    window->show();
    EXPECT_TRUE(window->formulaButton()->isEnabled());
    SwitchableAccounts::role = kPlainUser;
    ASSERT_TRUE(SwitchableAccounts::changed);
    SwitchableAccounts::changed();
    EXPECT_FALSE(window->formulaButton()->isEnabled());
    SwitchableAccounts::role = 0;
    SwitchableAccounts::changed();
    ASSERT_TRUE(window->formulaButton()->isEnabled());

    QString opened;
    dialogs_test::whenModal([&](QWidget* modal) {
        opened = modal->objectName();
        formula(1, "IX01M01*3;");  // as if the entry stored a formula
        modal->close();
    });
    window->formulaButton()->click();
    EXPECT_EQ(opened, "frmFormulaEntry");
    EXPECT_EQ(window->model()->rowCount(), 3);
    window->close();

    ui::ChannelTableParts without = parts();
    without.openFormulaEntry = nullptr;
    auto* bare = new TfrmIxonDevice(without);
    EXPECT_FALSE(bare->formulaButton()->isEnabled()) << "no formula entry in the program";
    bare->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace devconfig::uitest
