#pragma once

#include <QFont>

// The fonts of the windows: "MS Sans Serif" for labels, boxes and buttons and
// "Courier New" for the aligned lists. Where "MS Sans Serif" is not installed,
// a sans-serif of about its width takes its place (Arial, or Liberation Sans,
// which has Arial's widths), so that captions fit the positions the windows
// give in twips; without any of them, and for "Courier New", the platform's
// own sans-serif or fixed-pitch font. "Arial" for the requirements list, or
// the font of the same metrics that stands in.

QFont SansFont(qreal pointSize, bool bold = false);
QFont FixedFont(qreal pointSize);
QFont ArialFont(qreal pointSize);
