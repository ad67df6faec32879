#pragma once
// The program's objects in a fresh program folder with the event store connected, and the main window
// opened offscreen when a test asks for it. Derived fixtures add their wiring around these steps.

#include "document_left.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/program_dir_fixture.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/program_flags.h"
#include "mainwindow/program/program_objects.h"
#include "mainwindow/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace mainwindow::ui {

class ProgramWindowTest : public ProgramDirTest {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
    void SetUp() override {
        ProgramDirTest::SetUp();
        withoutUserAccounts();
        mainServices() = MainServices{};
        objects = std::make_unique<ProgramObjects>(QStringList{});
        ASSERT_TRUE(objects->eventStoreConnected());
    }
    void TearDown() override {
        window.reset();
        closeTheDocumentLeft();
        objects.reset();
        mainServices() = MainServices{};
        setClosing(false);
        ProgramDirTest::TearDown();
    }
    // The main window, 1024 x 700, shown and exposed.
    void openWindow() {
        window = std::make_unique<TfrmMain>(QStringList{});
        window->resize(1024, 700);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::processEvents();
    }
    // Whether the menu entry is enabled as the menu shows it now.
    bool enabled(const char* name) const {
        QAction* a = window->menuAction(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a && a->isEnabled();
    }

    std::unique_ptr<ProgramObjects> objects;
    std::unique_ptr<TfrmMain> window;
};

}  // namespace mainwindow::ui
