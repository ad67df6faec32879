/*
 * Lays out one tool button per entry of the caller's list and wires its click by position. The
 * first five share the move action, each with its own target; the last two run save and remove.
 */
#include "devconfig/ui/record_bar.h"

#include "foundation/controls/named_widget.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace devconfig::ui {

QHBoxLayout* recordBar(QWidget* owner, const RecordButtons& buttons, RecordActions actions) {
    static const char* const kSymbols[] = {"|<", "<", ">", ">|", "+", "✓", "−"};
    static const RecordMove kMoves[] = {RecordMove::First, RecordMove::Previous, RecordMove::Next,
                                        RecordMove::Last, RecordMove::New};
    auto* bar = new QHBoxLayout;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* b = foundation::controls::named(new QToolButton(owner), buttons[i].name);
        b->setText(QString::fromUtf8(kSymbols[i]));
        b->setToolTip(QString::fromUtf8(buttons[i].hint));
        bar->addWidget(b);
        std::function<void()> run;
        // Positions 0 to 4 take their target from kMoves, so 1 moves to Previous; 5 is save and 6
        // remove.
        if (i < std::size(kMoves))
            run = [move = actions.move, to = kMoves[i]] { move(to); };
        else
            run = i == 5 ? actions.save : actions.remove;
        QObject::connect(b, &QToolButton::clicked, owner, run);
    }
    bar->addStretch();
    return bar;
}

}  // namespace devconfig::ui
