/*
 * Stores a window's place, size and state in a section of the settings file and applies them again
 * later. WriteFormPosition saves the unmaximised rectangle together with a state number;
 * ReadFormPosition turns these back into a centred, maximised, minimised or freely placed window.
 * A free position first passes through fitOntoScreens, since the screens may differ from those
 * present when it was saved.
 */
#include "foundation/settings/ui/form_position.h"

#include "foundation/settings/ini_file.h"
#include "foundation/settings/ini_values.h"
#include "foundation/settings/program_folder.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace foundation::settings {
namespace {

// Where a Left or Top beyond the screens is put, from the screens' edge.
constexpr int kFallbackLeft = 60;
constexpr int kFallbackTop = 80;

// The fixed rectangle stands in when Qt reports no primary screen, so callers get a usable area
// either way.
QRect primaryArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void centre(QWidget* form) {
    const QScreen* screen = form->screen();
    const QRect area = screen ? screen->availableGeometry() : primaryArea();
    // The frame rectangle includes the title bar and borders, and move() places a window by its
    // frame corner, so the window is centred as a whole.
    QRect frame = form->frameGeometry();
    frame.moveCenter(area.center());
    form->move(frame.topLeft());
}

}  // namespace

// Left and top are checked separately against the rectangle around all areas. With one area of
// 1920x1080 at 0,0, a corner at 2500,500 becomes 60,500: only the left is replaced.
QPoint fitOntoScreens(int left, int top, const QList<QRect>& areas, const QRect& primary) {
    QRect bounds;
    for (const QRect& area : areas) {
        bounds |= area;
    }
    if (bounds.isEmpty()) {
        bounds = primary;
    }
    if (left < bounds.left() || left > bounds.right()) {
        left = bounds.left() + kFallbackLeft;
    }
    if (top < bounds.top() || top > bounds.bottom()) {
        top = bounds.top() + kFallbackTop;
    }
    const QPoint corner(left, top);
    // With 1920x1080 at 0,0 and 1280x720 at 1920,0, the corner 2000,900 lies within the bounds but
    // on neither screen, so it goes to the primary area's corner plus 60,80. With no areas given,
    // this test is skipped.
    const bool onScreen = areas.isEmpty() || std::any_of(areas.begin(), areas.end(),
                                                         [&](const QRect& a) { return a.contains(corner); });
    // A corner in a gap between screens of different sizes would still be out of reach.
    return onScreen ? corner : primary.topLeft() + QPoint(kFallbackLeft, kFallbackTop);
}

Qt::WindowState intToWindowState(int stored) {
    switch (stored) {
        case 0:
            return Qt::WindowNoState;
        case 1:
            return Qt::WindowMinimized;
        // Takes in 2, which WindowStateToInt writes, and any unknown number as well.
        default:
            return Qt::WindowMaximized;
    }
}

int WindowStateToInt(Qt::WindowStates state) {
    // The states are flags that can be combined, so a window both minimised and maximised is
    // stored as 1. Full screen shares the 2 and comes back as maximised.
    if (state & Qt::WindowMinimized) {
        return 1;
    }
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        return 2;
    }
    return 0;
}

void ReadFormPosition(QWidget* form, const QString& section, bool keepSize, bool maximiseIfNone) {
    const IniDocument doc = IniFile(returnIniFile()).load();
    const auto read = [&](const char* key, std::int16_t def) {
        return parseIniInteger(doc.value(section, QLatin1String(key)).value_or(QString())).value_or(def);
    };
    const int left = read("Left", -1);
    const int top = read("Top", -1);
    const int width = read("Width", -1);
    const int height = read("Height", -1);
    const int state = read("wState", 0);

    // -1 marks a key that is missing or not a number; one such key among the four is enough to
    // ignore the stored rectangle.
    if (left == -1 || top == -1 || width == -1 || height == -1) {
        if (maximiseIfNone) {
            form->setWindowState(Qt::WindowMaximized);
        } else {
            centre(form);
        }
        return;
    }
    const Qt::WindowState wanted = intToWindowState(state);
    // Only the state is applied here; the stored position and size are not used.
    if (wanted != Qt::WindowNoState) {
        centre(form);
        form->setWindowState(wanted);
        return;
    }
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas << screen->availableGeometry();
    }
    form->move(fitOntoScreens(left, top, areas, primaryArea()));
    if (!keepSize) {
        form->resize(width, height);
    }
}

void WriteFormPosition(QWidget* form, const QString& section) {
    const int state = WindowStateToInt(form->windowState());
    QRect geometry(form->pos(), form->size());
    // While the window is maximised or minimised, its current rectangle is not the one to return
    // to, so the normal one is stored if Qt knows it.
    if (state != 0 && form->normalGeometry().isValid()) {
        geometry = form->normalGeometry();
    }
    // All five values are set in a single update, so they are handed over together.
    IniFile(returnIniFile()).update([&](IniDocument& doc) {
        doc.setValue(section, QStringLiteral("Left"), QString::number(geometry.left()));
        doc.setValue(section, QStringLiteral("Top"), QString::number(geometry.top()));
        doc.setValue(section, QStringLiteral("Width"), QString::number(geometry.width()));
        doc.setValue(section, QStringLiteral("Height"), QString::number(geometry.height()));
        doc.setValue(section, QStringLiteral("wState"), QString::number(state));
    });
}

}  // namespace foundation::settings
