/*
 * Gathers the sizes of window parts from the Qt style, the application font and the primary screen
 * into one shared object. The object is built on the first SystemMetrics call, and its constructor
 * takes the readings through CacheMetrics. Later changes of style, font or screen stay unseen
 * until CacheMetrics runs again or the object is freed and rebuilt.
 */
#include "foundation/util/ui/system_metrics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>

#include <algorithm>
#include <memory>

namespace foundation::util {

namespace {

std::unique_ptr<TSystemMetrics> instance;

}  // namespace

void TSystemMetrics::CacheMetrics() {
    const QStyle* style = QApplication::style();
    // A metric of zero or below counts as not offered, so it gets the same fallback as a missing
    // style.
    const auto metric = [style](QStyle::PixelMetric which, int fallback) {
        const int value = style != nullptr ? style->pixelMetric(which) : 0;
        return value > 0 ? value : fallback;
    };

    cxBorder = cyBorder = 1;
    cxFrame = cyFrame = metric(QStyle::PM_MdiSubWindowFrameWidth, 4);
    cxDlgFrame = cyDlgFrame = metric(QStyle::PM_DefaultFrameWidth, 3);

    const int fontHeight = QFontMetrics(QApplication::font()).height();
    cyMenu = static_cast<std::int16_t>(std::max(
        fontHeight + 2 * metric(QStyle::PM_MenuBarVMargin, 2) + 2 * metric(QStyle::PM_MenuBarItemSpacing, 2),
        19));
    // Set before cxSize, cyFullScreen and cyMin, which are derived from it.
    cyCaption = static_cast<std::int16_t>(metric(QStyle::PM_TitleBarHeight, 22));
    cxSize = cySize = cyCaption - 4;

    const int scrollExtent = metric(QStyle::PM_ScrollBarExtent, 17);
    cxHScroll = cyHScroll = cxVScroll = cyVScroll = scrollExtent;
    cxHThumb = cyVThumb = std::max(scrollExtent, metric(QStyle::PM_ScrollBarSliderMin, scrollExtent));

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    cxFullScreen = available.width();
    cyFullScreen = available.height() - cyCaption;

    // With the fallbacks 22, 18 and 4 this gives 4 * 18 + 2 * 4 + 40 = 120 wide and 22 + 8 = 30
    // high.
    cxMin = cxMinTrack = 4 * cxSize + 2 * cxFrame + 40;
    cyMin = cyMinTrack = cyCaption + 2 * cyFrame;

    cxCursor = cyCursor = 32;
    cxIcon = cyIcon = metric(QStyle::PM_LargeIconSize, 32);

    const QStyleHints* hints = QGuiApplication::styleHints();
    cxDoubleClk = cyDoubleClk = hints != nullptr ? std::max(hints->mouseDoubleClickDistance(), 1) * 2 : 4;

    cxIconSpacing = cxIcon + 43;  // the classic 75 at 32-pixel icons
    cyIconSpacing = cyIcon + 2 * fontHeight + 8;
}

TSystemMetrics& SystemMetrics() {
    if (!instance) {
        instance = std::make_unique<TSystemMetrics>();
    }
    // The reference dangles after FreeSystemMetrics, so callers should ask again instead of
    // keeping it.
    return *instance;
}

void FreeSystemMetrics() {
    instance.reset();
}

}  // namespace foundation::util
