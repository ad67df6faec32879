#pragma once
// The button bar of the dialogs that edit a table one record at a time (units, user sensors): first,
// previous, next, last, new, save and delete, as tool buttons with their names and hints.

#include "devconfig/record_navigation.h"

#include <array>
#include <functional>

class QHBoxLayout;
class QWidget;

namespace devconfig::ui {

struct RecordButton {
    const char* name;
    const char* hint;
};
// In the order first, previous, next, last, new, save, delete.
using RecordButtons = std::array<RecordButton, 7>;

struct RecordActions {
    std::function<void(RecordMove)> move;
    std::function<void()> save;
    std::function<void()> remove;
};

// The bar with the seven buttons and a stretch after them; the caller adds what follows.
QHBoxLayout* recordBar(QWidget* owner, const RecordButtons& buttons, RecordActions actions);

}  // namespace devconfig::ui
