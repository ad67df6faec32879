// Rows of the reports that run in a copy of the program (the MKT report's "/MKT" copy): the copy
// holds only the lines of its job, under handles of its own, so at its end it must leave the user's
// export definitions and settings exactly as they were.

#include "acceptance_row.h"
#include "foundation/settings/program_folder.h"
#include "mainwindow/jobs/job_starter.h"
#include "measuring/line/line_view.h"
#include "measuring/lineselect/header_save.h"
#include "measuring/list/multi_line.h"
#include "measuring/ui/lineselect/line_select_list.h"
#include "printouts.h"
#include "program_rig.h"
#include "reports/exports/export_definitions.h"
#include "reports/mkt/ui/mkt_wizard.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <map>

namespace acceptance {
// Named, not anonymous: the acceptance files may be compiled as one unit.
namespace report_copy_rows {

const QString kDefinition = QStringLiteral("Kuehlkette");
const QDateTime kAged(QDate(2020, 1, 1), QTime(12, 0));

// What a file holds and when it was written last, so that even a rewrite with the same bytes shows.
struct FileState {
    QByteArray bytes;
    QDateTime written;
    bool operator==(const FileState&) const = default;
};

FileState stateOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return {f.readAll(), QFileInfo(path).lastModified()};
}

void age(const QString& path) {
    QFile f(path);
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(kAged, QFileDevice::FileModificationTime);
}

// A free export definition of three lines is stored; the MKT report runs in its copy, whose user
// prints it from the preview and closes it; when the copy has ended, the definition's file, the
// definition list and the other settings files the program keeps beside itself are as they were,
// byte for byte, and not even written again.
void theMktCopyLeavesDefinitionsAndSettingsAlone(const Row& row) {
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    reports::exports::tExportCollection& definitions = reports::exports::ExportCollection();
    int index = -1;
    reports::exports::TOneExpConf* definition = definitions.AddExpConf(kDefinition, index);
    ASSERT_NE(definition, nullptr);
    const measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    ASSERT_GE(lines.GetLineCount(), 3);
    for (int i = 0; i < 3; ++i)
        definition->Add(measuring::line::TDLineView(*lines.FindALineByNumber(i)).LineHandle());
    definitions.SaveToFile();

    const QString program = foundation::settings::programmPfad();
    const QStringList watched = {definition->CreateFileName(), definitions.iniFileName(),
                                 program + QStringLiteral("HotKeys.hks"),
                                 measuring::lineselect::THeaderSaveClass::HeaderFileName()};
    std::map<QString, FileState> before;
    for (const QString& file : watched) {
        age(file);
        before[file] = stateOf(file);
    }
    ASSERT_EQ(before[definition->CreateFileName()].bytes.size(), 4 + 3 * 4) << "three handles stored";

    printToPdf();
    const qsizetype printed = printedFiles().size();
    ModalAnswer wizard("frmMKT", [](QWidget* w) { fillTheMktWizard(w, kDefinition); });
    action->trigger();
    ASSERT_TRUE(waitFor([&] { return wizard.count() > 0; })) << "no MKT wizard";
    EXPECT_FALSE(nextPrintout(printed, QStringLiteral("print_mkt_report_copy_end")).isEmpty())
        << "no printout of the MKT copy";
    ASSERT_TRUE(waitFor([] { return !mainwindow::MKTProcessStarter().running(); })) << "the MKT copy runs on";

    for (const QString& file : watched)
        EXPECT_TRUE(stateOf(file) == before[file]) << file.toStdString() << " was written by the MKT copy";
    EXPECT_EQ(definition->GetCount(), 3);

    // The definition goes again, with its file, so that later rows find the list as the demo has it.
    index = definitions.IndexByName(kDefinition);
    definition->SetName(QString());
    definitions.DeleteExpConfByIndex(index);
    definitions.SaveToFile();
}

}  // namespace report_copy_rows

std::vector<Row> reportCopyRows() {
    using namespace report_copy_rows;
    return {
        {"tool bar menu Auswerten > MKT Stabilitätsreport with a stored free export definition of three "
         "lines: the MKT copy's end leaves the definition and the settings files alone",
         "SpeedBarMKT", "samples of today saved, logged on", theMktCopyLeavesDefinitionsAndSettingsAlone},
    };
}

}  // namespace acceptance
