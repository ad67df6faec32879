#pragma once
// Help: the windows of the program carry help context numbers of their own; the help pages use
// another numbering, and a few pages exist only in German. MapData translates one into the other.
//
// The help is a folder of pages (program folder + the catalogue text "StResHelpFile", so each
// language has its own folder): topic n is "<n>.html", or "<n>.pdf" when there is no HTML page; the
// contents are "index.html" or "index.pdf", the page on using the help "helponhelp.html" or ".pdf". Names are
// matched without regard to case.

#include <QString>

#include <cstdint>

namespace mainwindow {

// The help page number of a context number; never 0.
std::int32_t MapData(std::int32_t context);
// MapData with the interface language given (220 to 222 keep their number only in German).
std::int32_t MapData(std::int32_t context, bool german);

// The interface language is German: the language switcher exists and its current language is the
// first one. False without a switcher.
bool IsGerman();

// The help folder, with a trailing "/".
QString helpFolder();
// The page that shows a context (mapped), or empty when neither page exists.
QString helpPageForContext(const QString& folder, std::int32_t context, bool german);
// The contents page, or empty.
QString helpIndexPage(const QString& folder);
// The page on using the help ("helponhelp"), or empty.
QString helpOnHelpPage(const QString& folder);

}  // namespace mainwindow
