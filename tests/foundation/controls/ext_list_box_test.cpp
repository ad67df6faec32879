/*
 * Tests a list box whose tab stops come from a comma separated text and whose rows come from
 * semicolon separated test strings. The parser is checked alone first; then the texts go through a
 * real box, where a wrong one opens a modal message that would block the test. The fixture
 * therefore sets them through a helper that starts a timer beforehand, and the timer records and
 * closes the message from within its event loop. The last test logs both callbacks into one list
 * to fix their order.
 */
#include "foundation/controls/ext_list_box.h"

#include "foundation/dialogs/dialog_test_support.h"

#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace foundation::controls {
namespace {

class ExtListBox : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }

    struct Box {
        QString caption;
        QString text;
        QMessageBox::StandardButtons buttons;
    };

    // Sets the tab values; records and closes the error box when one comes.
    void setTabValues(TExtListBox& box, const QString& text) {
        boxes_.clear();
        auto watching = std::make_shared<bool>(true);
        // The function holds a shared pointer to itself so that it outlives this call between
        // timer ticks; assigning nullptr ends that self-ownership.
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [this, watching, poll] {
            if (!*watching) {
                *poll = nullptr;  // the box never came: stop, so no later window is closed
                return;
            }
            // The visibility test keeps a message that was already closed from being recorded
            // twice, as polling goes on until the setter returns.
            if (auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                message && message->isVisible()) {
                boxes_.push_back({message->windowTitle(), message->text(), message->standardButtons()});
                message->close();
            }
            QTimer::singleShot(1, [poll] {
                if (*poll) {
                    (*poll)();
                }
            });
        };
        // This must be queued before the setter runs: the setter does not return while its message
        // is open, so nothing after it could close the message. Without a message the timer fires
        // in some later event loop, finds watching false and stops.
        QTimer::singleShot(0, [poll] { (*poll)(); });
        box.SetTabvalues(text);
        *watching = false;
    }

    std::vector<Box> boxes_;
};

TEST(TabValues, AreCommaSeparatedWholeNumbersOrNothing) {
    // An empty text is valid and means no values, but an empty part between or after commas is an
    // error. 2147483647 is the largest 32-bit value, so one more is refused instead of wrapping.
    struct Case {
        QString text;
        bool ok;
        std::vector<std::int32_t> values;
    } cases[] = {
        {"1,34,40,60", true, {1, 34, 40, 60}},
        {"17,34,72", true, {17, 34, 72}},
        {"", true, {}},
        {"-5,2147483647", true, {-5, 2147483647}},
        {"1;34", false, {}},
        {"1,,2", false, {}},
        {"1,", false, {}},
        {"x", false, {}},
        {"2147483648", false, {}},
    };
    for (const Case& c : cases) {
        // The 99 shows that old contents are dropped, on failure too.
        std::vector<std::int32_t> values{99};
        EXPECT_EQ(TExtListBox::parseTabValues(c.text, values), c.ok) << c.text.toStdString();
        EXPECT_EQ(values, c.values) << c.text.toStdString();
    }
    // At most 50 values are taken.
    QStringList many;
    for (int i = 1; i <= 60; ++i) {
        many << QString::number(i);
    }
    std::vector<std::int32_t> values;
    EXPECT_TRUE(TExtListBox::parseTabValues(many.join(','), values));
    ASSERT_EQ(values.size(), 50u);
    EXPECT_EQ(values.back(), 50);
}

