#pragma once
// Sizes of window parts, read once from the style and the screen and kept for the diagram windows,
// which lay out their scroll bars and frames with them. The values approximate the classic metrics of
// the same names; where the style offers no counterpart a usual size is taken.

#include <cstdint>

namespace foundation::util {

class TSystemMetrics {
public:
    TSystemMetrics() { CacheMetrics(); }

    // Reads the thirty values; needs a QApplication.
    void CacheMetrics();

    std::int32_t cxBorder = 0;
    std::int32_t cyBorder = 0;
    std::int32_t cxFrame = 0;
    std::int32_t cyFrame = 0;
    std::int32_t cxDlgFrame = 0;
    std::int32_t cyDlgFrame = 0;
    std::int16_t cyMenu = 0;
    std::int16_t cyCaption = 0;
    std::int32_t cxSize = 0;
    std::int32_t cySize = 0;
    std::int32_t cxHScroll = 0;
    std::int32_t cyHScroll = 0;
    std::int32_t cxVScroll = 0;
    std::int32_t cyVScroll = 0;
    std::int32_t cxHThumb = 0;
    std::int32_t cyVThumb = 0;
    std::int32_t cxFullScreen = 0;
    std::int32_t cyFullScreen = 0;
    std::int32_t cxMin = 0;
    std::int32_t cyMin = 0;
    std::int32_t cxMinTrack = 0;
    std::int32_t cyMinTrack = 0;
    std::int32_t cxCursor = 0;
    std::int32_t cyCursor = 0;
    std::int32_t cxIcon = 0;
    std::int32_t cyIcon = 0;
    std::int32_t cxDoubleClk = 0;
    std::int32_t cyDoubleClk = 0;
    std::int32_t cxIconSpacing = 0;
    std::int32_t cyIconSpacing = 0;
};

// The program-wide instance, created on first use (on the GUI thread, with a QApplication).
TSystemMetrics& SystemMetrics();
// Frees the program-wide instance at program end; a later SystemMetrics() reads the values anew.
void FreeSystemMetrics();

}  // namespace foundation::util
