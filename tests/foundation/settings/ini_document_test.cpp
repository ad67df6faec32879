/*
 * Runs IniDocument purely in memory: bytes are parsed, looked up or edited, and serialized again
 * for a comparison byte by byte. Lookups follow forgiving rules for case, spacing, quotes and
 * encoding, while writes must leave the bytes of lines they do not concern as they were. The last
 * test covers names and values that would change the structure of the file, which setValue refuses
 * with an exception.
 */
#include "foundation/settings/ini_document.h"

#include <gtest/gtest.h>

using foundation::settings::IniDocument;
using foundation::settings::IniWriteError;

namespace {

// A file as an older installation leaves it: CR LF, comments, odd spacing, quotes, a Windows-1252
// umlaut (0xFC) and a UTF-8 one, a repeated key and a repeated section.
const QByteArray kFile =
    "; settings of the main program\r\n"
    "[zeit]\r\n"
    "system=3\r\n"
    "  Overflow =  60  \r\n"
    "Name=\"  quoted  \"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "Ansi=K\xFChler\r\n"
    "Utf8=K\xC3\xBChler\r\n"
    "system=99\r\n"
    "\r\n"
    "[PATHS]\r\n"
    "# no key here\r\n"
    "DATA=/srv/Data\r\n"
    "[Zeit]\r\n"
    "late=1\r\n";

}  // namespace

