// The configuration dialog's file buttons over the simulated network: saving the working image,
// loading a file behind the service password and programming it, which may give the device another
// CAN id.
#include "config_ui_support.h"
#include "devconfig/config_files.h"
#include "devconfig/ui/ixon_config.h"
#include "devconfig/ui/programming_openers.h"
#include "events/users/password_hash.h"
#include "logger/images/image_factory.h"
#include "logger/support/recording_line_list.h"
#include "logger/tables/ixon_array.h"
#include "logger/tables/systemtabelle.h"
#include "platform/qt_test_app.h"
#include "programming_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTimer>

#include <gtest/gtest.h>

namespace devconfig::uitest {
namespace {

using logger::images::TIxon200;

// A line list that remembers whose lines were deleted.
class DeletionRecorder : public logger::testing::RecordingLineList {
public:
    // The throw comes before the entry is recorded, so a failed deletion leaves nothing in
    // deleted. A test can thus tell an attempt that failed from one that went through.
    void DeleteAllLinesWithCanId(std::int32_t canId) override {
        if (failDeletion)
            throw std::runtime_error("lines failed");
        deleted.push_back(canId);
    }
    std::vector<std::int32_t> deleted;
    bool failDeletion = false;
};

// Replaces the file dialog and the password box by callbacks that read saveTo, loadFrom and typed
// when they are called. A test may therefore change the answers while the dialog is already open,
// and the two counters show which boxes were reached.
class ConfigFilesDialog : public ProgrammingTest {
protected:
    void SetUp() override {
        ProgrammingTest::SetUp();
        startSimulator();
        // engine and mediator are dereferenced when this callable runs, so both must be set by
        // then. The callable keeps this, which ties the openers to the lifetime of the fixture.
        ui::fillProgrammingOpeners(openers, [this] {
            return ui::ProgrammingEnvironment{net.tables,
                                              nullptr,
                                              &lines,
                                              *engine,
                                              window,
                                              *mediator,
                                              [this](bool save, const QString&) {
                                                  // A path that a test has not set is a null QString,
                                                  // which equals what chooseConfigurationFile returns
                                                  // for a rejected dialog.
                                                  ++fileDialogs;
                                                  return save ? saveTo : loadFrom;
                                              },
                                              [this]() -> std::optional<QString> {
                                                  // An empty optional stands for a cancelled box, an
                                                  // empty string for a box confirmed without text.
                                                  // Both cases are tried below.
                                                  ++passwordBoxes;
                                                  return typed;
                                              }};
        });
    }
    // CAN id and network are set before the dialog appears, because a dialog lacking either of
    // them closes with Rejected when it is executed. The caller owns the result; as a local of the
    // test body it is destroyed before the fixture members openers and lines that it was given.
    std::unique_ptr<ui::TfrmIxonConfig> open(std::int32_t canId) {
        auto dialog = std::make_unique<ui::TfrmIxonConfig>(
            ui::ConfigContext{net.tables, t.sensors(), t.units(), nullptr, openers, &lines});
        dialog->setCanId(canId);
        dialog->setNetwork(net.network().get());
        dialog->setTableHandle(net.handle);
        dialog->SetConnectionHandle(connection);
        dialog->show();
        return dialog;
    }
    // A configuration file of the image, as the dialog of another device saved it.
    QString fileOf(const TIxon200& image, const char* name) {
        const QString path = folder() + QString::fromLatin1(name);
        // An empty text means that the file was written. The check is an EXPECT because the ASSERT
        // macros return without a value and cannot stand in a function that returns one.
        EXPECT_EQ(writeConfigurationFile(image, path), QString());
        return path;
    }

