#pragma once
// The diagram windows' keys in the program INI file, one typed reader (and writer) each: the standard
// headers that "Als Standard" stores, the one of the diagrams ([STANDARDDIASETTINGS]) and the one of
// the digital displays ([LEDSETTINGS], with the displays' digits), read when a window is made; the
// diagram manager's flags ([MULTIDIAMANAGER]); the cursor bars' width ([WUD]); the file-change
// printout's time axis ([DNMFCP]). Writers throw
// IniWriteError when the file cannot be written.

#include <QString>

#include <cstdint>

namespace diagrams::ui {

struct HeaderStandard {
    std::uint32_t textColour = 0;  // HeaderColor, a COLORREF or a system colour
    std::uint32_t background = 0;  // HeaderBackground
    std::uint32_t backEnd = 0;     // HeaderBackEnd: written only, a window starts with the background
    std::uint8_t alignment = 2;    // Alignment
};

// Caption text on the active caption colour, centred, by default.
HeaderStandard readDiagramHeaderStandard();
void writeDiagramHeaderStandard(const HeaderStandard& header);

// Black on 0x808000, centred, by default.
HeaderStandard readDisplayHeaderStandard();
struct DisplayDigits {
    std::int16_t beforePoint = 6;  // Vorkomma
    std::int16_t afterPoint = 2;   // Nachkomma
};
DisplayDigits readDisplayDigits();
// Vorkomma, Nachkomma, then the header's four keys.
void writeDisplayStandard(const DisplayDigits& digits, const HeaderStandard& header);

// [MULTIDIAMANAGER] MCMD, true: commands apply to every diagram. Read when the manager's tool bar is
// set up, written at each toggle.
bool readAllDiagramsFlag();
void writeAllDiagramsFlag(bool on);
// [MULTIDIAMANAGER] DAYCHANGE, true: the Y/t diagrams mark the change of day. Read and written as
// MCMD.
bool readDayChangeFlag();
void writeDayChangeFlag(bool on);
// [ABLAUFSTEUERUNG] Ablauf: the state of the main window's sequence control; the manager stores 2
// when it refuses a start.
inline constexpr std::int16_t kSequenceStartRefused = 2;
void writeSequenceStep(std::int16_t step);
// [WUD] POINTERWIDTH, 3: the width in pixels of the diagrams' cursor bars.
int readPointerWidth();

// [DNMFCP]: how the single-channel printout at a data-file change scales its time axis; read at
// each printout.
struct CustomerPrintSettings {
    int mainIndex = 18;                     // HAUPT: 86400 s
    int auxIndex = 17;                      // HILFS: 43200 s
    bool autoScale = true;                  // AUTOSKAL
    QString format = QStringLiteral("dd");  // FORMAT, at most 30 characters
    bool windowIsInterval = false;          // SKAL2INT
};
CustomerPrintSettings readCustomerPrintSettings();

}  // namespace diagrams::ui
