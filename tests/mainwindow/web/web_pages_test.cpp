// The web pages byte for byte for small snapshots, and the decoding of documents.

#include "mainwindow/web/web_pages.h"
#include "mainwindow/web/http_decode.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace mainwindow::web;

// Start of every page compared as a whole. The comparisons are byte for byte, so a change to the
// style block or the title in the server must be repeated here.
const QString kFrame = QStringLiteral(
    "<html><head></head><style type=\"text/css\"><!--"
    " a:link { text-decoration:none; color:#0000E0; text-decoration:none }"
    " a:visited { text-decoration:none; color:#0000E0; text-decoration:none }"
    " a:hover { text-decoration:none; color:#E00000; text-decoration:none }"
    " a:active { text-decoration:none; color:#0000E0; text-decoration:none }"
    "--></style><title>Corvada Web Server Extension</title></head>");
// The closing part that follows the page's own content, with the link back to the start page.
const QString kEnd = QStringLiteral(
    "<br><br><br><p><a href=\"/\"><font size=\"1\">Corvada Web Server "
    "Extension</font></a></p></body></html>");

// Makes a snapshot with the given number of diagrams, all of kind 1. Without a title they are
// called D1, D2 and so on; a given title goes to each of them. A count of 0 leaves the list empty.
WebSnapshot diagrams(int count, const QString& title = QString()) {
    WebSnapshot s;
    s.documentName = QStringLiteral("Kuehlhaus.VRG");
    // Counts from 1 because the pages number their diagrams that way: the first entry is "Dia 1"
    // and "~1.jpg".
    for (int i = 1; i <= count; ++i)
        s.diagrams.push_back({1, title.isEmpty() ? QStringLiteral("D%1").arg(i) : title});
    return s;
}

WebPageSettings titled(const QString& title) {
    WebPageSettings settings;
    settings.pageTitle = title;
    return settings;
}

TEST(WebPages, PlainStartPageWithoutDiagramsHasOnlyTheHeadingRow) {
    const WebSnapshot snapshot = diagrams(0);
    const QString expected =
        kFrame +
        QStringLiteral(
            "<body background=\"background.jpg\"><h1 align=\"left\">Halle 3</h1><h2>Übersicht</h2>"
            "<hr>Geladene Datei: <a href=\"Info\">Kuehlhaus.VRG</a><br><br>"
            "Verwendete Diagramme:<br><br><table border=\"0\">"
            "<tr><td><p align=\"left\"><u><b>Typ</b></u></p></td>"
            "<td><p align=\"left\"><u><b>Titel</b></u></p></td></tr>"
            "</table><br><br>") +
        kEnd;
    // The whole page is compared, so this also shows that neither a link to the value list nor a
    // logo appears unless the input asks for it.
    EXPECT_EQ(ServeStartPage({snapshot, titled(QStringLiteral("Halle 3"))}), expected);
}

TEST(WebPages, PlainStartPageListsEachDiagramWithKindAndLink) {
    WebSnapshot snapshot = diagrams(0);
    // The first number is the diagram's kind and selects the text in the left column: 2 gives
    // "X/Y-Diagramm", 16 gives "Einkanal-Y/t-Diagramm". The link uses the position in the list
    // instead, so the diagram of kind 16 is still "Dia 2".
    snapshot.diagrams = {{2, QStringLiteral("Druck")}, {16, QStringLiteral("Kühlung")}};
    // Adds the link to the value list between the table and the end of the page.
    snapshot.valueListOpen = true;
    const QString page = ServeStartPage({snapshot, {}});
    EXPECT_TRUE(page.contains(
        QStringLiteral("<tr><td><p align=\"Left\"> X/Y-Diagramm   </p></td><td><p align=\"left\"><a "
                       "href=\"Dia 1\">Druck</a></p></td></tr>"
                       "<tr><td><p align=\"Left\"> Einkanal-Y/t-Diagramm   </p></td><td><p align=\"left\"><a "
                       "href=\"Dia 2\">Kühlung</a></p></td></tr>"
                       "</table><br><br><a href=\"Messwertliste\">Messwertliste</a><br><br><br>")))
        << page.toStdString();
}