    DeviceConfigOpeners openers;
    DeletionRecorder lines;
    QString saveTo;
    QString loadFrom;
    // This default lets loadClick go on to the file, so only the password test has to change it.
    std::optional<QString> typed = QStringLiteral("Tamrok");
    int fileDialogs = 0;
    int passwordBoxes = 0;
};

// Answering NO declines the question but not the saving: the file is still written, and it holds
// the edit although nothing went to the device.
TEST_F(ConfigFilesDialog, SavingRightAfterAnEditAsksFirstAndNoStillSavesTheEditedImage) {
    auto dialog = open(kLogger2);
    typeInto(dialog->findChild<QLineEdit*>(QStringLiteral("edPinCode")), QStringLiteral("4711"));
    saveTo = folder() + QStringLiteral("kuehlhaus.IXC");
    BoxAnswerer boxes("NO");
    dialog->saveClick();
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_TRUE(announced().empty());
    EXPECT_EQ(readFile(saveTo), bytesOf(dialog->working().image()));
    // Without this comparison the check above would also pass if the PIN had never reached the
    // working image. The table still holds the image from before the edit.
    EXPECT_NE(readFile(saveTo), bytesOf(*stored(kLogger2)));
}

// The password is asked before the file, so a rejected answer must leave fileDialogs at 0. No
// message box appears either, which is why the answerer counts none.
TEST_F(ConfigFilesDialog, AWrongOrCancelledPasswordDoesNothingAtAll) {
    auto dialog = open(kLogger2);
    loadFrom = fileOf(*stored(kLogger2), "same.IXC");
    BoxAnswerer boxes("OK");
    // The four answers are another letter case, a trailing blank, an empty text and a cancelled
    // box. The comparison is therefore exact, with neither case folding nor trimming.
    for (const std::optional<QString>& answer :
         {std::optional<QString>(QStringLiteral("tamrok")), std::optional<QString>(QStringLiteral("Tamrok ")),
          std::optional<QString>(QString()), std::optional<QString>()}) {
        typed = answer;
        dialog->loadClick();
    }
    EXPECT_EQ(passwordBoxes, 4);
    EXPECT_EQ(fileDialogs, 0);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(announced().empty());
}

// The refusal is the only box: the kind is checked before the display question can come up, and
// nothing is programmed.
TEST_F(ConfigFilesDialog, AFileOfAnotherKindIsRefusedWithItsText) {
    auto dialog = open(kLogger2);
    loadFrom = fileOf(*stored(kLogger8), "acht.IXC");
    BoxAnswerer boxes("OK");
    dialog->loadClick();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("anderen Geräteart")))
        << boxes.lastText().toStdString();
    EXPECT_TRUE(announced().empty());
}

// Loads the same file twice, first against a device that refuses and then against one that
// accepts. The move from the old CAN id to 2 touches lines, table, device list and display, and
// none of it may happen before the device has taken the image.
TEST_F(ConfigFilesDialog, AFileWithAnotherCanIdMovesTheDeviceOnlyOnceItWasProgrammed) {
    auto image = stored(kLogger2);
    image->Setkennung(2);
    image->getKanal(2)->setKommastelle(3);
    loadFrom = fileOf(*image, "umzug.ixc");
    auto dialog = open(kLogger2);

    // The device refuses: the old CAN id keeps its lines and its entry.
    sim->setFaults(R"({"faults": [{"command": "%E", "action": "refuse"}]})");
    {
        BoxAnswerer boxes(QStringList{QStringLiteral("YES"), QStringLiteral("OK")});
        dialog->loadClick();
        EXPECT_EQ(boxes.count(), 2);  // the display question, then the refusal
    }
    EXPECT_TRUE(lines.deleted.empty());
    EXPECT_TRUE(net.tables.getEEPromData(kLogger2));
    EXPECT_FALSE(net.tables.getEEPromData(2));
    EXPECT_EQ(dialog->canId(), kLogger2);
    EXPECT_TRUE(dialog->isEnabled());

    // An empty fault list lets the command through again. The second attempt uses the same open
    // dialog, so it also shows that the refusal left it usable.
    sim->setFaults(R"({"faults": []})");
    {
        BoxAnswerer boxes("YES");
        dialog->loadClick();
        EXPECT_EQ(boxes.count(), 1);  // the display question
    }
    // Exactly one entry: the old id was deleted once, by the successful attempt, and the new id
    // not at all.
    EXPECT_EQ(lines.deleted, (std::vector<std::int32_t>{kLogger2}));
    EXPECT_FALSE(net.tables.getEEPromData(kLogger2));
    // This has to be an ASSERT since the next line dereferences the entry.
    ASSERT_TRUE(net.tables.getEEPromData(2));
    EXPECT_EQ(bytesOf(*net.tables.getEEPromData(2)), bytesOf(*image));
    EXPECT_FALSE(net.network()->blockAutoCanDisplaySettings());
    EXPECT_EQ(dialog->canId(), 2);
    const auto* list = dialog->findChild<QComboBox*>(QStringLiteral("cbIxonList"));
    // The list index is translated back to a CAN id through the network, so the check does not
    // depend on where the moved device stands in the list.
    EXPECT_EQ(net.network()->GetCanID(list->currentIndex()), 2);
    EXPECT_EQ(bytesOf(dialog->working().image()), bytesOf(*image));
    EXPECT_TRUE(dialog->isEnabled());
    // The display of the old CAN id lost its slot.
    EXPECT_EQ(stored(kDisplayOf2)->GetAktKanaele(), 0);
}

