#pragma once
// The wind rose's arithmetic without a painter: the dial's centre and radius in a picture, points
// given as percent of the radius and degrees clockwise from north, the pointer's angle, the centre
// text and the clamps of the rose's lengths.

#include <QLocale>
#include <QPoint>
#include <QSize>
#include <QString>

namespace diagrams::items {

// To the nearest whole number, halves to even.
int roundHalfEven(double v);

struct Dial {
    QPoint centre;
    int radius = 0;
};
// Radius half the shorter side (halves to even), centre at half width and height (truncated).
Dial dialIn(QSize picture);
// `CalcPointInCircle`: the point at percent of the radius, degrees clockwise from north.
QPoint pointInCircle(const Dial& dial, double percent, double degrees);

// The pointer's angle: brought into 0 .. 360 (360 itself stays).
double pointerAngle(double degrees);
// The centre text: the value itself with 2 decimals, a blank and the degree sign.
QString roseText(double degrees, const QLocale& locale = QLocale::system());

// Lengths of rose points, pointer and tick position: 10 .. 100 percent.
int clampRosePercent(int percent);
// A normal degree tick: 1 .. 15 percent; a long one: 2 .. 16.
int clampNormalTick(int percent);
int clampLongTick(int percent);

}  // namespace diagrams::items
