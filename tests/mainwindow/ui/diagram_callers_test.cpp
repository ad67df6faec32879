// The main window's callers of the diagram manager with the program's objects and documents: the
// event log's double click on a limit entry, "save diagram as" and opening that file again, a save
// that fails, a new document and the own data files of an opened document.

#include "mainwindow/ui/diagram_wiring.h"

#include "mainwindow/document_samples_support.h"
#include "mainwindow/recording_document_host.h"
#include "program_window_fixture.h"

#include "diagrams/kinds.h"
#include "diagrams/services.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"
#include "events/eventlog/ui/frm_eventliste.h"
#include "events/store/event_file_facade.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "logger/connect/services.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/program_flags.h"
#include "mainwindow/program/program_objects.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/measuring_wiring.h"
#include "mainwindow/ui/program_wiring.h"
#include "measuring/line/dline.h"
#include "measuring/list/multi_line.h"
#include "platform/qt_test_app.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace mainwindow::ui {
namespace {

using diagrams::ui::TDiag;
using diagrams::ui::TMultiDia;

QByteArray callersFileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class DiagramCallers : public ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        wireProgramServices(connections);
        auto recording = std::make_unique<RecordingDocumentHost>();
        host = recording.get();
        wireDocuments(std::move(recording));
        window = std::make_unique<TfrmMain>(QStringList{});
        attachMeasuring(*window);
        window->resize(1024, 700);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        multi = window->multiDia();
        QDir().mkpath(folder() + "Data");
        // One two-channel logger whose lines hold samples at 100, 110, 120.
        mainwindow_test::buildSetUp(3);
        first = diagrams::services().lines->FindALineByDeviceAndChannel(1, 1);
        second = diagrams::services().lines->FindALineByDeviceAndChannel(1, 2);
        ASSERT_TRUE(first && second);
    }
    void TearDown() override {
        delete eventLog.data();
        unwireMeasuring();
        window.reset();
        unwireProgramServices();
        ProgramWindowTest::TearDown();
    }

    TDiag* ytOfBothLines() {
        auto* d = dynamic_cast<TDiag*>(multi->AddDia(0, true, false));
        d->InitAddALine();
        d->AddALine(first);
        d->AddALine(second);
        d->DoneAddALine();
        return d;
    }

    logger::connect::ConnectionServices connections;
    RecordingDocumentHost* host = nullptr;
    TMultiDia* multi = nullptr;
    measuring::line::TDLine* first = nullptr;
    measuring::line::TDLine* second = nullptr;
    QPointer<events::eventlog::TfrmEventliste> eventLog;
};

// A double click on a limit entry opens the channel's single-channel diagram and, its paired
// channel being measured too, a Y/t diagram of both, each from 600 s before the event to 600 s
// after its end; entries of an unknown channel, and any entry without [GWL] LOGTIMEOUTS, open none.
TEST_F(DiagramCallers, ADoubleClickOnALimitEntryShowsItsChannelAroundTheEvent) {
    events::tEventFile& store = *events::eventFile();
    auto limitEntry = [](const QString& channel, std::int32_t time, std::int32_t end) {
        events::EventRecord r;
        r.set(events::field::Kind, std::uint8_t{events::kLimitViolation});
        r.set(events::field::Time, time);
        r.set(events::field::EndTime, end);
        r.set(events::field::Validity, events::kValidityTag);
        r.setText(events::field::Channel, channel);
        r.set(events::field::Value, 13.25);
        return r;
    };
    store.Add(limitEntry(first->getErstelletext(3), 110, 115));
    store.Add(limitEntry(QStringLiteral("IX77/M01"), 110, 115));
    eventLog = new events::eventlog::TfrmEventliste;
    eventLog->show();
    QTableView* table = eventLog->table(events::kLimitViolation);
    eventLog->pages()->setCurrentWidget(table);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(eventLog.data()));
    ASSERT_EQ(table->model()->rowCount(), 2);
    auto doubleClickRow = [&](int row) {
        const QModelIndex index = table->model()->index(row, 0);
        table->setCurrentIndex(index);
        const QPoint at = table->visualRect(index).center();
        // The view takes a double click only on the row its press went to.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    };
    auto rowOf = [&](const QString& channel) {
        for (int row = 0; row < table->model()->rowCount(); ++row)
            for (int column = 0; column < table->model()->columnCount(); ++column)
                if (table->model()->index(row, column).data().toString() == channel)
                    return row;
        return -1;
    };
    const int known = rowOf(first->getErstelletext(3));
    const int unknown = rowOf(QStringLiteral("IX77/M01"));
    ASSERT_TRUE(known >= 0 && unknown >= 0);

    auto logTimeouts = [](bool on) {
        foundation::settings::WriteIniBoolean("GWL", "LOGTIMEOUTS", on);
        foundation::settings::RequeryZeit();
    };
    logTimeouts(false);
    doubleClickRow(known);
    EXPECT_EQ(multi->GetAnzahlDias(), 0) << "without LOGTIMEOUTS";
    logTimeouts(true);
    doubleClickRow(unknown);
    EXPECT_EQ(multi->GetAnzahlDias(), 0) << "a channel no line has";
    doubleClickRow(known);

    ASSERT_EQ(multi->GetAnzahlDias(), 2);
    auto* single = dynamic_cast<TDiag*>(multi->GetDia(0));
    auto* pair = dynamic_cast<TDiag*>(multi->GetDia(1));
    ASSERT_TRUE(single && pair);
    EXPECT_EQ(single->Kennung(), diagrams::kind::kSingleChannel);
    EXPECT_EQ(single->GettDLineList(), (std::vector<measuring::line::TDLine*>{first}));
    EXPECT_EQ(pair->Kennung(), diagrams::kind::kYt);
    EXPECT_EQ(pair->GettDLineList(), (std::vector<measuring::line::TDLine*>{first, second}));
    for (TDiag* d : {single, pair}) {
        EXPECT_EQ(d->window(), (diagrams::TimeWindow{110 - 600, 115 + 600}));
        EXPECT_TRUE(d->isVisible());
    }
    EXPECT_EQ(multi->arrangement(), diagrams::Arrangement::Tiled);
    dialogs_test::saveScreenshot(window.get(), "main_window_event_diagrams");
}

