/*
 * Stores keys in the temporary program folder's INI file, lets ReadFormPosition place a widget
 * from them, and compares position, size and window state with the primary screen's free area. The
 * two tests before the fixture ones need no widget: they check the number stored for a window
 * state, and the rule that brings a corner back onto a screen. The last test goes the other way,
 * through WriteFormPosition and back into a second widget. No window is ever shown, so the checks
 * rest on what the widget itself reports.
 */
#include "foundation/settings/ui/form_position.h"

#include "foundation/settings/ini.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/settings/program_folder.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

using namespace foundation::settings;

namespace {

class FormPosition : public ProgramDirTest {
protected:
    static void SetUpTestSuite() {
        // A QWidget can't be constructed without a QApplication, and form_ is a member, so the
        // application has to exist before the first fixture object does; SetUp would be too late.
        // QApplication keeps references to argc and argv, hence the static storage.
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "form_position_test";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }
    void SetUp() override {
        ProgramDirTest::SetUp();
        screen_ = QGuiApplication::primaryScreen()->availableGeometry();
        form_.resize(300, 200);
    }
    void store(const QByteArray& keys) { writeFile(returnIniFile(), "[frmTest]\n" + keys); }
    bool centred() const { return form_.frameGeometry().center() == screen_.center(); }

    QRect screen_;
    QWidget form_;
};

}  // namespace

// Reading takes 0 and 1 literally and the other numbers tried, even -1, as maximised. Writing gets
// a set of flags: minimised wins over maximised, full screen counts as maximised, and the active
// flag alone is no state.
TEST(WindowState, StoredNumbers) {
    const std::pair<int, Qt::WindowState> reads[] = {
        {0, Qt::WindowNoState},   {1, Qt::WindowMinimized},  {2, Qt::WindowMaximized},
        {3, Qt::WindowMaximized}, {-1, Qt::WindowMaximized},
    };
    for (const auto& [stored, state] : reads) {
        EXPECT_EQ(intToWindowState(stored), state) << stored;
    }
    EXPECT_EQ(WindowStateToInt(Qt::WindowNoState), 0);
    EXPECT_EQ(WindowStateToInt(Qt::WindowActive), 0);
    EXPECT_EQ(WindowStateToInt(Qt::WindowMinimized | Qt::WindowMaximized), 1);
    EXPECT_EQ(WindowStateToInt(Qt::WindowMaximized), 2);
    EXPECT_EQ(WindowStateToInt(Qt::WindowFullScreen), 2);
}

// A coordinate outside the range of all areas together is replaced by their left edge plus 60 or
// top edge plus 80, and the other one stays: with areas from -1920 to 1279, x 3000 becomes -1920 +
// 60 = -1860. A corner in the gap is within both ranges yet on no screen, so both coordinates are
// replaced.
TEST(WindowPlacement, CornerIsMovedOntoAScreen) {
    // Two screens side by side; the right one is larger, so there is a gap below the left one.
    const QRect left(0, 0, 1280, 1024);
    const QRect right(1280, 0, 1920, 1200);
    struct Case {
        int x, y;
        QList<QRect> areas;
        QPoint expected;
    };
    const Case cases[] = {
        {100, 50, {left}, {100, 50}},
        {3000, 50, {left}, {60, 50}},               // Left beyond the screen
        {100, 3000, {left}, {100, 80}},             // Top beyond the screen
        {-500, -20, {left}, {60, 80}},              // negative: a monitor left of this one is gone
        {2500, 1100, {left, right}, {2500, 1100}},  // on the second screen
        {100, 1100, {left, right}, {60, 80}},       // in the gap below the smaller screen
        {3000, 50, {QRect(-1920, 0, 1920, 1080), left}, {-1860, 50}},
        {100, 50, {}, {100, 50}},  // no screen information: the primary area counts
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitOntoScreens(c.x, c.y, c.areas, left), c.expected) << c.x << "," << c.y;
    }
}