TEST_F(ExtListBox, FourTabValuesGiveFourTabStopsAndAWrongOneTheErrorBoxAndTheDefaultStops) {
    TExtListBox box;
    setTabValues(box, "1,34,40,60");
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(box.tabStops(), (std::vector<std::int32_t>{1, 34, 40, 60}));
    EXPECT_EQ(box.Tabvalues(), "1,34,40,60");

    // A refused text is still kept as the property value; only the stops fall back to the default.
    setTabValues(box, "1;34");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].caption, "Achtung");
    EXPECT_EQ(boxes_[0].text, "Fehler in TabValues\nEingabebeispiel: 1,34,40,60");
    EXPECT_EQ(boxes_[0].buttons, QMessageBox::Ok);
    EXPECT_TRUE(box.tabStops().empty()) << "the default stops";
    EXPECT_EQ(box.Tabvalues(), "1;34");

    // A long text is cut to 64 characters before it is read: here in the middle of a number.
    const QString longText = QString("10,").repeated(21) + "123";  // 66 characters
    setTabValues(box, longText);
    EXPECT_TRUE(boxes_.empty());
    // The first 63 characters are 21 times "10,", so the cut leaves one digit of "123": 21 tens
    // and a final 1 make 22 stops.
    EXPECT_EQ(box.Tabvalues().size(), 64);
    ASSERT_EQ(box.tabStops().size(), 22u);
    EXPECT_EQ(box.tabStops().back(), 1);
}

TEST_F(ExtListBox, TabStopsAreQuartersOfTheAverageCharacterWidth) {
    TExtListBox box;
    const std::vector<int> defaults = box.tabPixels(3);
    ASSERT_EQ(defaults.size(), 3u);
    // The other distances are expressed through this one, so the test does not depend on the pixel
    // width of the font in use.
    const int eight = defaults[0];  // 32 units: about eight characters
    EXPECT_GT(eight, 20);
    EXPECT_EQ(defaults[1], 2 * eight);

    setTabValues(box, "16");  // one value repeats
    EXPECT_EQ(box.tabPixels(3), (std::vector<int>{eight / 2, eight, eight / 2 * 3}));
    setTabValues(box, "16,64");  // beyond the last of several the default distance follows
    // 16 units are half the default distance and 64 are twice it; the third stop is the next
    // multiple of 32 after 64, which is 96 or three times the default.
    EXPECT_EQ(box.tabPixels(3), (std::vector<int>{eight / 2, 2 * eight, 3 * eight}));
}

TEST_F(ExtListBox, TestStringsAddRowsWithTabsAndAnEmptyOneClearsThem) {
    TExtListBox box;
    box.SetTabString("Kanal 1;12,5;°C");
    box.SetTabString("Kanal 2;-3,0;°C");
    ASSERT_EQ(box.count(), 2);
    // Only semicolons become tabs, so the decimal comma stays in the cell.
    EXPECT_EQ(box.item(1)->text(), "Kanal 2\t-3,0\t°C");
    EXPECT_EQ(box.TestString(), "Kanal 2;-3,0;°C");
    // Rows are cut at 64 characters, as tab texts are.
    box.SetTabString(QString(70, 'x'));
    EXPECT_EQ(box.item(2)->text().size(), 64);

    setTabValues(box, "17,34,72");
    box.resize(260, 90);
    box.show();
    dialogs_test::saveScreenshot(&box, "ext_list_box");
    box.SetTabString("");
    EXPECT_EQ(box.count(), 0);
}

TEST_F(ExtListBox, EveryIndexWriteAndEveryClickEndsWithChange) {
    TExtListBox box;
    for (const char* row : {"a", "b", "c"}) {
        box.addItem(row);
    }
    box.resize(120, 80);
    box.show();
    std::vector<QString> events;
    box.OnChange = [&](TExtListBox& sender) {
        events.push_back("change " + QString::number(sender.ItemIndex()));
    };
    box.OnClick = [&](TExtListBox&) { events.push_back("click"); };

    // Writing the index it already has still reports a change.
    box.SetItemIndex(1);
    box.SetItemIndex(1);
    EXPECT_EQ(events, (std::vector<QString>{"change 1", "change 1"}));

    events.clear();
    const QRect row = box.visualItemRect(box.item(2));
    // The row rectangle is in viewport coordinates, so the click goes to the viewport and not to
    // the box. The change handler reads index 2, which shows that the index is already set when it
    // runs.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(events, (std::vector<QString>{"click", "change 2"}));
}

}  // namespace
}  // namespace foundation::controls
