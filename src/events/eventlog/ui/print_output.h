#pragma once
// Where a finished event printout goes: the print layer's preview (waiting until it is closed) or the
// printer. Tests set a replacement that keeps the document (a PDF, the page dump) instead.

#include <functional>

namespace reports::print {
class tMyVPE;
}

namespace events::eventlog {

using PrintOutput = std::function<void(reports::print::tMyVPE& document, bool preview)>;
// Empty: the print layer's preview or printer.
void setPrintOutput(PrintOutput output);
const PrintOutput& printOutput();

}  // namespace events::eventlog
