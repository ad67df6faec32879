/*
 * Keeps one map from creation index to constructor, which registration fills or clears and
 * createDiagram looks up and calls.
 */
#include "diagrams/ui/dia_factory.h"

#include "diagrams/kinds.h"

#include <map>

namespace diagrams::ui {

namespace {
// Built at first use, so registrations made during static initialisation find it ready.
std::map<int, DiagramConstructor>& table() {
    static std::map<int, DiagramConstructor> kinds;
    return kinds;
}
}  // namespace

void registerDiagramKind(int creationIndex, DiagramConstructor constructor) {
    if (kindOfCreationIndex(creationIndex) < 0)
        return;
    if (constructor)
        table()[creationIndex] = std::move(constructor);
    else
        table().erase(creationIndex);
}

TDiaWithTop* createDiagram(int creationIndex, QWidget* parent) {
    const auto it = table().find(creationIndex);
    if (it == table().end())
        return nullptr;
    return it->second(parent);
}

}  // namespace diagrams::ui
