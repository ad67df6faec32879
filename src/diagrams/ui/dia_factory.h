#pragma once
// The kind table of the diagram manager: a creation index (0..9) names a diagram class. Each kind's
// class registers its constructor here when it is built into the program; an index whose class is
// not registered creates nothing, like an unknown index. Main thread only.

#include <functional>

class QWidget;

namespace diagrams::ui {

class TDiaWithTop;

using DiagramConstructor = std::function<TDiaWithTop*(QWidget* parent)>;

// Registers (an empty constructor removes) the class of a creation index.
void registerDiagramKind(int creationIndex, DiagramConstructor constructor);
// A new diagram of the creation index, or nullptr.
TDiaWithTop* createDiagram(int creationIndex, QWidget* parent);

}  // namespace diagrams::ui
