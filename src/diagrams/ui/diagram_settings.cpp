/*
 * Reads and writes typed settings under fixed section and key names in the program's INI file.
 * Each reader passes its default along with the key. The header standards of the diagrams and of
 * the displays share readHeaderStandard and writeHeaderStandard and differ in section and
 * defaults. Values are not kept between calls, so each read asks the INI functions again.
 */
#include "diagrams/ui/diagram_settings.h"

#include "diagrams/ui/colours.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_folder.h"

#include <QString>

namespace diagrams::ui {

namespace {

namespace diagram_ini = foundation::settings;

const QString kDiagramHeaderSection = QStringLiteral("STANDARDDIASETTINGS");
const QString kDisplaySection = QStringLiteral("LEDSETTINGS");
const QString kManagerSection = QStringLiteral("MULTIDIAMANAGER");

HeaderStandard readHeaderStandard(const QString& section, const HeaderStandard& defaults) {
    HeaderStandard h = defaults;
    // The INI functions take signed 32-bit numbers, so colours are cast both ways without losing a
    // bit: the system colour 0xFF000002 is passed as -16777214 and comes back as 0xFF000002.
    h.textColour = static_cast<std::uint32_t>(diagram_ini::ReadIniLongInt(
        section, QStringLiteral("HeaderColor"), static_cast<std::int32_t>(h.textColour)));
    h.background = static_cast<std::uint32_t>(diagram_ini::ReadIniLongInt(
        section, QStringLiteral("HeaderBackground"), static_cast<std::int32_t>(h.background)));
    // The end colour follows the background just read, so the defaults' own end colour is
    // overwritten here too.
    h.backEnd = h.background;
    h.alignment = static_cast<std::uint8_t>(
        diagram_ini::ReadIniInteger(section, QStringLiteral("Alignment"), h.alignment));
    return h;
}

void writeHeaderStandard(const QString& section, const HeaderStandard& h) {
    diagram_ini::WriteIniLongInt(section, QStringLiteral("HeaderColor"),
                                 static_cast<std::int32_t>(h.textColour));
    diagram_ini::WriteIniLongInt(section, QStringLiteral("HeaderBackground"),
                                 static_cast<std::int32_t>(h.background));
    diagram_ini::WriteIniLongInt(section, QStringLiteral("HeaderBackEnd"),
                                 static_cast<std::int32_t>(h.backEnd));
    diagram_ini::WriteIniLongInt(section, QStringLiteral("Alignment"), h.alignment);
}

}  // namespace

HeaderStandard readDiagramHeaderStandard() {
    // The defaults stand in the order text colour, background, end colour, alignment; 2 is
    // centred.
    return readHeaderStandard(kDiagramHeaderSection, {clCaptionText, clActiveCaption, clActiveCaption, 2});
}

void writeDiagramHeaderStandard(const HeaderStandard& header) {
    writeHeaderStandard(kDiagramHeaderSection, header);
}

HeaderStandard readDisplayHeaderStandard() {
    return readHeaderStandard(kDisplaySection, {0, 0x808000, 0x808000, 2});
}

DisplayDigits readDisplayDigits() {
    DisplayDigits d;
    // The struct's initial values, 6 and 2, serve as the defaults.
    d.beforePoint = diagram_ini::ReadIniInteger(kDisplaySection, QStringLiteral("Vorkomma"), d.beforePoint);
    d.afterPoint = diagram_ini::ReadIniInteger(kDisplaySection, QStringLiteral("Nachkomma"), d.afterPoint);
    return d;
}

bool readAllDiagramsFlag() {
    return diagram_ini::ReadIniBoolean(kManagerSection, QStringLiteral("MCMD"), true);
}

void writeAllDiagramsFlag(bool on) {
    diagram_ini::WriteIniBoolean(kManagerSection, QStringLiteral("MCMD"), on);
}

bool readDayChangeFlag() {
    return diagram_ini::ReadIniBoolean(kManagerSection, QStringLiteral("DAYCHANGE"), true);
}

void writeDayChangeFlag(bool on) {
    diagram_ini::WriteIniBoolean(kManagerSection, QStringLiteral("DAYCHANGE"), on);
}

void writeSequenceStep(std::int16_t step) {
    diagram_ini::WriteIniInteger(QStringLiteral("ABLAUFSTEUERUNG"), QStringLiteral("Ablauf"), step);
}

CustomerPrintSettings readCustomerPrintSettings() {
    constexpr int kFormatLength = 30;
    const QString section = QStringLiteral("DNMFCP");
    // One snapshot serves all five keys, so the settings belong together even if the file is
    // written meanwhile.
    const diagram_ini::IniSnapshot ini(diagram_ini::returnIniFile());
    CustomerPrintSettings s;
    s.mainIndex = ini.readLongInt(section, QStringLiteral("HAUPT"), s.mainIndex);
    s.auxIndex = ini.readLongInt(section, QStringLiteral("HILFS"), s.auxIndex);
    s.autoScale = ini.readBoolean(section, QStringLiteral("AUTOSKAL"), s.autoScale);
    // The cut to 30 characters applies to the stored text and to the default alike.
    s.format = ini.readString(section, QStringLiteral("FORMAT"), s.format).left(kFormatLength);
    s.windowIsInterval = ini.readBoolean(section, QStringLiteral("SKAL2INT"), s.windowIsInterval);
    return s;
}

int readPointerWidth() {
    return diagram_ini::ReadIniInteger(QStringLiteral("WUD"), QStringLiteral("POINTERWIDTH"), 3);
}

void writeDisplayStandard(const DisplayDigits& digits, const HeaderStandard& header) {
    // Each key is a write of its own. If one throws, the writes after it are not made, while the
    // earlier ones have already been carried out: digits first, then the header.
    diagram_ini::WriteIniLongInt(kDisplaySection, QStringLiteral("Vorkomma"), digits.beforePoint);
    diagram_ini::WriteIniLongInt(kDisplaySection, QStringLiteral("Nachkomma"), digits.afterPoint);
    writeHeaderStandard(kDisplaySection, header);
}

}  // namespace diagrams::ui
