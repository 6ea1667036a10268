#pragma once

#include <QColor>
#include <QLabel>
#include <QPalette>

namespace bsql {

// A label drawn in colours of its own, filled, as the exercise window's captions and the
// diagram's names are.
inline void paintLabel(QLabel* label, const QColor& background, const QColor& text) {
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    label->setPalette(palette);
}

}  // namespace bsql
