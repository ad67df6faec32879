#pragma once
// The program's objects (event store, lines, tables) made afresh on a test's own program folder, with
// no main window services: the rig of the tests that save, open or hand on documents.

#include "foundation/settings/program_dir_fixture.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/program_objects.h"
#include "platform/qt_test_app.h"

#include <QStringList>

#include <memory>

namespace mainwindow_test {

class ProgramObjectsTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        testsupport::coreApp();
        mainwindow::mainServices() = mainwindow::MainServices{};
        objects = std::make_unique<mainwindow::ProgramObjects>(QStringList{});
        ASSERT_TRUE(objects->eventStoreConnected());
    }
    void TearDown() override {
        objects.reset();
        mainwindow::mainServices() = mainwindow::MainServices{};
        ProgramDirTest::TearDown();
    }

    std::unique_ptr<mainwindow::ProgramObjects> objects;
};

}  // namespace mainwindow_test
