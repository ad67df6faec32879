/*
 * Checks the XML export of a line's last value from the document's bytes up to files that survive
 * a killed writer. XmlLine builds a device line with chosen limits and one value; the exporter
 * turns that value into a document and saves it in the folder its callback names. A record that
 * cannot be saved waits in the exporter until SaveAllFromList() succeeds, so the tests watch the
 * folder, the pending count and the captured log together. SaveOneFile() is also tested alone for
 * refusal to replace, file mode and whole files. Some tests run xmllint or python3 as outside
 * judges of the result.
 */
#include "reports/exports/xml_export.h"
#include "reports/exports/xml_document.h"

#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "foundation/util/log_device.h"
#include "measuring/line/line_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <thread>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace reports::exports {
namespace {

namespace ft = foundation::time;
using measuring::line::TDLine;

// A file that cannot be opened gives an empty array, the same as an empty file; where the
// difference matters, the tests check the file list as well.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(XmlDocument, GoldenBytesInIso88591WithReferencesBeyondIt) {
    XmlSample s;
    s.location = QStringLiteral("CanId-12");
    s.channel = QStringLiteral("K3 <\"&>");
    // The u with diaeresis exists in ISO-8859-1 and is written as the byte FC. The euro sign does
    // not, so it becomes a decimal reference: 0x20AC is 8364, hence "&#8364;".
    s.dimension = QStringLiteral("\u00FC/\u20AC");
    s.time = QStringLiteral("2026-01-31T08:05:09+01:00");
    s.value = QStringLiteral("31.5");
    s.hasUpper = true;
    s.upper = QStringLiteral("30.0");
    s.hasLower = true;
    s.lower = QStringLiteral("-5.0");
    // Adds the "failed" element with limit_hh inside the sample. The limit elements before the
    // sample come from hasUpper and hasLower, and take the sample's own time as their start.
    s.aboveUpper = true;
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
        "<!--Created with Corvada (https://www.varnel.example) (Varnel Orlentis)-->\r\n"
        "<measurement version=\"1.0\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:noNamespaceSchemaLocation=\"/opt/vrg/measurement-1.0.xsd\">\r\n"
        "  <measuring location=\"CanId-12\">\r\n"
        "    <channel name=\"K3 &lt;&quot;&amp;&gt;\" dimension=\"\xFC/&#8364;\">\r\n"
        "      <limit_hh starttime=\"2026-01-31T08:05:09+01:00\" value=\"30.0\"/>\r\n"
        "      <limit_ll starttime=\"2026-01-31T08:05:09+01:00\" value=\"-5.0\"/>\r\n"
        "      <sample time=\"2026-01-31T08:05:09+01:00\" value=\"31.5\">\r\n"
        "        <failed>\r\n"
        "          <limit_hh/>\r\n"
        "        </failed>\r\n"
        "      </sample>\r\n"
        "    </channel>\r\n"
        "  </measuring>\r\n"
        "</measurement>\r\n";
    EXPECT_EQ(xmlDocument(s, QStringLiteral("/opt/vrg/")), expected);
}

TEST(XmlDocument, FileNamesArePaddedAsText) {
    EXPECT_EQ(xmlFileName(12, 3, QStringLiteral("2026-01-31_08-05-09")),
              QStringLiteral("0000012_00003_2026-01-31_08-05-09.xml"));
    // The zeros go in front of the whole text, sign included: -2 is filled up to seven characters
    // as "00000-2", and -3 to five as "000-3".
    EXPECT_EQ(xmlFileName(-2, -3, QStringLiteral("2026-01-31_08-05-09")),
              QStringLiteral("00000-2_000-3_2026-01-31_08-05-09.xml"));
}

// A device line 12/3 with one sample at 31 January 2026, 08:05:09.
struct XmlLine {
    // Declaration order matters: scoped is built before the constructor changes the services and
    // is destroyed last, and the line, which is built on the address of record, is destroyed
    // before the record.
    measuring::testing::ScopedServices scoped;
    measuring::testing::FakeChannel channel;
    measuring::TKanalRecord record;
    std::unique_ptr<TDLine> line;
    // Month, day, second, minute, hour, year. Each value added takes this one time, so repeated
    // exports of a line compete for the same file name.
    std::int32_t time = ft::rlm().ConvertDateTimeToSecs(1, 31, 9, 5, 8, 2026);

