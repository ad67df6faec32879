#pragma once
// Colours of the diagram windows: stored colours are COLORREF values (0x00BBGGRR); a value with the
// high byte 0xFF names a system colour by its index (button face 15, button shadow 16, button
// highlight 20, active caption 2, caption text 9), which the window's palette answers.

#include <QColor>
#include <QPalette>

#include <cstdint>

namespace diagrams::ui {

inline constexpr std::uint32_t kSystemColour = 0xFF000000;
inline constexpr std::uint32_t clBtnFace = kSystemColour | 15;
inline constexpr std::uint32_t clBtnShadow = kSystemColour | 16;
inline constexpr std::uint32_t clBtnHighlight = kSystemColour | 20;
inline constexpr std::uint32_t clActiveCaption = kSystemColour | 2;
inline constexpr std::uint32_t clCaptionText = kSystemColour | 9;
inline constexpr std::uint32_t clBlack = 0x000000;
inline constexpr std::uint32_t clYellow = 0x00FFFF;
inline constexpr std::uint32_t clTeal = 0x808000;
inline constexpr std::uint32_t clWhite = 0xFFFFFF;

QColor toQColor(std::uint32_t colour, const QPalette& palette);

}  // namespace diagrams::ui
