/*
 * Builds the HTML pages by appending fragments to one string. A page opens with
 * StandardWebPageStart, which brings in the head and the optional reload script, and closes with
 * WebPageEnde; the two start pages also share startPageHead and valueListLink. Their "Dia N" links
 * lead back to ServeDiaPage, which reads the number out again and points to the picture "~N.jpg".
 * Program text goes through esc where it is inserted, while catalogue text goes in as it is,
 * markup included.
 */
#include "mainwindow/web/web_pages.h"

#include "foundation/text/lang.h"
#include "mainwindow/web/http_decode.h"

namespace mainwindow::web {

namespace {

using foundation::text::GetText;

// Replaces &, <, > and the double quote but not the single quote, so escaped text may stand in
// element content or in attributes with double quotes, as used here.
QString esc(const QString& text) {
    return text.toHtmlEscaped();
}

QString startLink() {
    return QStringLiteral("<a href=\"/\">") + GetText(1905, QStringLiteral("StResWebStartseite")) +
           QStringLiteral("</a><br>");
}

// The reload interval goes into a script string: only its digits and colons are kept.
QString refreshTimeText(const QString& time) {
    // A quote, backslash or line break would end or alter the script's string literal. For
    // example, 1:30"; becomes 1:30.
    QString kept;
    for (const QChar c : time) {
        if (c.isDigit() || c == QLatin1Char(':'))
            kept += c;
    }
    return kept;
}

// Empty while the value list is closed, so the start pages can append the result without a test of
// their own.
QString valueListLink(const PageInput& in) {
    if (!in.snapshot.valueListOpen)
        return QString();
    return QStringLiteral("<a href=\"Messwertliste\">") +
           GetText(1901, QStringLiteral("StResWebMesswertliste")) + QStringLiteral("</a>");
}

// Steps shared by both start pages up to the line above the table.
QString startPageHead(const PageInput& in) {
    // The returned text leaves the body open: the caller adds its table and must finish with
    // WebPageEnde.
    QString page = StandardWebPageStart(in, GetText(1865, QStringLiteral("StResWebServerOverview")));
    page += QStringLiteral("<hr>");
    page += GetText(1867, QStringLiteral("StResWebServerLoadedFile")) + QStringLiteral(" <a href=\"Info\">") +
            esc(in.snapshot.documentName) + QStringLiteral("</a><br><br>");
    page += GetText(1868, QStringLiteral("StResWebServerUsedDiagrams")) + QStringLiteral("<br><br>");
    return page;
}

// Inserts label and value unescaped. Callers pass catalogue texts, numbers or values already run
// through esc; a new row with program text needs esc as well.
QString infoRow(const QString& label, const QString& value) {
    return QStringLiteral("<tr><td><p align=\"left\">") + label + QStringLiteral("</p></td>") +
           QStringLiteral("<td><p align=\"left\">") + value + QStringLiteral("</p></td></tr>");
}

}  // namespace

// The codes are not contiguous, and an unlisted one yields an empty text: the plain start page
// then still shows the row and its link, with a blank type cell.
QString diagramKindText(std::int32_t kind) {
    switch (kind) {
        case 1:
            return GetText(1870, QStringLiteral("StResWebDiaYt"));
        case 2:
            return GetText(1871, QStringLiteral("StResWebDiaXY"));
        case 3:
            return GetText(1872, QStringLiteral("StResWebDiaBalken"));
        case 4:
            return GetText(1873, QStringLiteral("StResWebDiaLED"));
        case 5:
            return GetText(1874, QStringLiteral("StResWebDiaStat"));
        case 6:
            return GetText(1875, QStringLiteral("StResWebDiaFunktion"));
        case 7:
            return GetText(1876, QStringLiteral("StResWebDiaRegression"));
        case 257:
            return GetText(1877, QStringLiteral("StResWebDiaVISLED"));
        case 9:
            return GetText(1878, QStringLiteral("StResWebDiaWindrose"));
        case 8:
            return GetText(1879, QStringLiteral("StResWebDiaTextAnzeige"));
        case 16:
            return GetText(1880, QStringLiteral("StResWebDiaAlarm"));
        default:
            return QString();
    }
}

// The style rules sit inside an HTML comment so that a browser without style sheet support does
// not print them. arg applies to the title literal alone, since the call binds tighter than the
// plus signs before it.
QString AddNoCacheFlagsAndTitle() {
    return QStringLiteral("<html><head>") + QStringLiteral("</head>") +
           QStringLiteral("<style type=\"text/css\">") + QStringLiteral("<!--") +
           QStringLiteral(" a:link { text-decoration:none; color:#0000E0; text-decoration:none }") +
           QStringLiteral(" a:visited { text-decoration:none; color:#0000E0; text-decoration:none }") +
           QStringLiteral(" a:hover { text-decoration:none; color:#E00000; text-decoration:none }") +
           QStringLiteral(" a:active { text-decoration:none; color:#0000E0; text-decoration:none }") +
           QStringLiteral("-->") + QStringLiteral("</style>") +
           QStringLiteral("<title>%1 Web Server Extension</title></head>").arg(QLatin1String(kServerName));
}

// The script turns minutes:seconds into a number and counts it down once a second, reloading at 1:
// "1:30" gives 1 * 60 + 30 = 90. The countdown tests for exactly 1, so the setting needs both
// parts and a total of at least one second. It starts through window.onload, which another script
// on the page must not overwrite.
QString AddRefreshScript(const WebPageSettings& settings) {
    if (!settings.useRefreshScript)
        return QString();
    const QStringList lines = {
        QStringLiteral("<script> <!--"),
        QStringLiteral("var limit=\"") + refreshTimeText(settings.refreshTime) + QStringLiteral("\""),
        QString(),
        QStringLiteral("if (document.images)"),
        QStringLiteral("{"),
        QStringLiteral("  var parselimit = limit.split(\":\")"),
        QStringLiteral("  parselimit = parselimit[0] * 60 + parselimit[1] * 1"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral("function beginrefresh()"),
        QStringLiteral("{"),
        QStringLiteral("   if (!document.images) return"),
        QStringLiteral("   if (parselimit == 1)"),
        QStringLiteral("     window.location.reload()"),
        QStringLiteral("   else"),
        QStringLiteral("   {"),
        QStringLiteral("      parselimit -= 1"),
        QStringLiteral("      curmin=Math.floor(parselimit / 60)"),
        QStringLiteral("      cursec = parselimit % 60"),
        QStringLiteral("      if (curmin != 0)"),
        QStringLiteral(
            "         curtime = curmin + \" minutes and \" + cursec + \" seconds left until page refresh!\""),
        QStringLiteral("      else"),
        QStringLiteral("         curtime = cursec + \" seconds left until page refresh!\""),
        QStringLiteral("      window.status = curtime"),
        QStringLiteral("      setTimeout(\"beginrefresh()\", 1000)"),
        QStringLiteral("    }"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral("window.onload = beginrefresh"),
        QStringLiteral("//-->"),
        QStringLiteral("</script>"),
    };
    // The line breaks are part of the script: its statements have no semicolons, and the comment
    // mark after the script tag runs to the end of its line, so joining with blanks would disable
    // the code.
    return QStringLiteral("\n") + lines.join(QLatin1Char('\n'));
}

// subtitle is inserted as given, which suits the catalogue texts passed here; a subtitle holding
// program text would have to be escaped by the caller. The configured page title is escaped here.
QString StandardWebPageStart(const PageInput& in, const QString& subtitle) {
    QString page = AddNoCacheFlagsAndTitle();
    page += QStringLiteral("<body background=\"background.jpg\">");
    page += AddRefreshScript(in.settings);
    if (in.logoExists)
        page += QStringLiteral("<img src=\"logo.gif\" align=\"right\" hspace=\"0\">");
    page += QStringLiteral("<h1 align=\"left\">") + esc(in.settings.pageTitle) + QStringLiteral("</h1><h2>") +
            subtitle + QStringLiteral("</h2>");
    return page;
}

QString WebPageEnde() {
    return QStringLiteral("<br><br><br>") + QStringLiteral("<p><a href=\"/\"><font size=\"1\">") +
           QStringLiteral("%1 Web Server Extension").arg(QLatin1String(kServerName)) +
           QStringLiteral("</font></a></p>") + QStringLiteral("</body></html>");
}

QString ServeStartPage(const PageInput& in) {
    QString page = startPageHead(in);
    page += QStringLiteral("<table border=\"0\">");
    page += QStringLiteral("<tr><td><p align=\"left\"><u><b>") +
            GetText(1869, QStringLiteral("StResWebServerDiaTyp")) + QStringLiteral("</b></u></p></td>") +
            QStringLiteral("<td><p align=\"left\"><u><b>") + GetText(1900, QStringLiteral("StResWebtitel")) +
            QStringLiteral("</b></u></p></td></tr>");
    const std::vector<WebDiagram>& diagrams = in.snapshot.diagrams;
    // Links count from 1 while the vector counts from 0, so diagrams[0] becomes "Dia 1".
    // ServeDiaPage undoes this with n - 1, and the two must stay in step. Without diagrams only
    // the heading row remains.
    for (std::size_t i = 0; i < diagrams.size(); ++i) {
        page += QStringLiteral("<tr><td><p align=\"Left\"> ") + diagramKindText(diagrams[i].kind) +
                QStringLiteral("   </p></td>") + QStringLiteral("<td><p align=\"left\"><a href=\"") +
                QStringLiteral("Dia ") + QString::number(i + 1) + QStringLiteral("\">") +
                esc(diagrams[i].headerText) + QStringLiteral("</a></p></td></tr>");
    }
    page += QStringLiteral("</table><br><br>");
    page += valueListLink(in);
    page += WebPageEnde();
    return page;
}

QString ServeStartPageWithThumbs(const PageInput& in) {
    QString page = startPageHead(in);
    page += QStringLiteral("<table border=\"2\">");
    const std::vector<WebDiagram>& diagrams = in.snapshot.diagrams;
    // Rounds up to whole rows of four: 5 diagrams give (5 + 3) / 4 * 4 = 8 cells, the last three
    // being fillers, and 0 diagrams give none. Because the count is a multiple of four, the last
    // row is closed too.
    const std::size_t cells = (diagrams.size() + 3) / 4 * 4;
    for (std::size_t i = 1; i <= cells; ++i) {
        // i counts from 1, so a row opens at cells 1, 5, 9 and closes at 4, 8, 12.
        if (i % 4 == 1)
            page += QStringLiteral("<tr>");
        page += QStringLiteral("<td><p align=\"Center\">");
        if (i <= diagrams.size()) {
            QString title = diagrams[i - 1].headerText;
            // A title of 43 characters stays whole; one of 44 is cut to 40 plus three dots, again
            // 43. The cut comes before esc, since cutting escaped text could split an entity such
            // as &amp; in the middle.
            if (title.size() > 43)
                title = title.left(40) + QStringLiteral("...");
            const QString n = QString::number(i);
            page += QStringLiteral("<a href=\"") + QStringLiteral("Dia ") + n + QStringLiteral("\">") +
                    esc(title) + QStringLiteral("<br><br><img src=\"~") + n +
                    QStringLiteral("thumb.jpg\" border=\"0\" >") + QStringLiteral("</a>");
        } else {
            // Fills an unused cell of the last row, keeping four cells in each row.
            page += QStringLiteral("<br>");
        }
        page += QStringLiteral("</p></td>");
        if (i % 4 == 0)
            page += QStringLiteral("</tr>");
    }
    page += QStringLiteral("</table><br><br>");
    page += valueListLink(in);
    page += WebPageEnde();
    return page;
}

// "/Dia%203" decodes to "/Dia 3", loses the slash and then four characters, and leaves "3". The
// four characters are dropped without comparing them with "Dia ", so the caller must pass only
// documents of that form. If nothing or no number is left, toInt fails and the result is empty.
std::optional<QString> ServeDiaPage(const PageInput& in, const QByteArray& document) {
    QString number = QString::fromUtf8(HTTPDecode(document));
    if (number.startsWith(QLatin1Char('/')))
        number.remove(0, 1);
    number.remove(0, 4);
    bool ok = false;
    const int n = number.toInt(&ok);
    // A page of a diagram that does not exist would show nothing but a broken picture.
    if (!ok || n < 1 || static_cast<std::size_t>(n) > in.snapshot.diagrams.size())
        return std::nullopt;
    // The check above guarantees 1 <= n <= size, so n - 1 is a valid index; 0 has to be refused
    // there because it would wrap around in the unsigned subtraction.
    const QString title = in.snapshot.diagrams[static_cast<std::size_t>(n) - 1].headerText;
    const QString picture = QStringLiteral("~") + number;
    QString page = StandardWebPageStart(in, GetText(1907, QStringLiteral("StResWebDiagramm")));
    page += startLink();
    page += QStringLiteral("<hr>");
    // There is one placeholder and one arg call, so a title that itself contains "%1" is shown
    // literally and not replaced again.
    page += QStringLiteral("<b><u>%1</u></b><br><br>").arg(esc(title));
    page += QStringLiteral("<img src=\"%1.jpg\"><br>").arg(esc(picture));
    page += WebPageEnde();
    return page;
}

// valueListOpen is not looked at here; within the page builders it decides only whether the start
// pages show the link.
QString ServeMWListPage(const PageInput& in) {
    QString page = StandardWebPageStart(in, GetText(1901, QStringLiteral("StResWebMesswertliste")));
    page += startLink();
    page += QStringLiteral("<hr>");
    page += QStringLiteral("<img src=\"Values.jpg\"><br>");
    page += WebPageEnde();
    return page;
}

QString ServeFileInformation(const PageInput& in) {
    const WebSnapshot& s = in.snapshot;
    QString page = StandardWebPageStart(in, GetText(1923, QStringLiteral("StResWebFileInformation")));
    page += startLink();
    page += QStringLiteral("<hr>");
    page += GetText(1912, QStringLiteral("StResWebFilename")) + QStringLiteral(" ") + esc(s.documentName) +
            QStringLiteral("<br><br>");
    page += QStringLiteral("<table border=\"0\">");
    const QString status = GetText(1913, QStringLiteral("StResWebStatus"));
    // Cycle time appears only during a measurement, and the two event counts need talvenorVariant
    // as well. Otherwise the rows are left out, not shown empty or as zero.
    if (s.measuring) {
        page += infoRow(status, GetText(1914, QStringLiteral("StResWebStatusOnline")));
        page += infoRow(GetText(1916, QStringLiteral("StResWebZyklus")), esc(s.cycleTime));
        if (s.talvenorVariant) {
            page +=
                infoRow(GetText(1917, QStringLiteral("StResWebAlarmeAll")), QString::number(s.eventCount));
            page += infoRow(GetText(1918, QStringLiteral("StResWebAlarmeUnquit")),
                            QString::number(s.unacknowledgedCount));
        }
    } else {
        page += infoRow(status, GetText(1915, QStringLiteral("StResWebStatusOffline")));
    }
    const QString systemState = GetText(1919, QStringLiteral("StResWebSystemstatus"));
    // The user name is shown only while the system is open; in the locked state activeUser is not
    // read at all.
    if (s.systemOpen) {
        page += infoRow(systemState, GetText(1920, QStringLiteral("StResWebunlocked")));
        page += infoRow(GetText(1921, QStringLiteral("StResWebUser")), esc(s.activeUser));
    } else {
        page += infoRow(systemState, GetText(1922, QStringLiteral("StResWebLocked")));
    }
    page += QStringLiteral("</table>");
    page += WebPageEnde();
    return page;
}

}  // namespace mainwindow::web
