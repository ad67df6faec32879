#pragma once
// Stored blocks of diagram windows written by hand from the layout tables, for the codec and window
// tests: plain byte pokes at the documented offsets, independent of the codecs under test.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>

namespace diagrams_test {

inline void poke8(QByteArray& b, int at, std::uint8_t v) {
    b[at] = static_cast<char>(v);
}
inline void poke16(QByteArray& b, int at, std::int16_t v) {
    std::memcpy(b.data() + at, &v, 2);
}
inline void poke32(QByteArray& b, int at, std::uint32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}
inline void pokeString(QByteArray& b, int at, const QByteArray& text) {
    poke8(b, at, static_cast<std::uint8_t>(text.size()));
    std::memcpy(b.data() + at + 1, text.constData(), static_cast<std::size_t>(text.size()));
}

// The window record of a window at (30, 40) 450 x 200 with handle 7, visible, adaptation block
// path "C:\DATA\A.RLM", flag 1, local cycle 5, mean on; background button face, raised outer bevel.
inline QByteArray windowRecordFixture() {
    QByteArray b(291, '\0');
    poke32(b, 0, 7);
    poke8(b, 4, 1);            // area bound
    poke32(b, 5, 0xFF00000F);  // background: button face
    poke8(b, 9, 1);            // framed
    poke32(b, 10, 0);          // frame colour black
    poke8(b, 14, 0);           // inner bevel none
    poke8(b, 15, 2);           // outer bevel raised
    poke16(b, 16, 1);          // bevel width
    poke8(b, 18, 1);           // sizeable
    poke8(b, 19, 1);           // moveable
    poke8(b, 23, 1);           // draw on sizeing
    poke8(b, 26, 1);           // use bitmap
    poke16(b, 27, 30);
    poke16(b, 29, 40);
    poke16(b, 31, 450);
    poke16(b, 33, 200);
    poke32(b, 44, 0xFFFFFFFF);  // caller handle -1
    poke32(b, 49, 0x81882138);
    pokeString(b, 53, "C:\\DATA\\A.RLM");
    poke8(b, 144, 1);
    poke32(b, 154, 5);
    poke8(b, 158, 1);
    poke8(b, 159, 1);
    poke32(b, 160, 0xADFC879A);
    return b;
}

// Tagged line references.
inline QByteArray lineRefsFixture(std::int32_t handle1, std::int32_t handle2) {
    QByteArray b(30, '\0');
    poke32(b, 0, 0xED617968);
    poke16(b, 4, 2);
    poke32(b, 6, static_cast<std::uint32_t>(handle1));
    poke32(b, 10, 5);
    poke32(b, 14, 1);
    poke32(b, 18, static_cast<std::uint32_t>(handle2));
    poke32(b, 22, 5);
    poke32(b, 26, 2);
    return b;
}

// A header record: lowered bevel, teal on white text, centred, bold Arial 9.
inline QByteArray headerRecordFixture(const QByteArray& text) {
    QByteArray b(523, '\0');
    poke8(b, 0, 1);
    poke32(b, 1, 0x808000);
    poke32(b, 5, 0xFFFFFF);
    pokeString(b, 9, text);
    poke8(b, 265, 2);
    poke8(b, 266, 1);
    poke32(b, 267, 0x808000);
    pokeString(b, 271, "Arial");
    poke16(b, 292, 9);
    poke8(b, 294, 1);
    poke32(b, 298, 0xFACEECAF);
    return b;
}

}  // namespace diagrams_test
