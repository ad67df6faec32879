// A document being written by a process that is killed at random moments: the file always loads and
// holds the previous or the new document. The writing process is this test program, started again
// with the writer test selected.

#include "mainwindow/documents/documents.h"

#include "logger/images/image_factory.h"
#include "logger/setup/darudezo.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/program_objects_fixture.h"
#include "measuring/list/multi_line.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <random>

namespace mainwindow {
namespace {

constexpr char kWriterVariable[] = "VRG_DOCUMENT_KILL_WRITER";
constexpr int kKillSamples = 150000;

// One logger line with n samples whose values start at first.
void buildKillSetUp(double first) {
    logger::setup::DArudezo& setup = logger::setup::MeasurementSetup();  // keeps the channels
    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    const std::int32_t handle = tables.GetHandle(tables.Add(QStringLiteral("Netz")));
    auto image = logger::images::createImageForTypeCode(1);
    image->getKanal(1)->setLoggingModus(1);
    image->getKanal(1)->setSpeicherModus(1);
    // One stored word per unit: the values come back as they were.
    image->getKanal(1)->setDarstellungsgroesse_min(0.0f);
    image->getKanal(1)->setDarstellungsgroesse_max(65520.0f);
    tables.addCanID(handle, 1, 1);
    tables.SetEEPromData(1, *image);
    tables.IterateEntrys();
    setup.createLines();
    measuring::list::TDLine* line = measuring::list::MultiLine().FindALineByDeviceAndChannel(1, 1);
    ASSERT_NE(line, nullptr);
    for (int i = 0; i < kKillSamples; ++i) {
        measuring::line::TWertRecord r;
        measuring::line::BelegeWertRecord(r, 1000 + i, 0, first + i % 997);
        line->AddDatenNoAction(i + 1, r);
    }
}

double firstValue() {
    measuring::list::TDLine* line = measuring::list::MultiLine().FindALineByDeviceAndChannel(1, 1);
    if (!line || line->getAnzahl() != kKillSamples)
        return -1;
    measuring::line::TWertRecord r;
    line->getDaten(1, r);
    return r.Wert;
}

class DocumentKill : public mainwindow_test::ProgramObjectsTest {
protected:
    void SetUp() override {
        ProgramObjectsTest::SetUp();
        TDocuments(host).ZustandNeu();
    }
    DocumentHost host;
};

// The writing process: writes the new document again and again until it is killed.
TEST_F(DocumentKill, WriterChild) {
    const QString target = qEnvironmentVariable(kWriterVariable);
    if (target.isEmpty())
        GTEST_SKIP() << "only as the child of KilledWhileWritingLeavesTheOldOrTheNewDocument";
    buildKillSetUp(2.0);
    TDocuments documents(host);
    documents.setName(target);
    for (;;)
        documents.SpeichereDatei();
}

TEST_F(DocumentKill, KilledWhileWritingLeavesTheOldOrTheNewDocument) {
    const QString target = folder() + "big.VRG";
    buildKillSetUp(1.0);
    {
        TDocuments documents(host);
        documents.setName(target);
        ASSERT_TRUE(documents.SpeichereDatei());
    }
    std::mt19937 random(20);
    std::uniform_int_distribution<int> moment(0, 400);
    int sawNew = 0;
    for (int round = 0; round < 20; ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kWriterVariable, target);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=DocumentKill.WriterChild"});
        ASSERT_TRUE(child.waitForStarted());
        QThread::msleep(static_cast<unsigned long>(moment(random)));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        child.waitForFinished();

        TDocuments reader(host);
        reader.setName(target);
        ASSERT_TRUE(reader.OeffneDatei()) << round;
        const double first = firstValue();
        EXPECT_TRUE(first == 1.0 || first == 2.0) << round << ": " << first;
        sawNew += first == 2.0;
    }
    RecordProperty("new documents", sawNew);
}

}  // namespace
}  // namespace mainwindow
