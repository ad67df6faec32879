// One print job at a time, its preview and its end: closing the preview runs the job's handler once and
// ends its wait; afterwards, also after a failure, there is no current print document.
#include "print_test_support.h"

#include "foundation/settings/ini.h"
#include "reports/print/ui/my_vpe.h"
#include "reports/print/ui/preview_form.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace reports::print {
namespace {

class PrintJobTest : public PrintLayerTest {};

TEST_F(PrintJobTest, ClosingThePreviewRunsTheHandlerOnceAndEndsTheWait) {
    struct Case {
        const char* how;
        void (*close)(TfrmPreviewForm&);
    };
    const Case cases[] = {
        {"window frame", [](TfrmPreviewForm& f) { f.close(); }},
        {"tool bar", [](TfrmPreviewForm& f) { f.closePreview(); }},
    };
    for (const Case& c : cases) {
        int handled = 0;
        TfrmPreviewForm* form = nullptr;
        {
            PrintJob job;
            ASSERT_TRUE(job);
            EXPECT_EQ(MyVPE(), &*job);
            job->BeginDoc();
            job->Write(100, 100, 900, -1, QStringLiteral("Vorschau"));
            form = job->PreviewForm();
            // A zero timer fires only when an event loop runs, so both closes happen inside
            // PreviewAndWait, while the preview is on screen. Capturing `c` by reference is enough
            // because the wait returns within this round of the loop.
            QTimer::singleShot(0, [form, &c] {
                ASSERT_TRUE(form->isVisible());
                c.close(*form);
                c.close(*form);  // a second close before the job has ended
            });
            job.PreviewAndWait([&handled](tMyVPE& sender) {
                EXPECT_EQ(&sender, MyVPE());
                ++handled;
            });
            EXPECT_EQ(handled, 1) << c.how;
            EXPECT_FALSE(form->isVisible()) << c.how;
            // Delivers whatever the two closes may have left in the event queue while the job
            // still lives; the count must stay at 1.
            QApplication::processEvents();
            EXPECT_EQ(handled, 1) << c.how;
        }
        EXPECT_EQ(MyVPE(), nullptr) << c.how;
    }
}

// Preview() shows the window without waiting, so the exception is thrown with the preview still
// open. Unwinding destroys `job` before the catch block runs, which leaves the clean-up to its
// destructor.
TEST_F(PrintJobTest, AFailingJobStillEndsItsDocumentAndEmptiesTheCurrentOne) {
    try {
        PrintJob job;
        job->BeginDoc();
        job->Preview();
        ASSERT_TRUE(job->PreviewForm()->isVisible());
        throw std::runtime_error("Abbruch beim Zeichnen");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(MyVPE(), nullptr);
}

TEST_F(PrintJobTest, OnlyOneJobAtATime) {
    PrintJob first;
    ASSERT_TRUE(first);
    {
        // A job that is refused converts to false. Its destructor runs at the end of this block
        // and must leave the first job's document in place, hence the second check below.
        PrintJob second;
        EXPECT_FALSE(second);
        EXPECT_EQ(MyVPE(), &*first);
    }
    EXPECT_EQ(MyVPE(), &*first);
}

TEST_F(PrintJobTest, ThePreviewKeepsItsPositionAndShowsTheCaptionOfTheDocument) {
    {
        PrintJob job;
        EXPECT_EQ(job->PreviewForm()->windowTitle(), "Druckvorschau");  // text 1083
        // Not on top of everything: a tool window of its owner, below the dialogs.
        EXPECT_FALSE(job->PreviewForm()->windowFlags() & Qt::WindowStaysOnTopHint);
        job->BeginDoc();
        job->SetCaption(QStringLiteral("Diagramm 1"));
        // BeginDoc opens page 1 and this adds page 2. The page selected on the engine has to reach
        // the form, which therefore opens on page 2 of 2.
        job->NewPage();
        job->VPEngine.SetCurrentPage(2);
        job->Preview();
        QApplication::processEvents();
        TfrmPreviewForm& form = *job->PreviewForm();
        EXPECT_EQ(form.windowTitle(), "Diagramm 1");
        EXPECT_EQ(form.pageCount(), 2);
        EXPECT_EQ(form.currentPage(), 2);
        form.firstPage();
        EXPECT_EQ(form.currentPage(), 1);
        form.lastPage();
        EXPECT_EQ(form.currentPage(), 2);
    }
    // Read after the block above has destroyed the job and its form; by then the window state must
    // have been stored.
    EXPECT_TRUE(foundation::settings::ReadIniString("PREVIEW", "wState", {}) != "");
}

}  // namespace
}  // namespace reports::print
