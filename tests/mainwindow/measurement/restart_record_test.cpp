// The restart record ("FM4run.ini", the document a restart after an interruption opens) is written,
// with its syncs, only when what it says changes: the program writes it at every save of the document.

#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/util/file_sync.h"
#include "mainwindow/measurement/measurement.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

using foundation::util::SyncKind;

class RestartRecord : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        previous_ = foundation::util::setSyncObserver([this](SyncKind kind, const QString& path) {
            if (kind == SyncKind::File && path.endsWith("FM4run.ini"))
                ++syncs;
        });
    }
    void TearDown() override {
        foundation::util::setSyncObserver(previous_);
        ProgramDirTest::TearDown();
    }

    int syncs = 0;

private:
    foundation::util::SyncObserver previous_;
};

TEST_F(RestartRecord, IsWrittenOnlyWhenWhatItSaysChanges) {
    const struct Step {
        const char* what;
        const char* document;
        int syncs;
    } steps[] = {
        {"the start names the document", "/data/a.VRG", 1},
        {"a save of the same document", "/data/a.VRG", 0},
        {"another save of it", "/data/a.VRG", 0},
        {"a part switch to the next part file", "/data/b.VRG", 1},
        {"the regular end clears it", "", 1},
        {"a save after the end", "", 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        syncs = 0;
        TMeasurement::writeRestartRecord(step.document);
        EXPECT_EQ(syncs, step.syncs);
        EXPECT_EQ(TMeasurement::restartRecordDocument(), step.document);
    }
}

TEST_F(RestartRecord, ARecordChangedByAnotherInstanceIsWrittenAgain) {
    TMeasurement::writeRestartRecord("/data/a.VRG");
    foundation::settings::fWriteIniString(TMeasurement::restartRecordFile(), "NEUSTART", "DATEI", "/data/other.VRG");
    syncs = 0;
    TMeasurement::writeRestartRecord("/data/a.VRG");
    EXPECT_EQ(syncs, 1);
    EXPECT_EQ(TMeasurement::restartRecordDocument(), "/data/a.VRG");
}

}  // namespace
}  // namespace mainwindow
