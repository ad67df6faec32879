#include "foundation/text/ui/title_width.h"

#include <QDialog>
#include <QFontMetrics>

namespace foundation::text::ui {
namespace {

// Beside the title: the window's icon and its buttons (minimise, maximise, close) with their gaps,
// as the common desktop themes draw them.
constexpr int kTitleBarRoom = 96;

}  // namespace

int widthForTitle(const QWidget& window) {
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + kTitleBarRoom;
}

void keepTitleWhole(QWidget& window) {
    if (qobject_cast<QDialog*>(&window) == nullptr)
        return;
    const int needed = widthForTitle(window);
    if (needed <= window.minimumWidth())
        return;
    if (window.maximumWidth() < needed)
        window.setMaximumWidth(needed);
    window.setMinimumWidth(needed);
}

}  // namespace foundation::text::ui