TEST(WebPages, ThumbnailStartPageWithoutDiagramsHasAnEmptyTable) {
    const WebSnapshot snapshot = diagrams(0);
    const QString page = ServeStartPageWithThumbs({snapshot, {}});
    // Without diagrams the table has no row at all, unlike the plain start page, which keeps its
    // heading row.
    EXPECT_TRUE(page.contains(
        QStringLiteral("Verwendete Diagramme:<br><br><table border=\"2\"></table><br><br>") + kEnd));
}

TEST(WebPages, FiveThumbnailsFillTwoRowsOfFourCells) {
    const WebSnapshot snapshot = diagrams(5);
    QString cells;
    for (int i = 1; i <= 5; ++i) {
        // arg() replaces every %1 at once, so the link, the title and the picture name of a cell
        // all get the same number.
        cells += QStringLiteral(
                     "<td><p align=\"Center\"><a href=\"Dia %1\">D%1<br><br><img src=\"~%1thumb.jpg\" "
                     "border=\"0\" ></a></p></td>")
                     .arg(i);
        // A row holds four cells, so the fifth diagram opens the second row.
        if (i == 4)
            cells += QStringLiteral("</tr><tr>");
    }
    // The last row is filled up with blank cells: five diagrams need 8 - 5 = 3 of them.
    for (int i = 6; i <= 8; ++i)
        cells += QStringLiteral("<td><p align=\"Center\"><br></p></td>");
    const QString expected =
        QStringLiteral("<table border=\"2\"><tr>") + cells + QStringLiteral("</tr></table><br><br>");
    const QString page = ServeStartPageWithThumbs({snapshot, {}});
    EXPECT_TRUE(page.contains(expected)) << page.toStdString();
}

TEST(WebPages, ThumbnailTitlesLongerThan43CharactersAreCutTo40) {
    struct Case {
        int length;
        QString shown;
    };
    // 52 different letters, enough for both lengths, and a cut at the wrong place shows at once.
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // 44 letters become 40 plus three dots, 43 characters in all, while 43 letters stay whole. A
    // shortened title is thus never longer than the longest uncut one.
    for (const Case& c : {Case{44, letters.left(40) + QStringLiteral("...")}, Case{43, letters.left(43)}}) {
        const WebSnapshot snapshot = diagrams(1, letters.left(c.length));
        const QString page = ServeStartPageWithThumbs({snapshot, {}});
        EXPECT_TRUE(
            page.contains(QStringLiteral("<a href=\"Dia 1\">") + c.shown + QStringLiteral("<br><br>")))
            << c.length;
    }
}

TEST(WebPages, RefreshScriptCountsDownTheSetIntervalAndIsAbsentWhenOff) {
    WebPageSettings settings;
    settings.refreshTime = QStringLiteral("1:05");
    // An interval alone does not switch the script on; useRefreshScript decides.
    EXPECT_EQ(AddRefreshScript(settings), QString());
    const WebSnapshot snapshot = diagrams(0);
    EXPECT_FALSE(ServeStartPage({snapshot, settings}).contains(QStringLiteral("<script>")));

    settings.useRefreshScript = true;
    const QString script = AddRefreshScript(settings);
    const QStringList lines = script.split(QLatin1Char('\n'));
    // Asserted rather than expected, because the lines below are read by index up to 31.
    ASSERT_EQ(lines.size(), 32);  // the leading line feed, then 31 lines
    EXPECT_EQ(lines[0], QString());
    EXPECT_EQ(lines[1], QStringLiteral("<script> <!--"));
    EXPECT_EQ(lines[2], QStringLiteral("var limit=\"1:05\""));
    EXPECT_EQ(lines[7], QStringLiteral("  parselimit = parselimit[0] * 60 + parselimit[1] * 1"));
    EXPECT_EQ(lines[21], QStringLiteral("         curtime = curmin + \" minutes and \" + cursec + \" seconds "
                                        "left until page refresh!\""));
    // The closing tag is the last piece of the split, so no line feed follows it.
    EXPECT_EQ(lines[31], QStringLiteral("</script>"));
    // What the script computes from its limit: 1 * 60 + 5.
    const QStringList parts = QStringLiteral("1:05").split(QLatin1Char(':'));
    // Repeats the formula of lines[7] in C++. The script itself is not run here.
    EXPECT_EQ(parts[0].toInt() * 60 + parts[1].toInt(), 65);
    // The script belongs directly between the body tag and the first heading.
    EXPECT_TRUE(ServeStartPage({snapshot, settings})
                    .contains(QStringLiteral("<body background=\"background.jpg\">") + script +
                              QStringLiteral("<h1")));
}

