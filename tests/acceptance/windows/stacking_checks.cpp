/*
 * Takes the window manager's stacking order and turns it into test expectations and clicks that
 * land where a user could click. Widgets are matched to the order by window id through stackIndex,
 * and the checks compare those indices. uncoveredPoint uses the same comparison to find what may
 * cover a spot, and clickInto relies on it to choose where to click. The order is read anew for
 * each check, since it changes whenever a window is raised, opened or closed.
 */
#include "windows/stacking_checks.h"

#include "acceptance_row.h"
#include "program_rig.h"
#include "windows/x_session.h"

#include <QApplication>
#include <QAction>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace acceptance {

std::string nameOf(const QWidget* w) {
    return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
        .toStdString();
}

// With the order {7, 9, 4}, a window with id 9 gets 1; the -1 of an absent window sorts below
// every stacked one.
int stackIndex(const std::vector<unsigned long>& order, const QWidget* w) {
    const auto it = std::find(order.begin(), order.end(), static_cast<unsigned long>(w->winId()));
    return it == order.end() ? -1 : int(it - order.begin());
}

std::string stackText() {
    std::string out;
    for (const unsigned long id : stackingOrder())
        out += QStringLiteral(" 0x%1").arg(id, 0, 16).toStdString();
    return out;
}

// The order is fetched again on each poll, so a window that is stacked late still counts.
bool managed(const QWidget* w) {
    const bool stacked = waitFor([w] { return stackIndex(stackingOrder(), w) >= 0; }, 20000);
    if (!stacked)
        ADD_FAILURE() << nameOf(w) << " (0x" << std::hex << w->winId() << std::dec
                      << ") is not stacked:" << stackText();
    return stacked;
}

std::vector<std::string> windowsAbove(const QWidget* window) {
    const std::vector<unsigned long> order = stackingOrder();
    const int own = stackIndex(order, window);
    std::vector<std::string> above;
    // Program windows missing from the order have -1, which is never greater than own, so they
    // drop out.
    for (QWidget* w : programWindows())
        if (w != window && stackIndex(order, w) > own)
            above.push_back(nameOf(w));
    return above;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

void expectAbove(const QWidget* upper, const QWidget* lower, const std::string& when) {
    // Both indices come from one snapshot; two reads could straddle a restacking.
    const std::vector<unsigned long> order = stackingOrder();
    EXPECT_GT(stackIndex(order, upper), stackIndex(order, lower))
        << nameOf(upper) << " is not above " << nameOf(lower) << " " << when;
}

void expectOnTopOfTheProgram(const QWidget* dialog, const std::string& when) {
    ASSERT_TRUE(managed(dialog)) << nameOf(dialog) << " never showed " << when;
    // Comparing the joined names with an empty text makes a failure print which windows are above.
    EXPECT_EQ(joined(windowsAbove(dialog)), "") << "above " << nameOf(dialog) << " " << when;
}

std::optional<QPoint> uncoveredPoint(const QWidget* window, const QRect& area) {
    const std::vector<unsigned long> order = stackingOrder();
    const int own = stackIndex(order, window);
    std::vector<QRect> over;
    for (const QWidget* w : programWindows())
        if (w != window && stackIndex(order, w) > own)
            over.push_back(w->frameGeometry());
    // The free point nearest the middle (away from buttons at the edges).
    std::optional<QPoint> best;
    const QPoint middle = area.center();
    // Tries a grid of points 6 apart, 2 inside the edges: top 100 and height 20 give y = 102, 108
    // and 114. An area under 5 pixels wide or high yields no point.
    for (int y = area.top() + 2; y <= area.bottom() - 2; y += 6)
        for (int x = area.left() + 2; x <= area.right() - 2; x += 6) {
            const QPoint point(x, y);
            if (std::any_of(over.begin(), over.end(), [&](const QRect& r) { return r.contains(point); }))
                continue;
            if (!best || (point - middle).manhattanLength() < (*best - middle).manhattanLength())
                best = point;
        }
    return best;
}

QRect globalRect(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

void clickInto(QWidget* widget, const QRect& area) {
    std::optional<QPoint> point = uncoveredPoint(widget->window(), area);
    // Raising the window changes the order, so the point is looked up a second time afterwards.
    if (!point) {
        QWidget* window = widget->window();
        ASSERT_TRUE(activateWindow(window->winId()));
        EXPECT_TRUE(waitFor([window] { return QApplication::activeWindow() == window; }, 20000))
            << nameOf(window) << " did not come forward";
        point = uncoveredPoint(window, area);
    }
    ASSERT_TRUE(point.has_value()) << nameOf(widget) << " is covered everywhere";
    const QWidget* window = widget->window();
    // The click takes window coordinates: the screen point (340, 250) in a window whose origin is
    // (300, 200) becomes (40, 50).
    ASSERT_TRUE(clickInWindow(window->winId(), *point - window->mapToGlobal(QPoint(0, 0))));
    EXPECT_TRUE(waitFor([widget] { return QApplication::activeWindow() == widget->window(); }, 20000))
        << "the click did not reach " << nameOf(widget);
}

// Neither looks for covering windows nor waits for the effect; the caller checks what the click
// did.
bool clickOn(const QWidget* widget) {
    const QWidget* window = widget->window();
    return clickInWindow(window->winId(), widget->mapTo(window, widget->rect().center()));
}

void clickInto(QWidget* widget) {
    clickInto(widget, globalRect(widget));
}


void chooseLanguage(const QString& name) {
    QAction* action = entry(QStringLiteral("Sprache"));
    ASSERT_TRUE(action && action->isEnabled()) << "Sprache... (not measuring)";
    // Set up before the trigger, because its count is checked as soon as the trigger returns.
    ModalAnswer choice("frmSprache", [name](QWidget* window) {
        for (QRadioButton* item : window->findChildren<QRadioButton*>())
            if (item->text() == name)
                item->click();
        clickButton(window, "OkBtn");
    });
    action->trigger();
    EXPECT_EQ(choice.count(), 1) << "no language choice";
}

}  // namespace acceptance
