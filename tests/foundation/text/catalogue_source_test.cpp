/*
 * Feeds small tab-separated catalogues to the reader and compares its diagnostics, rows and
 * offered languages with what each content should give. The tests of the project's own catalogue
 * then read the real source folder: it must raise no diagnostic, hold no known typing slip, and
 * have a row for the literal names looked up in the sources. Those names come from lookupsIn, a
 * text scan by regular expression, which has a test of its own because a scan that overlooks calls
 * would let missing rows pass.
 */
#include "foundation/text/catalogue_source.h"
#include "catalogue_fixture.h"
#include "support/test_paths_qt.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

using namespace foundation::text;
using namespace catalogue_test;

namespace {

const QByteArray kHeader = QByteArray(kCatalogueHeader) + "\n";
// The id column is empty in both rows. TRUE in the first two language columns makes lang0 and
// lang1 the offered languages, on which the warning about missing texts depends.
const QByteArray kSpecial = "Languages\t\tTRUE\tTRUE\nSprachenNamen\t\tDeutsch\tEnglish\n";

QString messages(const CatalogueSource& s) {
    QStringList out;
    for (const auto& d : s.diagnostics) {
        out << d.toString();
    }
    return out.join('\n');
}

}  // namespace

TEST(CatalogueSource, BadRowsAreReportedWithTheirPlace) {
    struct Case {
        const char* what;
        QByteArray content;  // after header and the special rows (which are lines 2 and 3)
        const char* message;
    };
    // A row has at most nine columns: name, id, six texts and a note. The last case has two
    // different names that give the same key, so distinct names alone are not enough. In the case
    // that is not UTF-8 the literal is split before the "e", which would otherwise be read as a
    // further digit of the hex escape.
    const Case cases[] = {
        {"too many columns", "StResA\t1\ta\tb\tc\td\te\tf\tnote\textra\n", "a.tsv:4: error: 10 columns"},
        {"empty name", "\t1\ta\tb\n", "a.tsv:4: error: the name is empty"},
        {"blank around the name", "StResA \t1\ta\tb\n",
         "a.tsv:4: error: the name \"StResA \" begins or ends"},
        {"id no number", "StResA\t12a\ta\tb\n", "a.tsv:4: error: the id \"12a\" of StResA"},
        {"id too large", "StResA\t40000\ta\tb\n", "a.tsv:4: error: the id \"40000\""},
        {"euro sign", "StResA\t1\t5 \xE2\x82\xAC\tb\n", "a.tsv:4: error: lang0 holds the character U+20ac"},
        {"trailing blank", "StResA\t1\ta\tb \n", "a.tsv:4: error: lang1 ends in a blank"},
        {"too long", "StResA\t1\t" + QByteArray(255, 'x') + "\tb\n",
         "a.tsv:4: error: lang0 is 255 characters long"},
        {"not UTF-8",
         "StResA\t1\tGr\xF6\xDF"
         "e\tb\n",
         "a.tsv:4: error: is not valid UTF-8"},
        {"duplicate name", "StResA\t1\ta\tb\nStResA\t2\tc\td\n",
         "a.tsv:5: error: the name \"StResA\" is already in"},
        {"same key", "aa\t\ta\tb\nba\t\tc\td\n",
         "a.tsv:5: error: the name \"ba\" has the same key (1073737071) as \"aa\""},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString file = writeBytes(dir.filePath("a.tsv"), kHeader + kSpecial + c.content);
        const CatalogueSource s = readCatalogueFiles({file});
        EXPECT_TRUE(s.hasErrors()) << c.what;
        // Only a part is compared, because the message starts with the path of the temporary
        // folder.
        EXPECT_TRUE(messages(s).contains(QString::fromUtf8(c.message))) << c.what << "\n"
                                                                        << messages(s).toStdString();
    }
}

