#pragma once
// The main window's own keys in the program INI file, one typed reader (and writer where the main
// window writes) per key, and the installation's variant switches.
//
// Every reader goes to the file when called and falls back to the key's default. Writers throw
// foundation::settings::IniWriteError when the file cannot be written.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace mainwindow {

// [Visual] SplitPos: width of the picture-screen panel, 200.
std::int16_t readSplitPos();
void writeSplitPos(std::int16_t width);
// [Background] visible: the background pictures of the diagram area are shown, true.
bool readBackgroundVisible();
void writeBackgroundVisible(bool visible);
// [Hintergrund] Farbe: colour of the diagram area as a COLORREF (0x00BBGGRR), 10247233.
std::uint32_t readBackgroundColour();
void writeBackgroundColour(std::uint32_t colorref);
// [SYSTEM] Hints: the window's hints are shown, true.
bool readHints();
void writeHints(bool on);
// [SYSTEM] VIEWSIZE: width of the views panel in pixels, 200 (1 folded).
std::int16_t readViewSize();
void writeViewSize(std::int16_t width);
// [SYSTEM] Channellist: the channel list window opens at start, false.
bool readChannelListAtStart();
// [HALVOR] DOLOAD (false) and LOADONSTART (empty): a document opened as a configuration when the
// command line names none.
struct LoadOnStart {
    bool doLoad = false;
    QString document;
};
LoadOnStart readLoadOnStart();
// [SPStreams] Create: a memory read-out also writes the raw read-out streams to files, false; read at
// every read-out.
bool readCreateReadoutStreams();
// [Lastopened]: the documents opened last, newest first, as a string list (COUNT, ITEM0 ..); read at
// start, written whole at every change. Empty by default.
QStringList readDocumentHistory();
void writeDocumentHistory(const QStringList& names);

// The colour of the diagram area with the WendrikVariant (0xC0840F as a COLORREF).
inline constexpr std::uint32_t kWendrikBackground = 12616719;

// Switches of an installation, fixed for a run: read once at start from [Variant] (each key named as
// the switch; all off by default except isTalvenor50Anpassung).
struct InstallationOptions {
    bool wendrikVariant = false;        // fixed diagram-area colour, no views panel
    bool talvenorVariant = false;       // administrator rights for the system tables and memory clearing
    bool isHalvorSpec = false;          // rules run in every cycle
    bool isWendrikXML = false;          // value texts with a point and no trailing blank
    bool hasEventDatabase = false;      // events in the event database instead of event files
    bool isQuellis = false;             // the event filter by an exact list of channels
    bool dunmoreVariant = false;        // the file-change printout prints the period before, per line
    bool isTalvenor50Anpassung = true;  // user accounts, whole event files
    bool tolvarVariant = false;         // one fixed online text file, rewritten every cycle
};
InstallationOptions readInstallationOptions();

}  // namespace mainwindow