    XmlLine(double lower, double upper, double value) {
        // The export runs only in the variant whose values have a point and no trailing blank.
        measuring::services().options.isWendrikXML = true;
        // The unit holds one character inside ISO-8859-1 and one beyond it, so a written file
        // shows both the plain byte and the reference. Both lookups give the same text, whichever
        // one the line uses.
        measuring::services().unitOfLongCode = [](const QByteArray&) {
            return QStringLiteral("\u00B0C \u20AC");
        };
        measuring::services().unitOfCode = [](std::uint16_t) { return QStringLiteral("\u00B0C \u20AC"); };
        record = measuring::testing::deviceRecord(channel, 12, 3);
        record.setInUse(1);
        // One decimal, so that 31.5 appears in the file as "31.5".
        record.setDecimals(1);
        record.setLowerLimit(lower);
        record.setUpperLimit(upper);
        line = std::make_unique<TDLine>(&record);
        add(value);
    }
    void add(double value) {
        measuring::line::TWertRecord r;
        measuring::line::BelegeWertRecord(r, time, 0, value);
        line->AddDaten(line->getAnzahl() + 1, r);
    }
};

class XmlExportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A folder below the temporary one, so that a test can remove it and put a plain file in
        // its place.
        folder = dir.filePath(QStringLiteral("XML"));
        ASSERT_TRUE(QDir().mkpath(folder));
        foundation::util::LogDevice().Assign([this](const QString& l) { log << l; });
    }
    // The log callback holds this fixture, so it has to be detached before the fixture is
    // destroyed.
    void TearDown() override { foundation::util::LogDevice().Close(); }
    // Sorted by name, which puts a plain name before its counted sibling: "." sorts before "_", so
    // first() is the file written first.
    QStringList xmlFiles() const {
        return QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir dir;
    QString folder;
    QStringList log;
};

TEST_F(XmlExportFixture, ALineAboveItsUpperLimitGivesOneWellFormedFileAndASecondInTheSameSecondCounts) {
    XmlLine l(-5.0, 30.0, 31.5);
    TXML_Exportierer exporter([this] { return folder; });
    exporter.ExportLastFor(*l.line);
    exporter.ExportLastFor(*l.line);
    ASSERT_EQ(xmlFiles().join(QLatin1Char(' ')).toStdString(),
              "0000012_00003_2026-01-31_08-05-09.xml 0000012_00003_2026-01-31_08-05-09_0001.xml");
    const QByteArray bytes = readAll(QDir(folder).filePath(xmlFiles().first()));
    // The literal is split after \xB0 because C is a hex digit too and would otherwise be read as
    // part of the escape.
    EXPECT_TRUE(
        bytes.contains("dimension=\"\xB0"
                       "C &#8364;\""));
    EXPECT_TRUE(bytes.contains("<limit_hh starttime="));
    EXPECT_TRUE(bytes.contains("<limit_ll starttime="));
    EXPECT_TRUE(
        bytes.contains("value=\"31.5\">\r\n        <failed>\r\n          <limit_hh/>\r\n        </failed>"));
    // Both limits are stated once, but only the one exceeded is repeated under "failed"; 31.5 is
    // above 30 and not below -5, so limit_ll occurs once.
    EXPECT_EQ(bytes.count("<limit_ll"), 1);
    EXPECT_EQ(exporter.pendingCount(), 0u);

    // Two independent parsers accept the document and see the same tree.
    const QString path = QDir(folder).filePath(xmlFiles().first());
    if (!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
        EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path}), 0);
    }
    QProcess python;
    // Prints the tags in document order, then the channel's dimension, so one comparison covers
    // both the nesting order and the decoding of byte and reference back to the unit.
    python.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral(
             "import sys,xml.etree.ElementTree as E\n"
             "r=E.parse(sys.argv[1]).getroot()\n"
             "print(' '.join(e.tag for e in r.iter()), r.find('measuring/channel').get('dimension'))"),
         path});
    ASSERT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
              QStringLiteral(
                  "measurement measuring channel limit_hh limit_ll sample failed limit_hh \u00B0C \u20AC"));
}