// "Save diagram as" writes a data file of that diagram alone, which opens as a document with the
// diagram, its lines and their samples; the pop-up hands only its save command to the window.
TEST_F(DiagramCallers, ASavedDiagramOpensAgainAsADocument) {
    TDiag* d = ytOfBothLines();
    d->SetHbText(QStringLiteral("Zwei Kanäle"));
    const QString path = folder() + "Data/Zwei.VRG";
    const QString other = folder() + "Data/Anders.VRG";
    int asked = 0;
    const ChooseSaveFile choose = [&](const QString& dialogFolder, int help) {
        ++asked;
        EXPECT_EQ(help, 2020);
        EXPECT_TRUE(QDir(dialogFolder).exists());
        return path;
    };
    EXPECT_FALSE(diagramPopUpCommand(*multi, 43, d, window.get(), choose));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(diagramPopUpCommand(*multi, 56, d, window.get(), choose));
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(QFileInfo(path).isFile());
    // A second diagram is not part of the file (written again, only the time in its head differs).
    multi->AddDia(0, true, false);
    ASSERT_TRUE(saveDiagramAs(*multi, d, other));
    EXPECT_EQ(QFileInfo(other).size(), QFileInfo(path).size());

    TDocuments& docs = *programDocuments();
    docs.ZustandNeu();
    ASSERT_EQ(multi->GetAnzahlDias(), 0);
    ASSERT_EQ(measuring::list::MultiLine().GetLineCount(), 0);
    docs.setName(path);
    ASSERT_TRUE(docs.OeffneDatei()) << host->warnings.join('\n').toStdString();
    ASSERT_EQ(multi->GetAnzahlDias(), 1);
    auto* back = dynamic_cast<TDiag*>(multi->GetDia(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetHbText(), QStringLiteral("Zwei Kanäle"));
    ASSERT_EQ(back->GettDLineList().size(), 2u);
    for (measuring::line::TDLine* line : back->GettDLineList()) {
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->getGeraet(), 1);
        ASSERT_EQ(line->getAnzahl(), 3);
        measuring::line::TWertRecord r;
        line->getDaten(3, r);
        EXPECT_EQ(r.Zeit, 120);
        EXPECT_NEAR(r.Wert, 3.0, 0.01);
    }
}

