#pragma once
// The controls the averaging and sum dialogs share: a length as hours (0 to 99), minutes and seconds
// (0 to 59 each), and the choice of interval kind ("Tagesinterval", "Wocheninterval",
// "Monatsinterval", "Individuel") with the individual length, which is greyed unless "Individuel" is
// chosen. Main thread.

#include <QWidget>

#include <cstdint>

class QRadioButton;

namespace foundation::dialogs {
class TMySpinEdit;
}

namespace measuring::editors {

class HmsEdits : public QWidget {
    Q_OBJECT
public:
    // The names of the three edits start with prefix ("SE" gives "SEStunden", "SEMinuten", "SESekunden").
    explicit HmsEdits(const QString& prefix, QWidget* parent = nullptr);
    std::int32_t seconds() const;
    // Split into hours (seconds div 3600, at most 99), minutes and seconds.
    void setSeconds(std::int32_t seconds);
    // Enabled with the window colour, or disabled and greyed.
    void showEnabled(bool enabled);

    foundation::dialogs::TMySpinEdit* hours() const { return hours_; }
    foundation::dialogs::TMySpinEdit* minutes() const { return minutes_; }
    foundation::dialogs::TMySpinEdit* secondsEdit() const { return seconds_; }

private:
    foundation::dialogs::TMySpinEdit* hours_;
    foundation::dialogs::TMySpinEdit* minutes_;
    foundation::dialogs::TMySpinEdit* seconds_;
};

class IntervalChoice : public QWidget {
    Q_OBJECT
public:
    enum Kind { kDay = 0, kWeek = 1, kMonth = 2, kIndividual = 3 };

    explicit IntervalChoice(QWidget* parent = nullptr);

    // The kind as stored in "IType": 3 when "Individuel" or nothing is checked.
    int intervalType() const;
    void setIntervalType(int type);
    // The length the computation gets: 86399 a day, 604799 a week, 0 a month, else the individual length.
    std::int32_t intervalLength() const;
    std::int32_t individualSeconds() const { return length_->seconds(); }
    void setIndividualSeconds(std::int32_t seconds) { length_->setSeconds(seconds); }

    QRadioButton* button(Kind kind) const { return buttons_[kind]; }
    HmsEdits* lengthEdits() const { return length_; }

private:
    void followChoice();

    QRadioButton* buttons_[4];
    HmsEdits* length_;
};

}  // namespace measuring::editors
