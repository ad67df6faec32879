#pragma once
// How the dialogs show a formula variable of a line, and back: `tMultiLine.LongName` gives the view
// form of a line's formula name (name, unit and formula or description, tab-separated), the form the
// variable lists show (VarTabFillListe); `tMultiLine.ShortName` turns a picked entry back into the
// formula name. Names of no line (user variables) stay as they are. Main thread.

#include <QString>

namespace measuring::list {
class tMultiLine;
}

namespace measuring::formula {

// The view form of the first line whose formula name equals name exactly; name itself when none.
QString LongName(const list::tMultiLine& lines, const QString& name);
// The formula name of the first line whose view form equals text exactly; text itself when none.
QString ShortName(const list::tMultiLine& lines, const QString& text);

}  // namespace measuring::formula
