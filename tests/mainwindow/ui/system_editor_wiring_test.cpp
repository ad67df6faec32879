// The system tables' editor as the program opens it from the list of tables.

#include "mainwindow/ui/system_editor_wiring.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/program_dir_fixture.h"
#include "logger/images/image_factory.h"
#include "logger/setup/darudezo.h"
#include "logger/tables/ixon_entry.h"
#include "logger/tables/systemtabelle.h"
#include "logger/tables/ui/system_list.h"
#include "mainwindow/program/program_objects.h"
#include "reports/print/ui/my_vpe.h"
#include "reports/print/ui/preview_form.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace mainwindow::ui {
namespace {

using SystemEditorWiring = ProgramDirTest;

// The program's system tables with a table "Halle" holding one device with a stored image; the
// image as stored.
std::unique_ptr<logger::images::TIxon200> tableWithDevice(std::int32_t canId, std::uint8_t typeCode) {
    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    const std::int32_t handle = tables.GetHandle(tables.Add(QStringLiteral("Halle")));
    auto image = logger::images::createImageForTypeCode(typeCode);
    image->Setkennung(static_cast<std::uint16_t>(canId));
    image->SetIxonTyp(typeCode);
    tables.addCanID(handle, canId, typeCode);
    tables.SetEEPromData(canId, *image);
    return image;
}

// "Speichern" in the editor the list opened writes each device's configuration into its own file.
TEST_F(SystemEditorWiring, SavingInTheEditorWritesEveryDeviceConfiguration) {
    dialogs_test::ensureApplication();
    ProgramObjects objects{QStringList{}};
    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    const auto image = tableWithDevice(7, 1);
    const std::span<std::uint8_t> bytes = image->getEEPromData();

    logger::tables::ui::TfrmAllSystem list(tables, logger::setup::MeasurementSetup());
    attachSystemEditor(list);
    bool saveEnabled = false;
    // The list of saved files comes up as a preview; it is closed once it shows.
    int previewPages = 0;
    QTimer closePreview;
    closePreview.setInterval(5);
    QObject::connect(&closePreview, &QTimer::timeout, [&] {
        reports::print::tMyVPE* document = reports::print::MyVPE();
        if (document == nullptr || !document->PreviewForm()->isVisible())
            return;
        closePreview.stop();
        previewPages = document->GetPageCount();
        document->PreviewForm()->close();
    });
    closePreview.start();
    dialogs_test::whenModal([&saveEnabled](QWidget* editor) {
        auto* save = editor->findChild<QPushButton*>(QStringLiteral("Button2"));
        saveEnabled = save && save->isEnabled();
        if (saveEnabled)
            save->click();
        editor->close();
    });
    list.CallSysEdit(0);
    ASSERT_TRUE(saveEnabled);
    EXPECT_EQ(previewPages, 1) << "the list of saved files";

    QStringList written;
    QDirIterator files(folder(), {QStringLiteral("*.ixc")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        written << files.next();
    ASSERT_EQ(written.size(), 1) << written.join(' ').toStdString();
    EXPECT_TRUE(QFileInfo(written[0]).fileName().startsWith(QStringLiteral("7_")));
    QFile file(written[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_EQ(content, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    tables.Neu();
}

// "Bearbeiten" on a device opens its configuration dialog on the device's network.
TEST_F(SystemEditorWiring, EditingADeviceOpensItsConfigurationAndTheConnectionButtonItsSettings) {
    dialogs_test::ensureApplication();
    ProgramObjects objects{QStringList{}};
    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    tableWithDevice(9, 10);

    logger::tables::ui::TfrmAllSystem list(tables, logger::setup::MeasurementSetup());
    attachSystemEditor(list);
    QString opened;
    QString canId;
    QString serialSettings;
    dialogs_test::whenModal([&](QWidget* editor) {
        auto* devices = editor->findChild<QListWidget*>(QStringLiteral("lbIxonList"));
        auto* edit = editor->findChild<QPushButton*>(QStringLiteral("btnEdit"));
        if (devices && edit && devices->count() > 0) {
            devices->setCurrentRow(0);
            dialogs_test::whenModal([&](QWidget* configuration) {
                opened = configuration->objectName();
                if (auto* field = configuration->findChild<QLineEdit*>(QStringLiteral("edCanID")))
                    canId = field->text();
                configuration->close();
            });
            if (edit->isEnabled())
                edit->click();
        }
        // Its connection button opens the connection settings.
        if (auto* com = editor->findChild<QPushButton*>(QStringLiteral("btnCom")); com && com->isEnabled()) {
            dialogs_test::whenModal([&](QWidget* settings) {
                serialSettings = settings->objectName();
                settings->close();
            });
            com->click();
        }
        editor->close();
    });
    list.CallSysEdit(0);
    EXPECT_EQ(opened, QStringLiteral("frmIxonConfig"));
    EXPECT_EQ(canId, QStringLiteral("9"));
    EXPECT_EQ(serialSettings, QStringLiteral("frmSeriell"));
    tables.Neu();
}

// "Ixon-Protokoll" needs a device image: a table of only a central actuator has nothing to document.
TEST_F(SystemEditorWiring, TheDocumentationButtonWantsADeviceImage) {
    dialogs_test::ensureApplication();
    ProgramObjects objects{QStringList{}};
    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    const std::int32_t handle = tables.GetHandle(tables.Add(QStringLiteral("Zentrale")));
    tables.addCanID(handle, 40, logger::tables::kCentralActuatorType);
    tableWithDevice(12, 1);

    logger::tables::ui::TfrmAllSystem list(tables, logger::setup::MeasurementSetup());
    attachSystemEditor(list);
    std::vector<bool> enabled;
    for (int table = 0; table < 2; ++table) {
        dialogs_test::whenModal([&](QWidget* editor) {
            if (auto* report = editor->findChild<QPushButton*>(QStringLiteral("Button1")))
                enabled.push_back(report->isEnabled());
            editor->close();
        });
        list.CallSysEdit(table);
    }
    // The tables in name order: "Halle" with the logger, then "Zentrale".
    EXPECT_EQ(enabled, (std::vector<bool>{true, false}));
    tables.Neu();
}

// "Ixon-Protokoll" in the modal editor: the documentation's preview belongs to the editor, so the
// user's clicks reach it (not the window beneath); it opens at its first page and its page counter
// follows the page buttons.
TEST_F(SystemEditorWiring, TheDocumentationPreviewOfTheModalEditorTakesTheUsersClicks) {
    dialogs_test::ensureApplication();
    ProgramObjects objects{QStringList{}};
    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    tableWithDevice(12, 1);
    tableWithDevice(13, 1);

    logger::tables::ui::TfrmAllSystem list(tables, logger::setup::MeasurementSetup());
    attachSystemEditor(list);
    struct Seen {
        bool shown = false;
        int pages = 0;
        int firstPage = 0;
        std::vector<int> counter;
    } seen;
    QTimer user;
    user.setInterval(5);
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == QLatin1String("frmIxonReport") && modal->isActiveWindow()) {
            QMetaObject::invokeMethod(modal, "accept");
            return;
        }
        reports::print::tMyVPE* document = reports::print::MyVPE();
        if (document == nullptr || !document->PreviewForm()->isVisible())
            return;
        user.stop();
        reports::print::TfrmPreviewForm& preview = *document->PreviewForm();
        seen.shown = true;
        seen.pages = preview.pageCount();
        seen.firstPage = preview.currentPage();
        auto* counter = preview.findChild<QSpinBox*>(QStringLiteral("PageEdit"));
        for (const char* button : {"actNext", "actNext", "actLast", "actPrevious", "actFirst"}) {
            QWidget* arrow =
                preview.toolBar()->widgetForAction(preview.findChild<QAction*>(QString::fromLatin1(button)));
            // As the window system delivers a click: a window blocked by a modal one never gets it.
            QTest::mouseClick(preview.windowHandle(), Qt::LeftButton, {},
                              arrow->mapTo(&preview, arrow->rect().center()));
            seen.counter.push_back(counter->value());
        }
        EXPECT_EQ(counter->value(), preview.currentPage());
        preview.close();
    });
    dialogs_test::whenModal([&](QWidget* editor) {
        user.start();
        editor->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        editor->close();
    });
    list.CallSysEdit(0);
    ASSERT_TRUE(seen.shown);
    ASSERT_GE(seen.pages, 4);
    EXPECT_EQ(seen.firstPage, 1);
    EXPECT_EQ(seen.counter, (std::vector<int>{2, 3, seen.pages, seen.pages - 1, 1}));
    tables.Neu();
}

}  // namespace
}  // namespace mainwindow::ui
