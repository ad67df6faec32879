/*
 * Asks for help by context number and by index, with the page opener replaced so that the tests
 * collect the local file paths a request leads to. Pages exist only where a test writes them into
 * the help folder. A missing contents page ends in a modal message instead.
 */
#include "mainwindow/ui/help_viewer.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/program_dir_fixture.h"
#include "mainwindow/program/help_map.h"

#include <QDialog>
#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

namespace mainwindow::ui {
namespace {

class HelpViewer : public ProgramDirTest {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
    void SetUp() override {
        ProgramDirTest::SetUp();
        setPageOpener([this](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        });
    }
    void TearDown() override {
        // The opener set in SetUp captures this fixture, so it is cleared before the fixture is
        // gone.
        setPageOpener({});
        ProgramDirTest::TearDown();
    }
    QStringList opened;
};

TEST_F(HelpViewer, APresentPageOpensAMissingOneGivesTheMessage) {
    const QString help = helpFolder();
    QDir().mkpath(help);
    writeFile(help + "195.html", "<html>Layouts</html>");

    // The context number is not the page's file name: 2010 leads to 195.html.
    showHelpContext(2010, help);
    EXPECT_EQ(opened, QStringList({help + "195.html"}));

    showHelpContext(0, help);  // context 0 shows nothing
    EXPECT_EQ(opened.size(), 1);

    QString message;
    // Set up before the call, because the modal box holds showHelpIndex until this handler accepts
    // it.
    dialogs_test::whenModal([&message](QWidget* box) {
        for (QLabel* l : box->findChildren<QLabel*>())
            message += l->text();
        dialogs_test::saveScreenshot(box, "help_not_installed");
        static_cast<QDialog*>(box)->accept();
    });
    showHelpIndex(help);  // no contents page
    EXPECT_TRUE(message.contains("Es ist keine Hilfe installiert.")) << message.toStdString();
    EXPECT_EQ(opened.size(), 1);
}

}  // namespace
}  // namespace mainwindow::ui