TEST(IniDocument, ReadsWithProfileRules) {
    const IniDocument doc = IniDocument::parse(kFile);
    struct Case {
        const char* section;
        const char* key;
        std::optional<QString> expected;
    };
    // The two Kühler lines show that decoding is not settled once for the whole file: the lone
    // byte 0xFC is not valid UTF-8 and reads as Windows-1252, while the pair 0xC3 0xBC reads as
    // UTF-8, and both give the same text.
    const Case cases[] = {
        {"Zeit", "System", QStringLiteral("3")},  // names without regard to case; first key wins
        {"ZEIT", "overflow", QStringLiteral("60")},
        {"zeit", "Name", QStringLiteral("  quoted  ")},  // one enclosing pair of quotes stripped
        {"zeit", "Single", QStringLiteral("x")},
        {"zeit", "Half", QStringLiteral("\"open")},
        {"zeit", "Ansi", QStringLiteral("K\u00FChler")},
        {"zeit", "Utf8", QStringLiteral("K\u00FChler")},
        {"zeit", "late", std::nullopt},  // the first section of a name wins
        {"paths", "data", QStringLiteral("/srv/Data")},
        {"paths", "# no key here", std::nullopt},
        {"missing", "system", std::nullopt},
        {"", "system", std::nullopt},
        {"zeit", "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(doc.value(c.section, c.key), c.expected) << c.section << "/" << c.key;
    }
    // The second [Zeit] is not listed again, and the first spelling of a name is the one reported.
    EXPECT_EQ(doc.sections(), QStringList({"zeit", "PATHS"}));
    EXPECT_EQ(doc.keys("PATHS"), QStringList({"DATA"}));
}

TEST(IniDocument, UntouchedBytesSurviveEveryKindOfWrite) {
    IniDocument doc = IniDocument::parse(kFile);
    // Without an edit the round trip gives back the input exactly, including spacing, comments and
    // the repeated key.
    EXPECT_EQ(doc.serialize(), kFile);

    doc.setValue("ZEIT", "OVERFLOW", "120");         // in place, keeps the stored spelling and CR LF
    doc.setValue("paths", "CONFIG", "/srv/Config");  // after the last key of the section
    doc.setValue("New", "Key", "\u00E4");            // new section at the end, text as UTF-8
    // Only the edited line is laid out afresh: "  Overflow =  60  " loses its blanks and becomes
    // "Overflow=120". The 0xFC byte must not turn into UTF-8 merely because other lines changed,
    // and the new section is set off by a blank line.
    const QByteArray expected =
        "; settings of the main program\r\n"
        "[zeit]\r\n"
        "system=3\r\n"
        "Overflow=120\r\n"
        "Name=\"  quoted  \"\r\n"
        "Single='x'\r\n"
        "Half=\"open\r\n"
        "Ansi=K\xFChler\r\n"
        "Utf8=K\xC3\xBChler\r\n"
        "system=99\r\n"
        "\r\n"
        "[PATHS]\r\n"
        "# no key here\r\n"
        "DATA=/srv/Data\r\n"
        "CONFIG=/srv/Config\r\n"
        "[Zeit]\r\n"
        "late=1\r\n"
        "\r\n"
        "[New]\r\n"
        "Key=\xC3\xA4\r\n";
    EXPECT_EQ(doc.serialize(), expected);
}

TEST(IniDocument, EditsOfSmallFiles) {
    struct Case {
        const char* name;
        QByteArray before;
        std::function<void(IniDocument&)> edit;
        QByteArray after;
    };
    // A new key goes behind the last key of its section, or directly below the header if there is
    // none, hence before the "; c" line. A last line without an end gets one first, so that the
    // new text does not run into it. Erasing [A] also takes the later [a] with it; otherwise that
    // section, hidden until then, would become the one that lookups find.
    const Case cases[] = {
        {"empty file", "", [](IniDocument& d) { d.setValue("A", "k", "1"); }, "[A]\nk=1\n"},
        {"last line without end", "[A]\nk=1", [](IniDocument& d) { d.setValue("A", "j", "2"); },
         "[A]\nk=1\nj=2\n"},
        {"new section after text without end", "[A]\nk=1", [](IniDocument& d) { d.setValue("B", "j", "2"); },
         "[A]\nk=1\n\n[B]\nj=2\n"},
        {"section without keys", "[A]\n; c\n[B]\n", [](IniDocument& d) { d.setValue("a", "k", "1"); },
         "[A]\nk=1\n; c\n[B]\n"},
        {"quotes never added", "", [](IniDocument& d) { d.setValue("A", "k", " spaced "); },
         "[A]\nk= spaced \n"},
        {"erase keeps the blank line before the next section", "[A]\nk=1\n\n[B]\nj=2\n[a]\nx=1\n",
         [](IniDocument& d) { EXPECT_TRUE(d.eraseSection("A")); }, "\n[B]\nj=2\n"},
        {"erase of a missing section", "[A]\nk=1\n",
         [](IniDocument& d) { EXPECT_FALSE(d.eraseSection("B")); }, "[A]\nk=1\n"},
        {"remove key", "[A]\nk=1\nj=2\n", [](IniDocument& d) { EXPECT_TRUE(d.removeKey("a", "K")); },
         "[A]\nj=2\n"},
        {"UTF-8 byte order mark kept", "\xEF\xBB\xBF[A]\nk=1\n",
         [](IniDocument& d) { d.setValue("A", "k", "2"); }, "\xEF\xBB\xBF[A]\nk=2\n"},
    };
    for (const Case& c : cases) {
        IniDocument doc = IniDocument::parse(c.before);
        c.edit(doc);
        EXPECT_EQ(doc.serialize(), c.after) << c.name;
    }
    // The byte order mark must not count as part of the first line, or [A] would not be recognised
    // as a header.
    IniDocument bom = IniDocument::parse("\xEF\xBB\xBF[A]\nk=1\n");
    EXPECT_EQ(bom.value("A", "k"), QStringLiteral("1"));
}

TEST(IniDocument, RefusesWhatAProfileFileCannotHold) {
    IniDocument doc = IniDocument::parse("[A]\nk=1\n");
    // Written out, such names would read back as something else: key "k=j" with value 1 gives the
    // line "k=j=1", which is key k with value "j=1", and ";k" would become a comment.
    const std::pair<QString, QString> badNames[] = {
        {"", "k"}, {"A", ""}, {"A]", "k"}, {"A", "k=j"}, {"A\nB", "k"}, {"A", "[k"}, {"A", ";k"},
    };
    for (const auto& [section, key] : badNames) {
        EXPECT_THROW(doc.setValue(section, key, "1"), IniWriteError)
            << section.toStdString() << "/" << key.toStdString();
    }
    // A line break in a value would start a new line, here the header of a section [B].
    EXPECT_THROW(doc.setValue("A", "k", "1\r\n[B]"), IniWriteError);
    // A refused write leaves the document as it was, even though the last attempt named an
    // existing key.
    EXPECT_EQ(doc.serialize(), QByteArray("[A]\nk=1\n"));
}
