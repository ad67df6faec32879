#pragma once
// The measurement set-up prints itself into the current print document (MyVPE): the file
// information, the measuring cycle and one block per active channel, each section below the one
// before. Every call answers the vertical position below what it wrote; without a current document
// nothing is written and y comes back.
//
// Main thread only (the print document's thread).

#include "logger/setup/setup_printout.h"

#include <QString>

namespace logger::setup {
class DArudezo;
}

namespace logger::setup::ui {

// The whole printout from the left edge x and the top line y.
int PrintMessAufbau(const DArudezo& setup, int x, int y);
int PrintFileInfo(const DArudezo& setup, int x, int y);
int PrintZyklus(const DArudezo& setup, int x, int y);
// The program's line list and tables name the channels.
int PrintChannels(const DArudezo& setup, int x, int y);

// The text at (x, y) in the document's current font; y becomes the position below it, or the top
// of the new page when the text moved on to one. An empty text writes nothing.
void PrintString(int x, int& y, const QString& text);

// One worked-out section (heading, rows), for callers with sources of their own.
int printSection(const PrintoutSection& section, int x, int y);

}  // namespace logger::setup::ui