// One missing key of the four makes the position incomplete. The last argument then decides: true
// maximises, false centres. The second read also shows that the section is found whatever its
// case.
TEST_F(FormPosition, WithoutACompletePositionTheWindowIsMaximisedOrCentred) {
    store("Left=10\nTop=20\nHeight=300\n");  // no Width
    ReadFormPosition(&form_, "frmTest", false, true);
    EXPECT_EQ(form_.windowState(), Qt::WindowMaximized);

    QWidget other;
    other.resize(300, 200);
    ReadFormPosition(&other, "FRMTEST", false, false);
    EXPECT_EQ(other.windowState(), Qt::WindowNoState);
    EXPECT_EQ(other.frameGeometry().center(), screen_.center());
}

TEST_F(FormPosition, StoredPositionIsUsedOnTheScreen) {
    struct Case {
        const char* keys;
        bool keepSize;
        QRect expected;
    };
    const int x = screen_.left(), y = screen_.top();
    const Case cases[] = {
        {"Left=40\nTop=30\nWidth=350\nHeight=250\n", false, QRect(x + 40, y + 30, 350, 250)},
        {"Left=40\nTop=30\nWidth=350\nHeight=250\n", true, QRect(x + 40, y + 30, 300, 200)},
        {"Left=3000\nTop=30\nWidth=350\nHeight=250\n", false, QRect(x + 60, y + 30, 350, 250)},
        {"Left=40\nTop=3000\nWidth=350\nHeight=250\nwState=0\n", false, QRect(x + 40, y + 80, 350, 250)},
        {"Left=-400\nTop=-30\nWidth=350\nHeight=250\n", false, QRect(x + 60, y + 80, 350, 250)},
    };
    for (const Case& c : cases) {
        // A new widget for each case, so that no size or state is left over from the one before.
        QWidget form;
        form.resize(300, 200);
        store(c.keys);
        ReadFormPosition(&form, "frmTest", c.keepSize, true);
        EXPECT_EQ(QRect(form.pos(), form.size()), c.expected) << c.keys;
        EXPECT_EQ(form.windowState(), Qt::WindowNoState) << c.keys;
    }
}

// With a stored state other than normal, the stored corner and size are passed over: the form
// keeps its own 300 by 200 and is centred.
TEST_F(FormPosition, StoredStateIsAppliedToTheCentredWindow) {
    const std::pair<const char*, Qt::WindowState> cases[] = {{"wState=2", Qt::WindowMaximized},
                                                             {"wState=1", Qt::WindowMinimized},
                                                             {"wState=9", Qt::WindowMaximized}};
    for (const auto& [state, expected] : cases) {
        QWidget form;
        form.resize(300, 200);
        store(QByteArray("Left=5\nTop=5\nWidth=400\nHeight=300\n") + state + "\n");
        ReadFormPosition(&form, "frmTest", false, false);
        EXPECT_EQ(form.windowState(), expected) << state;
        EXPECT_EQ(form.size(), QSize(300, 200)) << state;
        EXPECT_EQ(form.frameGeometry().center(), screen_.center()) << state;
    }
}

TEST_F(FormPosition, WrittenPositionReadsBack) {
    writeFile(returnIniFile(), "; kept\n[other]\nk=1\n");
    form_.move(screen_.topLeft() + QPoint(33, 44));
    form_.resize(320, 240);
    WriteFormPosition(&form_, "frmTest");
    // The default of -1 differs from the expected values, so a key that was not written fails
    // here.
    EXPECT_EQ(ReadIniInteger("FRMTEST", "Left", -1), screen_.left() + 33);
    EXPECT_EQ(ReadIniInteger("FRMTEST", "Top", -1), screen_.top() + 44);
    EXPECT_EQ(ReadIniInteger("FRMTEST", "Width", -1), 320);
    EXPECT_EQ(ReadIniInteger("FRMTEST", "Height", -1), 240);
    EXPECT_EQ(ReadIniInteger("FRMTEST", "wState", -1), 0);
    EXPECT_TRUE(readFile(returnIniFile()).startsWith("; kept\n[other]\nk=1\n"));

    QWidget again;
    ReadFormPosition(&again, "frmTest", false, true);
    EXPECT_EQ(QRect(again.pos(), again.size()), QRect(form_.pos(), form_.size()));

    form_.setWindowState(Qt::WindowMaximized);
    WriteFormPosition(&form_, "frmTest");
    EXPECT_EQ(ReadIniInteger("FRMTEST", "wState", -1), 2);
}
