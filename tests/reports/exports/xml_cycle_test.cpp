// The cycle's XML step over the exporter: one file per active line marked with a new value.
#include "reports/exports/xml_export.h"

#include "measuring/list/list_fixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace reports::exports {
namespace {

TEST(XmlCycle, EachCycleWritesOneFilePerMarkedLineAndClearsTheMarks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    measuring::testing::ListRig rig;
    TXML_Exportierer exporter([&dir] { return dir.path(); });
    measuring::LineServices& s = measuring::services();
    s.options.isWendrikXML = true;
    s.exportXml = [] { return true; };
    s.xmlExporter = &exporter;

    measuring::testing::TestChannel& channel = rig.channel();
    measuring::line::TDLine& marked = rig.add(12, 3, channel);
    measuring::line::TDLine& quiet = rig.add(12, 4, channel);
    // The arguments are month, day, second, minute, hour and year, as the file name below shows:
    // 2026-01-31, 08:05:09.
    const std::int32_t time = foundation::time::rlm().ConvertDateTimeToSecs(1, 31, 9, 5, 8, 2026);
    // Both lines get the same new value, so the mark set below is what tells them apart;
    // getAnzahl() + 1 puts the value after the last one.
    for (measuring::line::TDLine* line : {&marked, &quiet}) {
        measuring::line::TWertRecord r;
        measuring::line::BelegeWertRecord(r, time, 0, 21.5);
        line->AddDaten(line->getAnzahl() + 1, r);
    }
    marked.SetMayInsertInXML(1);
    quiet.SetMayInsertInXML(0);

    rig.lines.AfterCycle();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("0000012_00003_2026-01-31_08-05-09.xml")});
    // The cleared mark is what keeps the second AfterCycle() from writing this value again: the
    // exporter itself does not refuse a repeated value but writes it under a counted name.
    EXPECT_EQ(marked.GetMayInsertInXML(), 0);

    rig.lines.AfterCycle();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no new value, no new file";
}

}  // namespace
}  // namespace reports::exports
