#pragma once
// The main window's help handler: a help context of any window opens its page of the help folder the
// system's way (the desktop's HTML or PDF viewer). Context 0 shows nothing; without a page a message
// says that no help is installed.

#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>

namespace mainwindow::ui {

// Opens a page; the desktop services by default. Tests put their own in.
using PageOpener = std::function<bool(const QUrl& page)>;
void setPageOpener(PageOpener opener);

// `MyOnHelp` for one context.
void showHelpContext(std::int32_t context, const QString& folder);
// The contents page.
void showHelpIndex(const QString& folder);
// The page on using the help.
void showHelpOnHelp(const QString& folder);

}  // namespace mainwindow::ui