// The file carries the new id 292, so the lines of the old id must be deleted after the write, and
// that step throws. The exception has to reach the caller, yet the display block and the disabled
// state must be undone on the way out.
TEST_F(ConfigFilesDialog, AFailureAfterTheWriteStillLiftsTheDisplayBlockAndEnablesTheDialog) {
    auto image = stored(kLogger8);
    image->Setkennung(292);
    loadFrom = fileOf(*image, "acht.ixc");
    auto dialog = open(kLogger8);
    lines.failDeletion = true;
    // While the device is written the dialog takes no input.
    bool disabledWhileWriting = false;
    // loadClick returns only when the transfer is over, so the state in between can be seen only
    // from a timer that fires in the event loop running meanwhile.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("logger::connect::TfrmBrannorTrans") && w->isVisible())
                disabledWhileWriting = disabledWhileWriting || !dialog->isEnabled();
    });
    poll.start(5);
    BoxAnswerer boxes("YES");
    EXPECT_THROW(dialog->loadClick(), std::runtime_error);
    EXPECT_TRUE(disabledWhileWriting);
    EXPECT_FALSE(net.network()->blockAutoCanDisplaySettings());
    EXPECT_TRUE(dialog->isEnabled());
}

// The file asks for two channels, but the second points to CAN id 77, which the network lacks. NO
// stops before programming; YES drops that channel, so one of the two remains.
TEST_F(ConfigFilesDialog, ALoadedDisplayThatNoLongerFitsTheNetworkIsAdaptedOnlyWhenTheUserAgrees) {
    auto display = stored(kDisplayOf2);
    display->SetAktKanaele(2);
    display->SetCDCanKennung(2, 77);  // a device the network does not hold
    display->SetCDKanal(2, 1);
    loadFrom = fileOf(*display, "anzeige.IXC");
    auto dialog = open(kDisplayOf2);
    {
        BoxAnswerer boxes("NO");
        dialog->loadClick();
        EXPECT_EQ(boxes.count(), 1);
    }
    EXPECT_TRUE(announced().empty());
    {
        BoxAnswerer boxes("YES");
        dialog->loadClick();
        EXPECT_EQ(boxes.count(), 1);  // a display is programmed without the display question
    }
    EXPECT_EQ(announced(), (std::vector<std::int32_t>{kDisplayOf2}));
    EXPECT_EQ(stored(kDisplayOf2)->GetAktKanaele(), 1);
    // Device and table must both hold the adapted image, not the one from the file.
    EXPECT_EQ(deviceBytes(kDisplayOf2), bytesOf(*stored(kDisplayOf2)));
}

// Afterwards the working image, the table and the device hold the same bytes, and the working
// image no longer counts as changed.
TEST_F(ConfigFilesDialog, TheProgramButtonWritesTheEditedImageAndStoresIt) {
    auto dialog = open(kLogger2);
    typeInto(dialog->findChild<QLineEdit*>(QStringLiteral("edPinCode")), QStringLiteral("4711"));
    BoxAnswerer boxes("YES");
    dialog->programClick();
    EXPECT_EQ(boxes.count(), 0);  // the PIN is nothing a display shows
    EXPECT_EQ(announced(), (std::vector<std::int32_t>{kLogger2}));
    EXPECT_EQ(bytesOf(*stored(kLogger2)), bytesOf(dialog->working().image()));
    EXPECT_EQ(deviceBytes(kLogger2), bytesOf(dialog->working().image()));
    EXPECT_FALSE(dialog->working().configChanged());
    EXPECT_TRUE(dialog->isEnabled());
}

// The open dialog of configuration files lists them whatever the letter case of their extension.
TEST_F(ConfigFilesDialog, TheOpenDialogListsConfigurationFilesInAnyLetterCase) {
    QDir().mkpath(folder() + QStringLiteral("Ixon"));
    for (const char* name : {"Ixon/a.ixc", "Ixon/b.IXC", "Ixon/c.Ixc", "Ixon/d.txt"})
        writeFile(folder() + QString::fromLatin1(name), QByteArray(79, '\0'));
    QStringList listed;
    // The action is registered first because chooseConfigurationFile blocks until its dialog is
    // closed, and only this action closes it.
    dialogs_test::whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        const auto shown = [dialog] {
            QStringList names;
            const auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
            // Rows are counted below the root index of the view, since the model also holds
            // folders outside the one shown. A missing list or model yields no names instead of a
            // crash.
            for (int row = 0; list && list->model() && row < list->model()->rowCount(list->rootIndex());
                 ++row)
                names << list->model()->index(row, 0, list->rootIndex()).data().toString();
            return names;
        };
        // The file dialog fills its list in the background, so the names are awaited for up to ten
        // seconds before they are read.
        testsupport::pumpUntil([&] { return shown().size() >= 3; }, 10000);
        listed = shown();
        dialog->reject();
    });
    EXPECT_EQ(ui::chooseConfigurationFile(false, folder() + QStringLiteral("Ixon")), QString());
    // Sorting makes the comparison independent of the order in which the dialog lists the files.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"a.ixc", "b.IXC", "c.Ixc"}));
}

}  // namespace
}  // namespace devconfig::uitest
