/*
 * Turns a help context or one of two fixed pages into a file path through the help map and passes
 * it to one shared open step. That step uses the installed opener, or the desktop services while
 * none is set.
 */
#include "mainwindow/ui/help_viewer.h"

#include "foundation/dialogs/message_box.h"
#include "foundation/text/lang.h"
#include "mainwindow/program/help_map.h"

#include <QDesktopServices>

namespace mainwindow::ui {

namespace {

// Built on first use and empty at first, which openPage takes as the default; setting an empty
// opener restores that.
PageOpener& opener() {
    static PageOpener o;
    return o;
}

void openPage(const QString& page) {
    if (page.isEmpty()) {
        namespace fd = foundation::dialogs;
        fd::ShowMessageBox(foundation::text::GetText(0, QStringLiteral("StResNoHelpInstalled")), fd::mt::Information,
                           fd::mb::OK, false, 0);
        return;
    }
    const QUrl url = QUrl::fromLocalFile(page);
    if (opener())
        opener()(url);
    else
        QDesktopServices::openUrl(url);
}

}  // namespace

void setPageOpener(PageOpener o) {
    opener() = std::move(o);
}

void showHelpContext(std::int32_t context, const QString& folder) {
    if (context == 0)
        return;
    openPage(helpPageForContext(folder, context, IsGerman()));
}

void showHelpIndex(const QString& folder) {
    openPage(helpIndexPage(folder));
}

void showHelpOnHelp(const QString& folder) {
    openPage(helpOnHelpPage(folder));
}

}  // namespace mainwindow::ui
