#pragma once

#include <QColor>
#include <QPalette>
#include <QProxyStyle>

namespace bsql {

// The program's look: the platform's style, with the thumb of every scroll bar drawn darker than
// its track. Fusion draws the thumb light on a grey track, so a thumb that fills most of the
// track leaves a short grey piece at the far end that reads as the thumb, at the wrong end: the
// view seems to be at the bottom when it is at the top, and dragging that piece pages back.
class ProgramStyle : public QProxyStyle {
public:
    explicit ProgramStyle(QStyle* base = nullptr);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;

    // The thumb's colour: at least 3:1 against the track, darker on a light palette and lighter
    // on a dark one, and stronger while it is pressed.
    static QColor thumbColour(const QPalette& palette, bool pressed);
};

// Gives the application the program's look; called before the first window is made.
void useProgramStyle();

}  // namespace bsql