// The marks that restrict a diagram's file to its own channels go after each save: a file written
// after another diagram's is the same as one written first, and each opens with its own line.
TEST_F(DiagramCallers, EachDiagramsFileIsWrittenAsIfItWereTheFirst) {
    auto diagramOf = [&](measuring::line::TDLine* line) {
        auto* d = dynamic_cast<TDiag*>(multi->AddDia(0, true, false));
        d->InitAddALine();
        d->AddALine(line);
        d->DoneAddALine();
        return d;
    };
    TDiag* ofFirst = diagramOf(first);
    TDiag* ofSecond = diagramOf(second);
    const QString data = folder() + "Data/";
    ASSERT_TRUE(saveDiagramAs(*multi, ofFirst, data + "EinsVorher.VRG"));
    ASSERT_TRUE(saveDiagramAs(*multi, ofSecond, data + "Zwei.VRG"));
    ASSERT_TRUE(saveDiagramAs(*multi, ofFirst, data + "Eins.VRG"));
    EXPECT_EQ(QFileInfo(data + "Eins.VRG").size(), QFileInfo(data + "EinsVorher.VRG").size());
    TDocuments& docs = *programDocuments();
    for (const auto& [file, channel] : {std::pair{"Zwei.VRG", 2}, std::pair{"Eins.VRG", 1}}) {
        SCOPED_TRACE(file);
        docs.setName(data + file);
        ASSERT_TRUE(docs.OeffneDatei()) << host->warnings.join('\n').toStdString();
        ASSERT_EQ(multi->GetAnzahlDias(), 1);
        ASSERT_EQ(multi->GetDia(0)->GettDLineList().size(), 1u);
        EXPECT_EQ(multi->GetDia(0)->GettDLineList()[0]->getKanalNumber(), channel);
    }
}

// A save that fails after it began leaves the file named before as it was, leaves no temporary
// file behind, and the window shows its file error.
TEST_F(DiagramCallers, AFailedSaveLeavesTheOldFileAndIsReported) {
    TDiag* d = ytOfBothLines();
    const QString path = folder() + "Data/Alt.VRG";
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("OLD CONTENT");
    }
    // The set-up part is written, then the write fails.
    auto& setupForLines = diagrams::services().saveSetupForLines;
    const auto real = setupForLines;
    setupForLines = [real](QIODevice& stream, const std::vector<measuring::line::TDLine*>& lines) {
        real(stream, lines);
        return false;
    };
    QString shown;
    dialogs_test::whenModal([&shown](QWidget* box) {
        for (QLabel* label : box->findChildren<QLabel*>())
            shown += label->text();
        static_cast<QDialog*>(box)->accept();
    });
    EXPECT_FALSE(saveDiagramAs(*multi, d, path));
    setupForLines = real;
    EXPECT_EQ(callersFileBytes(path), QByteArray("OLD CONTENT"));
    EXPECT_EQ(QDir(folder() + "Data").entryList(QDir::Files), QStringList{"Alt.VRG"});
    EXPECT_TRUE(testsupport::pumpUntil([&] { return !shown.isEmpty(); }));
    EXPECT_TRUE(shown.contains(QStringLiteral("nicht geschrieben")) ||
                shown.contains(QStringLiteral("could not be written")))
        << shown.toStdString();
}

// A new document frees the diagrams; opening a document whose diagram writes its own data file asks
// once about that file and names the own file that will never be written.
TEST_F(DiagramCallers, ANewDocumentFreesTheDiagramsAndAnOpenedOneAsksOnceAboutItsOwnFiles) {
    TDiag* own = ytOfBothLines();
    own->MorvenauPath = folder() + "Data/eigen.RLM";
    TDiag* refused = ytOfBothLines();
    refused->MorvenauPath = QStringLiteral("relativ.RLM");
    TDocuments& docs = *programDocuments();
    const QString path = folder() + "Data/Eigen.VRG";
    docs.setName(path);
    ASSERT_TRUE(docs.SpeichereDatei());

    docs.NeuClick();
    EXPECT_EQ(multi->GetAnzahlDias(), 0);
    host->questions.clear();
    host->warnings.clear();
    docs.setName(path);
    ASSERT_TRUE(docs.OeffneDatei());
    ASSERT_EQ(multi->GetAnzahlDias(), 2);
    ASSERT_EQ(host->questions.size(), 1) << host->questions.join('\n').toStdString();
    EXPECT_TRUE(host->questions[0].contains(folder() + "Data/eigen.RLM"));
    EXPECT_FALSE(host->questions[0].contains(QStringLiteral("relativ.RLM")));
    ASSERT_EQ(host->warnings.size(), 1);
    EXPECT_TRUE(host->warnings[0].contains(QStringLiteral("relativ.RLM")));
    // Answered No: no own data file is written.
    multi->SaveMorvenauFiles();
    EXPECT_FALSE(QFileInfo::exists(folder() + "Data/eigen.RLM"));
}

}  // namespace
}  // namespace mainwindow::ui