TEST(CatalogueSource, FileLevelErrors) {
    QTemporaryDir dir;
    const CatalogueSource badHeader =
        readCatalogueFiles({writeBytes(dir.filePath("h.tsv"), "name,id,lang0\n" + kSpecial)});
    EXPECT_TRUE(messages(badHeader).contains("h.tsv:1: error: the header row must be"))
        << messages(badHeader).toStdString();

    const CatalogueSource noSpecial =
        readCatalogueFiles({writeBytes(dir.filePath("s.tsv"), kHeader + "StResA\t1\ta\tb\n")});
    EXPECT_TRUE(messages(noSpecial).contains("error: the special row \"Languages\" is missing"));
    EXPECT_TRUE(messages(noSpecial).contains("error: the special row \"SprachenNamen\" is missing"));

    QTemporaryDir empty;
    // A folder without any catalogue is an error, so a wrong path can't pass for an empty
    // catalogue.
    EXPECT_TRUE(readCatalogueFolder(empty.path()).hasErrors());
}

TEST(CatalogueSource, DuplicatesAcrossFilesNameBothPlaces) {
    QTemporaryDir dir;
    writeBytes(dir.filePath("a.tsv"), kHeader + kSpecial + "StResA\t1\ta\tb\n");
    writeBytes(dir.filePath("b.tsv"), kHeader + "StResB\t2\tc\td\nStResA\t3\te\tf\n");
    const CatalogueSource s = readCatalogueFolder(dir.path());
    EXPECT_TRUE(messages(s).contains(dir.filePath("b.tsv") + ":3: error: the name \"StResA\" is already in " +
                                     dir.filePath("a.tsv") + ":4"))
        << messages(s).toStdString();
    EXPECT_EQ(s.rows.size(), 4u) << "the first of the two is kept";
}

TEST(CatalogueSource, TolerantOfEditorsAndStrictAboutOfferedLanguages) {
    QTemporaryDir dir;
    // BOM, CRLF, trailing empty cells dropped, an empty line; lang1 missing in an offered language.
    const QByteArray content = "\xEF\xBB\xBF" + QByteArray(kCatalogueHeader) + "\r\n" + kSpecial +
                               "StResA\t7\tT\xC3\xBCr\tDoor\r\n\nStResB\t\tnur deutsch\n";
    const CatalogueSource s = readCatalogueFiles({writeBytes(dir.filePath("a.tsv"), content)});
    EXPECT_FALSE(s.hasErrors()) << messages(s).toStdString();
    ASSERT_EQ(s.rows.size(), 4u);
    EXPECT_EQ(s.rows[2].texts[0], QStringLiteral("Tür"));
    EXPECT_EQ(s.rows[2].id, 7);
    EXPECT_EQ(s.rows[2].texts[1], "Door");
    EXPECT_EQ(messages(s),
              dir.filePath("a.tsv") + ":6: warning: \"StResB\" has no text in lang1, an offered language");
    EXPECT_EQ(offeredLanguages(s.rows), (std::vector<ALanguage>{lGerman, lEnglish}));
    // Written back, the row has all nine columns again, the dropped empty cells included.
    EXPECT_EQ(catalogueLine(s.rows[2]), QStringLiteral("StResA\t7\tTür\tDoor\t\t\t\t\t"));
}

// The project's own catalogue: no errors, and no offered language has an empty cell (an empty text
// would blank a caption or a message).
TEST(ProjectCatalogue, IsCompleteInEveryOfferedLanguage) {
    const CatalogueSource s = readCatalogueFolder(catalogueFolder());
    // A missing text is only a warning, which hasErrors() would let through; therefore the list
    // itself must be empty.
    EXPECT_TRUE(s.diagnostics.empty()) << messages(s).toStdString();
    EXPECT_GE(offeredLanguages(s.rows).size(), 2u);
}

// Slips of typing that reached the windows once: a label's colon doubled, a letter tripled where the
// word has two.
TEST(ProjectCatalogue, HasNoDoubledColonOrTripledLetterOfTyping) {
    const CatalogueSource s = readCatalogueFolder(catalogueFolder());
    // The colons count only at the end of a text, blanks after them allowed: "Name::" is caught,
    // "a::b" is not.
    static const QRegularExpression slip(QStringLiteral(R"(::\s*$|iesss)"));
    for (const CatalogueRow& row : s.rows) {
        for (const QString& text : row.texts) {
            EXPECT_FALSE(slip.match(text).hasMatch()) << row.name.toStdString() << ": " << text.toStdString();
        }
    }
}

struct Lookup {
    QString id;  // as written; empty for GetDBaseText
    QString name;
    int line = 0;
};

