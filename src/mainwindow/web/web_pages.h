#pragma once
// The HTML pages of the web server, built from a snapshot of the program and the page settings: the
// page frame, the reload script, the start pages (plain and with thumbnails), the diagram page, the
// value-list page and the file information page. Every text that comes from the program or the
// request (titles, names, the diagram number) is HTML-escaped.
//
// Threads: any; the builders read only what they are given and the text catalogue.

#include "mainwindow/web/web_settings.h"
#include "mainwindow/web/web_snapshot.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace mainwindow::web {

inline constexpr char kServerName[] = "Corvada";
inline constexpr char kHtmlContentType[] = "text/HTML";

struct PageInput {
    const WebSnapshot& snapshot;
    WebPageSettings settings;
    bool logoExists = false;  // "Logo.gif" in the web root
};

// The head of every page (closed twice, as the pages always were).
QString AddNoCacheFlagsAndTitle();
// The reload script, empty unless switched on.
QString AddRefreshScript(const WebPageSettings& settings);
QString StandardWebPageStart(const PageInput& in, const QString& subtitle);
QString WebPageEnde();

QString ServeStartPage(const PageInput& in);
QString ServeStartPageWithThumbs(const PageInput& in);
// document: the request's document as sent ("/Dia%203"); throws HttpDecodeError when it does not
// decode. None when the document names no diagram that exists.
std::optional<QString> ServeDiaPage(const PageInput& in, const QByteArray& document);
QString ServeMWListPage(const PageInput& in);
QString ServeFileInformation(const PageInput& in);

// The catalogue text of a diagram kind code; empty for a code without one.
QString diagramKindText(std::int32_t kind);

}  // namespace mainwindow::web
