#include "foundation/text/ui/title_width.h"

#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QTimer>

namespace foundation::text::ui {
namespace {

// Beside the title: the window's icon and its buttons (minimise, maximise, close) with their gaps,
// as the common desktop themes draw them.
constexpr int kTitleBarRoom = 96;

// The window's minimum width is its title's where the title needs more than the window's contents;
// elsewhere the layout keeps its own minimum. A minimum set below the layout's would take its place:
// Qt bounds a window's first size to two thirds of the screen, and only the layout's minimum grows a
// window with wide contents again.
void growToTitle(QWidget& window) {
    const int needed = widthForTitle(window);
    const QLayout* layout = window.layout();
    const int contents = layout ? layout->totalMinimumSize().width() : 0;
    if (needed <= contents) {
        if (window.minimumWidth() != 0 && window.minimumWidth() < contents)
            window.setMinimumWidth(0);
        return;
    }
    if (window.maximumWidth() < needed)
        window.setMaximumWidth(needed);
    window.setMinimumWidth(needed);
}

// Grows the window each time it shows, once it has taken its size from its layout.
class TitleRoom : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && object->isWidgetType())
            growToTitle(*static_cast<QWidget*>(object));
        return false;
    }
};

}  // namespace

int widthForTitle(const QWidget& window) {
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + kTitleBarRoom;
}

void keepTitleWhole(QWidget& window) {
    if (qobject_cast<QDialog*>(&window) == nullptr)
        return;
    // Found by name: without a meta-object of its own, a search by class would take any child.
    const QString filterName = QStringLiteral("TitleRoom");
    if (window.findChild<QObject*>(filterName, Qt::FindDirectChildrenOnly) == nullptr) {
        auto* filter = new TitleRoom(&window);
        filter->setObjectName(filterName);
        window.installEventFilter(filter);
    }
    // A window that shows now is measured once the rest of its texts have changed as well (a new
    // language sets the title first); a hidden one when it shows.
    if (window.isVisible())
        QTimer::singleShot(0, &window, [&window] { growToTitle(window); });
}

}  // namespace foundation::text::ui