// The lookups with a literal name in code: GetText(1192, "StResMsgdlgOK"), GetText(0,
// QStringLiteral("Aus")), text::GetDBaseText(u"Legende"), and the same through a library's own
// catalogueText(id, name) wrapper.
std::vector<Lookup> lookupsIn(const QString& code) {
    // Captures the function, the id if there is one, and the literal name. \s also matches line
    // breaks, so a call may run over several lines. The raw strings need the delimiter "re"
    // because the pattern itself contains a closing bracket followed by a quote.
    static const QRegularExpression call(QStringLiteral(
        R"re(\b(GetText|GetDBaseText|catalogueText)\s*\(\s*(?:([-\w:]+)\s*,\s*)?)re"
        R"re((?:(?:QStringLiteral|QString|QLatin1String|QLatin1StringView)\s*\(\s*)?u?"((?:[^"\\]|\\.)*)")re"));
    std::vector<Lookup> out;
    for (auto m = call.globalMatch(code); m.hasNext();) {
        const auto match = m.next();
        const bool byName = match.captured(1) == QLatin1String("GetDBaseText");
        // GetDBaseText must come without an id, the other two with one. GetText("x") gives false
        // != true and is skipped; GetText(1, "x") gives false != false and is kept.
        if (byName != match.captured(2).isEmpty()) {
            continue;  // not a call of the catalogue front
        }
        out.push_back(
            {match.captured(2), match.captured(3), int(code.left(match.capturedStart()).count('\n')) + 1});
    }
    return out;
}

TEST(ProjectCatalogue, TheLookupScanSeesEveryWayOfWritingACall) {
    const QString code = QStringLiteral(
        "x = GetText(1192, \"StResMsgdlgOK\");\n"
        "y = text::GetText( 0 , QStringLiteral(\"Aus\"));\n"
        "z = GetText(kId,\n    u\"StResSplit\");\n"
        "w = foundation::text::GetDBaseText(QLatin1String(\"Legende\"));\n"
        "QString GetText(int id, const QString& name);\n"
        "v = GetText(1, name);\n"
        "t = tables::catalogueText(0, QStringLiteral(\"StResDefSensVoll\"));\n");
    const std::vector<Lookup> got = lookupsIn(code);
    // Five of the seven: the declaration and the call with a variable have no literal name.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].id, "1192");
    EXPECT_EQ(got[0].name, "StResMsgdlgOK");
    EXPECT_EQ(got[1].name, "Aus");
    EXPECT_EQ(got[2].id, "kId");
    EXPECT_EQ(got[2].name, "StResSplit");
    // The line is that of the function's name, although the literal stands on the next one.
    EXPECT_EQ(got[2].line, 3);
    EXPECT_EQ(got[3].name, "Legende");
    EXPECT_EQ(got[4].name, "StResDefSensVoll");
}

// Every text the code looks up by a literal name has a row, with the id the code gives.
TEST(ProjectCatalogue, HasARowForEveryNameTheCodeLooksUp) {
    const CatalogueSource s = readCatalogueFolder(catalogueFolder());
    std::map<QString, int> ids;
    for (const CatalogueRow& r : s.rows) {
        ids[r.name] = r.id;
    }
    int found = 0;
    QStringList missing;
    QDirIterator it(testpaths::qSource("/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        for (const Lookup& l : lookupsIn(QString::fromUtf8(f.readAll()))) {
            ++found;
            const QString where = QStringLiteral("%1:%2: ").arg(path.mid(qsizetype(testpaths::sourceDir().size()) + 1)).arg(l.line);
            const auto row = ids.find(l.name);
            if (row == ids.end()) {
                missing << where + l.name + " has no row in data/catalogue";
                // There is no row to compare ids with, and row must not be dereferenced.
                continue;
            }
            bool numeric = false;
            const int id = l.id.toInt(&numeric);
            // Ids are compared only if both are known: a constant such as kId is not numeric, and
            // 0 on either side matches anything. 1192 against a row with 1193 is reported, 0
            // against 1193 is not.
            if (numeric && id != 0 && row->second != 0 && id != row->second) {
                missing << where + l.name +
                               QStringLiteral(" is looked up with id %1, its row has %2")
                                   .arg(id)
                                   .arg(row->second);
            }
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
    EXPECT_GT(found, 0) << "the scan found no lookups at all";
}
