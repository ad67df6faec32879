// The evaluation settings block in the program's documents: written after the relay block and before
// the visualisation block of a whole document and of a period part file, absent from the user's
// partial measurement, and read back from each document opened.
#include "diagrams/evaluation_block.h"
#include "mainwindow/document_samples_support.h"
#include "mainwindow/program_objects_fixture.h"
#include "mainwindow/documents/document_blocks.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

const QByteArray kTag("\xA9\xAB\x41\xF9", 4);
const QByteArray kVisualisation("VIS!");

class EvaluationDocument : public mainwindow_test::ProgramObjectsTest {
protected:
    void SetUp() override {
        ProgramObjectsTest::SetUp();
        mainwindow_test::buildSetUp(2);
        // The visualisation block stands in as four bytes, so the evaluation block's end shows.
        documentBlockHooks().saveVisualisation = [](QIODevice& s) { return s.write(kVisualisation) == 4; };
    }
    void TearDown() override {
        documentBlockHooks().saveVisualisation = nullptr;
        diagrams::TetraDurNeu();
        ProgramObjectsTest::TearDown();
    }
    static QByteArray written(DocumentLayout layout) {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        QString error;
        EXPECT_TRUE(writeDocumentBlocks(buffer, layout, 0, 0x7FFFFFFF, &error)) << error.toStdString();
        return buffer.data();
    }
};

TEST_F(EvaluationDocument, DocumentsCarryTheRecordBeforeTheVisualisationBlockAndOpeningTakesItBack) {
    QByteArray marked = diagrams::evaluationRecord();
    marked[100] = '\x42';
    diagrams::evaluationRecord() = marked;
    for (DocumentLayout layout : {DocumentLayout::Whole, DocumentLayout::PeriodPart}) {
        const QByteArray bytes = written(layout);
        ASSERT_TRUE(bytes.endsWith(kVisualisation));
        EXPECT_EQ(bytes.mid(bytes.size() - 4 - 3336 - 4, 4), kTag);
        EXPECT_EQ(bytes.mid(bytes.size() - 4 - 3336, 3336), marked);
    }
    EXPECT_FALSE(written(DocumentLayout::Partial).contains(kTag));

    // Opened again, the document's record comes back; one that ends after the relay block keeps it.
    const QByteArray whole = written(DocumentLayout::Whole);
    const QString file = folder() + "doc.VRG";
    const QString cut = folder() + "cut.VRG";
    for (const auto& [name, bytes] :
         {std::pair{file, whole}, std::pair{cut, whole.left(whole.size() - 3344)}}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    diagrams::TetraDurNeu();
    QString error;
    ASSERT_EQ(readDocumentFile(file, &error), DocumentRead::Loaded) << error.toStdString();
    EXPECT_EQ(diagrams::evaluationRecord(), marked);
    diagrams::TetraDurNeu();
    const QByteArray defaults = diagrams::evaluationRecord();
    diagrams::evaluationRecord()[7] = '\x07';
    const QByteArray before = diagrams::evaluationRecord();
    ASSERT_EQ(readDocumentFile(cut, &error), DocumentRead::Loaded) << error.toStdString();
    EXPECT_EQ(diagrams::evaluationRecord(), before);
    EXPECT_NE(before, defaults);
}

}  // namespace
}  // namespace mainwindow