TEST(WebPages, DiagramPageTakesTheNumberFromTheDocument) {
    const WebSnapshot snapshot = diagrams(3);
    struct Case {
        const char* document;
        const char* title;  // nullptr: no page, the diagram does not exist
        const char* picture;
    };
    // With three diagrams only 1 to 3 name a page. The first row still carries its percent escape,
    // so the function has to decode the document itself. 999999999999 does not fit a 32-bit int
    // and must not wrap round to an existing number. "/media/a.png" contains "dia", but no number
    // follows it.
    const Case cases[] = {
        {"/Dia%203", "D3", "~3"},
        {"/Dia 1", "D1", "~1"},
        {"/Dia 0", nullptr, nullptr},
        {"/Dia 4", nullptr, nullptr},
        {"/Dia -1", nullptr, nullptr},
        {"/Dia 999999999999", nullptr, nullptr},
        {"/Dia x", nullptr, nullptr},
        {"/media/a.png", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QString> page = ServeDiaPage({snapshot, {}}, c.document);
        // Must stop the test on a mismatch, since the page is dereferenced below whenever it
        // exists.
        ASSERT_EQ(page.has_value(), c.title != nullptr) << c.document;
        if (!page)
            continue;
        const QString expected =
            kFrame +
            QStringLiteral(
                "<body background=\"background.jpg\"><h1 align=\"left\"></h1><h2>Diagramm</h2>"
                "<a href=\"/\">Startseite</a><br><hr><b><u>%1</u></b><br><br>"
                "<img src=\"%2.jpg\"><br>")
                .arg(QString::fromLatin1(c.title), QString::fromLatin1(c.picture)) +
            kEnd;
        EXPECT_EQ(*page, expected) << c.document;
    }
}

TEST(WebPages, TextsFromTheProgramAndTheRequestAreEscaped) {
    // Each text that can come from outside carries markup: diagram title, document name, user name
    // and page title.
    WebSnapshot snapshot = diagrams(1, QStringLiteral("<b>x</b>"));
    snapshot.documentName = QStringLiteral("a&b.VRG");
    snapshot.activeUser = QStringLiteral("<i>eve</i>");
    const WebPageSettings settings = titled(QStringLiteral("<script>alert(1)</script>"));
    // An absent diagram page would become an empty string and pass all checks in the loop. The
    // check of pages[2] further down rules that out.
    const QString pages[] = {
        ServeStartPage({snapshot, settings}),
        ServeStartPageWithThumbs({snapshot, settings}),
        ServeDiaPage({snapshot, settings}, "/Dia 1").value_or(QString()),
        ServeFileInformation({snapshot, settings}),
    };
    for (const QString& page : pages) {
        // The refresh script is off in these settings, so any "<script" could only come from the
        // page title. A properly escaped name reads "a&amp;b" and does not match "a&b".
        EXPECT_FALSE(page.contains(QStringLiteral("<script")) || page.contains(QStringLiteral("<b>x")) ||
                     page.contains(QStringLiteral("<i>")) || page.contains(QStringLiteral("a&b")))
            << page.toStdString();
    }
    // The escaped text must be present as well; simply dropping the title would satisfy the loop
    // but not this.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("<b><u>&lt;b&gt;x&lt;/b&gt;</u></b>")));
    // A request's text that names no diagram gets no page at all.
    EXPECT_FALSE(ServeDiaPage({snapshot, settings}, "/Dia 1\"><script>alert(2)</script>").has_value());
}

TEST(WebPages, InformationPageRowsFollowTheProgramState) {
    WebSnapshot snapshot = diagrams(0);
    // Builds one table row. Tests join several rows into one string, so a match also proves their
    // order and that nothing stands between them.
    const auto row = [](const QString& label, const QString& value) {
        return QStringLiteral("<tr><td><p align=\"left\">%1</p></td><td><p align=\"left\">%2</p></td></tr>")
            .arg(label, value);
    };
    // Closed and not measuring, the page shows two rows only: no cycle time and no user.
    snapshot.systemOpen = false;
    EXPECT_EQ(ServeFileInformation({snapshot, {}}),
              kFrame +
                  QStringLiteral(
                      "<body background=\"background.jpg\"><h1 align=\"left\"></h1><h2>Dateiinformation</h2>"
                      "<a href=\"/\">Startseite</a><br><hr>Dateiname: Kuehlhaus.VRG<br><br>"
                      "<table border=\"0\">") +
                  row(QStringLiteral("Status:"), QStringLiteral("Keine Messung")) +
                  row(QStringLiteral("Systemstatus:"), QStringLiteral("gesperrt")) +
                  QStringLiteral("</table>") + kEnd);

    snapshot.measuring = true;
    snapshot.cycleTime = QStringLiteral("00:01:30");
    snapshot.systemOpen = true;
    snapshot.activeUser = QStringLiteral("Meier");
    snapshot.eventCount = 12;
    snapshot.unacknowledgedCount = 3;
    // The event counts are already set here, yet the system status follows the cycle time
    // directly, so the counts alone bring no rows.
    const QString without = ServeFileInformation({snapshot, {}});
    EXPECT_TRUE(without.contains(row(QStringLiteral("Status:"), QStringLiteral("Messung läuft")) +
                                 row(QStringLiteral("Zykluszeit:"), QStringLiteral("00:01:30")) +
                                 row(QStringLiteral("Systemstatus:"), QStringLiteral("offen")) +
                                 row(QStringLiteral("Benutzer:"), QStringLiteral("Meier"))));
    // With the variant set, the two event rows move in right after the cycle time.
    snapshot.talvenorVariant = true;
    EXPECT_TRUE(ServeFileInformation({snapshot, {}})
                    .contains(row(QStringLiteral("Zykluszeit:"), QStringLiteral("00:01:30")) +
                              row(QStringLiteral("Ereignisse:"), QStringLiteral("12")) +
                              row(QStringLiteral("Unquittierte Ereignisse:"), QStringLiteral("3"))));
}

TEST(WebPages, ValueListPageAndLogo) {
    const WebSnapshot snapshot = diagrams(0);
    PageInput in{snapshot, {}};
    // The logo comes before the heading. Pages whose input leaves this flag alone go from the body
    // tag straight to the heading.
    in.logoExists = true;
    EXPECT_EQ(ServeMWListPage(in),
              kFrame +
                  QStringLiteral("<body background=\"background.jpg\"><img src=\"logo.gif\" align=\"right\" "
                                 "hspace=\"0\"><h1 align=\"left\"></h1><h2>Messwertliste</h2><a href=\"/\">"
                                 "Startseite</a><br><hr><img src=\"Values.jpg\"><br>") +
                  kEnd);
}

TEST(HttpDecode, DecodesPlusPercentAndHexEscapes) {
    // A plus becomes a space, a doubled percent sign a single one, and hex digits count in either
    // case. "%41%%%42" splits into %41, %% and %42, which gives "A%B". The zero byte needs a sized
    // QByteArray, because a plain literal would end at it.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"/Dia%203", "/Dia 3"},       {"a+b", "a b"},      {"100%%", "100%"}, {"%2e%2E%2f", "../"},
        {"%00", QByteArray(1, '\0')}, {"%41%%%42", "A%B"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(HTTPDecode(in), out) << in.toStdString();
    // An escape must be complete and hexadecimal. These fail in turn for no digit, one digit, two
    // wrong digits and a wrong first digit.
    for (const QByteArray& bad : {QByteArray("%"), QByteArray("ab%4"), QByteArray("%zz"), QByteArray("%g1x")})
        EXPECT_THROW(HTTPDecode(bad), HttpDecodeError) << bad.toStdString();
}

}  // namespace
