#pragma once
// The owners the program plugs into the slots of the measuring and events libraries that ask for
// their logic: the alarm code's view of the system tables, the actuator manager and the line list;
// the alarm printout rule's samples and line texts; the formula lines' whole-line statistics and
// recompiled statistics; the line texts' device and channel descriptions; the XML settings; the
// store operations' message processing. ProgramObjects calls these while it makes and frees the
// program's objects. Main thread.

namespace measuring::formula {
class FormulaLines;
}

namespace mainwindow {

void wireMeasuringOwners(measuring::formula::FormulaLines& formulas);
void wireEventsOwners();
// Empties every slot the two functions filled.
void unwireOwners();

}  // namespace mainwindow
