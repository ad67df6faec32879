/*
 * Checks one window in its two roles: as a frameless splash without a button, and as a modal about
 * window with an OK button. The first test fixes layout, fonts, colours and version texts on a
 * window that is never shown modally. The second opens it through ShowModal() and switches the
 * language while it is open, so the texts have to change in a living window.
 */
#include "foundation/app/ui/splash_form.h"

#include "foundation/app/build_info.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/text/catalogue_fixture.h"
#include "foundation/text/lang.h"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace foundation::app::ui {
namespace {

class Splash : public ProgramDirTest {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
};

TEST_F(Splash, ShowsTheProductTheBuildAndTheCatalogueLine) {
    TfrmBrannorSplash splash;
    EXPECT_EQ(splash.size(), QSize(532, 296));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(splash.productLabel()->text(), "Corvada 1.5");
    EXPECT_EQ(splash.productLabel()->pos(), QPoint(16, 8));
    EXPECT_EQ(splash.textLabel()->pos(), QPoint(16, 256));
    // Times New Roman is a font this system does not have: it resolves to its metric twin.
    EXPECT_EQ(QFontInfo(splash.productLabel()->font()).family(), "Liberation Serif");
    EXPECT_EQ(splash.productLabel()->font().pixelSize(), 40);
    EXPECT_TRUE(splash.productLabel()->font().bold());
    EXPECT_EQ(splash.productLabel()->palette().color(QPalette::WindowText), QColor(65, 92, 156));

    // Only the first three parts are compared with fixed numbers; the fourth is left open here and
    // checked in the label format with the made-up build 42.
    const FileVersion v = GetBuildInfo();
    EXPECT_EQ(QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.release), "1.5.1");
    EXPECT_EQ(splash.buildLabel()->text(), buildLabel(v));
    EXPECT_EQ(buildLabel(FileVersion{1, 5, 1, 42}), "(Build: 1.5.1.42)");

    // The build label follows the product label 5 pixels to its right, also for a wider product.
    const auto gap = [&splash] {
        const QRect product = splash.productLabel()->geometry();
        return splash.buildLabel()->x() - (product.x() + product.width());
    };
    EXPECT_EQ(gap(), 5);
    const int before = splash.buildLabel()->x();
    splash.setProductText("Corvada 1.5 Professional");
    EXPECT_EQ(gap(), 5);
    EXPECT_GT(splash.buildLabel()->x(), before);
    // The short name goes back in so that the screenshot below shows the regular splash.
    splash.setProductText("Corvada 1.5");

    EXPECT_EQ(splash.textLabel()->text(), text::widgetText(text::GetText(0, "Label2TLabelTfrmInfoDlg") + " " +
                                                            text::GetText(0, "Label3TLabelTfrmInfoDlg")));
    // Asks whether the button would show if the splash did; isVisible() would be false for any
    // child of a window not yet shown.
    EXPECT_FALSE(splash.okButton()->isVisibleTo(&splash));
    dialogs_test::saveScreenshot(&splash, "splash");
}

TEST_F(Splash, TheAboutWindowHasItsOkButtonAndFollowsALanguageSwitch) {
    ASSERT_TRUE(QFile::copy(catalogue_test::generatedDatabase(), folder() + "LSWITCH.DBF"));
    TfrmBrannorSplash about;
    EXPECT_TRUE(about.textLabel()->text().contains("Messwerterfassung"));
    // Registered before ShowModal(), which blocks until the window closes; the checks inside
    // therefore run while it is open.
    dialogs_test::whenModal([&about](QWidget* dialog) {
        EXPECT_EQ(dialog, &about);
        EXPECT_TRUE(about.okButton()->isVisible());
        EXPECT_EQ(about.okButton()->geometry(), QRect(451, 23, 65, 22));
        dialogs_test::saveScreenshot(&about, "about");
        // The language changes while the window is open.
        text::LangClass().Switcher()->SetCurrentLanguage(text::lEnglish);
        EXPECT_TRUE(about.textLabel()->text().contains("data acquisition"));
        dialogs_test::saveScreenshot(&about, "about_english");
        // Escape ends the dialog as rejected, which lets ShowModal() return and gives the result
        // expected below.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(about.ShowModal(), QDialog::Rejected);
    // The language was changed through LangClass() and not through the window, so it is set back
    // for tests that follow in this process.
    text::LangClass().Switcher()->SetCurrentLanguage(text::lGerman);
}

}  // namespace
}  // namespace foundation::app::ui