TEST_F(XmlExportFixture, ALineWithoutLimitsGivesOnlyTheSample) {
    // kNoValue as a limit means that there is none: neither the limit elements nor a "failed"
    // element may appear.
    XmlLine l(ft::kNoValue, ft::kNoValue, 12.0);
    TXML_Exportierer exporter([this] { return folder; });
    exporter.ExportLastFor(*l.line);
    ASSERT_EQ(xmlFiles().size(), 1);
    const QByteArray bytes = readAll(QDir(folder).filePath(xmlFiles().first()));
    EXPECT_FALSE(bytes.contains("limit_"));
    EXPECT_FALSE(bytes.contains("failed"));
    EXPECT_TRUE(bytes.contains("<sample time="));
}

// Every form a file takes (limits or none, above, below or within them) is valid against the schema
// the program ships beside itself.
TEST_F(XmlExportFixture, WrittenFilesAreValidAgainstTheShippedSchema) {
    struct Case {
        double lower, upper, value;
    };
    // In order: above the upper limit, below the lower one, between them, above an upper limit
    // that stands alone, and no limits at all.
    const Case cases[] = {{-5.0, 30.0, 31.5}, {-5.0, 30.0, -7.0}, {-5.0, 30.0, 12.0},
                          {ft::kNoValue, 30.0, 31.0}, {ft::kNoValue, ft::kNoValue, 12.0}};
    for (const Case& c : cases) {
        XmlLine l(c.lower, c.upper, c.value);
        TXML_Exportierer exporter([this] { return folder; });
        exporter.ExportLastFor(*l.line);
    }
    const QStringList files = xmlFiles();
    // All five lines share address and time, so the names differ only by the counter; a file lost
    // or replaced would make the number too small.
    ASSERT_EQ(files.size(), std::size(cases));
    QStringList arguments{QStringLiteral("--noout"), QStringLiteral("--schema"), QStringLiteral(VRG_XML_SCHEMA)};
    for (const QString& f : files)
        arguments << QDir(folder).filePath(f);
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), arguments);
    ASSERT_TRUE(xmllint.waitForFinished(60000)) << "xmllint (libxml2-utils) is needed";
    const QByteArray report = xmllint.readAllStandardError();
    EXPECT_EQ(xmllint.exitCode(), 0) << report.toStdString();
    // xmllint reports each good file on the error stream with "validates", so counting the word
    // shows that none was skipped.
    EXPECT_EQ(report.count("validates"), files.size()) << report.toStdString();
    const QByteArray first = readAll(QDir(folder).filePath(files.first()));
    EXPECT_TRUE(first.contains("measurement-1.0.xsd\">")) << "the file names the schema";
}

TEST_F(XmlExportFixture, APlainFileInPlaceOfTheFolderKeepsTheRecordUntilTheFolderIsUsable) {
    XmlLine l(-5.0, 30.0, 20.0);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TXML_Exportierer exporter([this] { return folder; });
    exporter.ExportLastFor(*l.line);
    exporter.ExportLastFor(*l.line);
    // The retry fails as well, and must neither drop the two records nor log again.
    exporter.SaveAllFromList();
    EXPECT_EQ(exporter.pendingCount(), 2u);
    EXPECT_EQ(log.size(), 1) << "only the first failure of a streak is logged";
    EXPECT_EQ(readAll(folder), QByteArray());

    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Once the folder is back, one call writes both waiting records; having the same time, they
    // end as two files with different names.
    exporter.SaveAllFromList();
    EXPECT_EQ(exporter.pendingCount(), 0u);
    EXPECT_EQ(xmlFiles().size(), 2);
    EXPECT_TRUE(
        QDir(folder).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".xmlexport")).isEmpty());
}

