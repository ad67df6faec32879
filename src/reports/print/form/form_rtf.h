#pragma once
// The RTF export of a prepared form report: every band row (form_prepare.h, exportRows) becomes one
// table row, each memo one cell whose right edge is the memo's right edge on the page, stretched by a
// horizontal scale so that the texts of a word processor's fonts fit. Fonts (size, bold, italic,
// underline) and alignment stay; line breaks in a memo stay line breaks in its cell.

#include "reports/print/form/form_prepare.h"

#include <QByteArray>

namespace reports::print::form {

// The document as RTF bytes (ASCII; other characters as \u escapes).
QByteArray exportRtf(const PreparedReport& report, double horizontalScale = 1.3);

}  // namespace reports::print::form
