#pragma once
// The program as its entry wires it, in a fresh program folder: the program's objects, the program's
// services and the documents; openWindow() adds the main window (offscreen) and attaches the
// measurement, as the entry does. Every step calls the entry's own wiring functions.

#include "foundation/app/instance_marker.h"
#include "document_left.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/dialogs/logwin.h"
#include "foundation/settings/program_dir_fixture.h"
#include "logger/connect/connection_manager.h"
#include "logger/protocol/transfer.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/program_flags.h"
#include "mainwindow/program/program_objects.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/measuring_wiring.h"
#include "mainwindow/ui/program_wiring.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace mainwindow::ui {

class WiredProgramTest : public ProgramDirTest {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
    void SetUp() override {
        ProgramDirTest::SetUp();
        withoutUserAccounts();
        beforeTheProgram();
        // This process is the only instance: its marker lies in a folder of its own.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder()));
        foundation::app::detail::resetInstanceMarkerForTesting();  // an earlier test's start took one
        mainServices() = MainServices{};
        // The connections are made afresh, with the services the wiring gives them.
        freeConnections();
        objects = std::make_unique<ProgramObjects>(QStringList{});
        ASSERT_TRUE(objects->eventStoreConnected());
        logger::connect::ConnectionServices connections;
        wireProgramServices(connections);
        logger::connect::InstallConnectionServices(std::move(connections));
        wireDocuments();
    }
    void TearDown() override {
        unwireMeasuring();
        window.reset();
        closeTheDocumentLeft();
        unwireProgramServices();
        objects.reset();
        freeConnections();
        logger::connect::InstallConnectionServices({});
        setClosing(false);
        // What the program keeps until it ends goes with the test: the log window (with it, its hold
        // on the language database of this program folder) and the instance marker.
        delete foundation::dialogs::openLogwin();
        qunsetenv("XDG_RUNTIME_DIR");
        foundation::app::detail::resetInstanceMarkerForTesting();
        ProgramDirTest::TearDown();
    }
    // The installation's settings a derived fixture writes before the program reads them.
    virtual void beforeTheProgram() {}
    // The program's connections go; the protocol engine takes the next ones on its next use.
    static void freeConnections() {
        logger::connect::FreeConnectionManager();
        logger::protocol::Trans().useConnectionManager(nullptr);
    }
    // The main window, 1024 x 700, shown, with the measurement attached.
    void openWindow() {
        window = std::make_unique<TfrmMain>(QStringList{});
        attachMeasuring(*window);
        window->resize(1024, 700);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::processEvents();
    }

    std::unique_ptr<ProgramObjects> objects;
    std::unique_ptr<TfrmMain> window;
};

}  // namespace mainwindow::ui
