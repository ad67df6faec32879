/*
 * Converts between seconds and three spin edits, and joins such a length to four radio buttons for
 * the interval kind. The individual length keeps its value while another kind is chosen; just its
 * enabled state and colour follow the buttons, through followChoice.
 */
#include "measuring/ui/editors/interval_choice.h"

#include "foundation/dialogs/spin_edit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>

#include <algorithm>

namespace measuring::editors {

namespace {

using foundation::dialogs::TMySpinEdit;

// One second short of a day: 24 * 3600 - 1.
constexpr std::int32_t kDaySeconds = 86399;
// One second short of a week: 7 * 86400 - 1.
constexpr std::int32_t kWeekSeconds = 604799;

TMySpinEdit* spinEdit(const QString& name, std::int32_t max) {
    auto* edit = new TMySpinEdit;
    edit->setObjectName(name);
    edit->setMinValue(0);
    edit->setMaxValue(max);
    edit->setMaximumWidth(56);
    edit->setValue(0);
    return edit;
}

QLabel* unitLabel(const QString& name, const QString& text) {
    auto* l = new QLabel(text);
    l->setObjectName(name);
    return l;
}

}  // namespace

HmsEdits::HmsEdits(const QString& prefix, QWidget* parent) : QWidget(parent) {
    hours_ = spinEdit(prefix + QStringLiteral("Stunden"), 99);
    minutes_ = spinEdit(prefix + QStringLiteral("Minuten"), 59);
    seconds_ = spinEdit(prefix + QStringLiteral("Sekunden"), 59);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(hours_);
    layout->addWidget(unitLabel(prefix + QStringLiteral("LabelH"), QStringLiteral("h")));
    layout->addWidget(minutes_);
    layout->addWidget(unitLabel(prefix + QStringLiteral("LabelM"), QStringLiteral("min")));
    layout->addWidget(seconds_);
    layout->addWidget(unitLabel(prefix + QStringLiteral("LabelS"), QStringLiteral("s")));
    layout->addStretch();
}

// A negative part counts as 0, so the result is not negative; 1 h, 2 min and 3 s give 3600 + 120 +
// 3 = 3723.
std::int32_t HmsEdits::seconds() const {
    const auto part = [](const TMySpinEdit* e) { return std::max(e->Value(), 0); };
    return part(hours_) * 3600 + part(minutes_) * 60 + part(seconds_);
}

// Negative lengths become 0. Hours are cut at 99 without carrying the rest over: 360061 is 100 h,
// 1 min and 1 s and shows as 99, 1 and 1.
void HmsEdits::setSeconds(std::int32_t seconds) {
    seconds = std::max(seconds, 0);
    hours_->setValue(std::min(seconds / 3600, 99));
    minutes_->setValue(seconds % 3600 / 60);
    seconds_->setValue(seconds % 60);
}

void HmsEdits::showEnabled(bool enabled) {
    for (TMySpinEdit* e : {hours_, minutes_, seconds_}) {
        e->setEnabled(enabled);
        QPalette p = e->palette();
        // A fresh QPalette holds the application's colours, so enabling brings back the normal
        // base colour and not the grey left in the edit's own palette.
        p.setColor(QPalette::Base,
                   enabled ? QPalette().color(QPalette::Base) : QPalette().color(QPalette::Button));
        e->setPalette(p);
    }
}

IntervalChoice::IntervalChoice(QWidget* parent) : QWidget(parent) {
    // The index serves as Kind value, group id and grid row, so both arrays have to keep the order
    // of the enum.
    const char* names[] = {"RBTag", "RBWoche", "RBMonat", "RBIndividuell"};
    const char* captions[] = {"Tagesinterval", "Wocheninterval", "Monatsinterval", "Individuel"};
    auto* group = new QButtonGroup(this);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        buttons_[i] = new QRadioButton(QString::fromUtf8(captions[i]));
        buttons_[i]->setObjectName(QString::fromLatin1(names[i]));
        group->addButton(buttons_[i], i);
        layout->addWidget(buttons_[i], i, 0);
    }
    length_ = new HmsEdits(QStringLiteral("SE"));
    layout->addWidget(length_, 3, 1);
    // A change of choice toggles two buttons, one off and one on; reacting to the second is
    // enough.
    connect(group, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            followChoice();
    });
    buttons_[kDay]->setChecked(true);
    followChoice();
}

int IntervalChoice::intervalType() const {
    for (int kind : {kIndividual, kMonth, kWeek, kDay}) {
        if (buttons_[kind]->isChecked())
            return kind;
    }
    return kIndividual;
}

// Out-of-range types are clamped: -1 selects the day, 7 the individual length. followChoice is
// called directly because a button that is already checked sends no toggle.
void IntervalChoice::setIntervalType(int type) {
    buttons_[std::clamp(type, 0, 3)]->setChecked(true);
    followChoice();
}

std::int32_t IntervalChoice::intervalLength() const {
    switch (intervalType()) {
        case kDay:
            return kDaySeconds;
        case kWeek:
            return kWeekSeconds;
        // Individual edits left at zero also give 0, so the length has to be read together with
        // intervalType.
        case kMonth:
            return 0;
        default:
            return individualSeconds();
    }
}

void IntervalChoice::followChoice() {
    length_->showEnabled(buttons_[kIndividual]->isChecked());
}

}  // namespace measuring::editors