TEST_F(XmlExportFixture, SavingNeverReplacesAFileAndTheRetryListIsCapped) {
    const QString name = QDir(folder).filePath(QStringLiteral("a.xml"));
    ASSERT_TRUE(TXML_Exportierer::SaveOneFile("first", name));
    // An existing name is refused with false and the old content kept; finding a free name is the
    // separate job of UniqueName().
    EXPECT_FALSE(TXML_Exportierer::SaveOneFile("second", name));
    EXPECT_EQ(readAll(name), QByteArray("first"));
    EXPECT_EQ(TXML_Exportierer::UniqueName(name), QDir(folder).filePath(QStringLiteral("a_0001.xml")));

    XmlLine l(-5.0, 30.0, 20.0);
    const QString missing = dir.filePath(QStringLiteral("missing/deeper"));
    TXML_Exportierer exporter([missing] { return missing; });
    for (std::size_t i = 0; i < TXML_Exportierer::kMaxPending + 5; ++i) {
        exporter.exportLastFor(*l.line);
    }
    EXPECT_EQ(exporter.pendingCount(), TXML_Exportierer::kMaxPending);
    // Emptied so that the count below covers the retry alone.
    log.clear();
    exporter.SaveAllFromList();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().contains(QStringLiteral("5 waiting"))) << log.first().toStdString();
}

TEST_F(XmlExportFixture, ASavedFileGetsTheModeTheUsersUmaskGivesEveryNewFile) {
    struct Case {
        mode_t umask;
        mode_t mode;
    };
    // The mode is 0666 without the bits of the umask: 027 takes write from the group and
    // everything from others, giving 0640.
    const Case cases[] = {{022, 0644}, {027, 0640}, {002, 0664}, {077, 0600}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.umask);
        // The umask belongs to the whole process, so it is put back right after the save, before
        // an ASSERT can leave the test.
        const mode_t before = ::umask(c.umask);
        const QString name = QDir(folder).filePath(QStringLiteral("mode%1.xml").arg(n++));
        const bool saved = TXML_Exportierer::SaveOneFile("<x/>", name);
        ::umask(before);
        ASSERT_TRUE(saved);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.mode);
    }
}

TEST_F(XmlExportFixture, AWriterKilledAtAnyMomentLeavesOnlyWholeFiles) {
    // Large enough that a kill often lands inside a write.
    const QByteArray text = QByteArray("<x>") + QByteArray(1 << 20, 'a') + QByteArray("</x>");
    // A fixed seed gives the same sequence of delays in each run.
    std::mt19937 random(73);
    for (int round = 0; round < 20; ++round) {
        int saved[2];
        ASSERT_EQ(pipe(saved), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child saves files under new names without end and leaves only by the kill, so it
        // does not return into the test framework. After each save it sends one byte to the
        // parent.
        if (child == 0) {
            close(saved[0]);
            for (int i = 0;; ++i) {
                TXML_Exportierer::SaveOneFile(
                    text, QDir(folder).filePath(QStringLiteral("r%1_%2.xml").arg(round).arg(i)));
                const char done = 1;
                (void)!write(saved[1], &done, 1);
            }
        }
        // With the parent's copy of the write end closed, a child that dies early makes the read
        // below return 0 instead of waiting forever.
        close(saved[1]);
        // The kill comes at a random moment after the first whole file, however slow the machine is.
        char done = 0;
        ASSERT_EQ(read(saved[0], &done, 1), 1);
        // Waits 0 to 19999 microseconds, just under 20 ms.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child's end makes sure that no writer is still at work when the files
        // are listed.
        waitpid(child, &status, 0);
        close(saved[0]);
    }
    const QStringList files = xmlFiles();
    EXPECT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        // A whole file has 3 + 1048576 + 4 = 1048583 bytes; anything shorter under an .xml name
        // would be a torn write. Other names left by a killed writer are not listed.
        EXPECT_EQ(readAll(QDir(folder).filePath(name)).size(), text.size()) << name.toStdString();
    }
}

}  // namespace
}  // namespace reports::exports
