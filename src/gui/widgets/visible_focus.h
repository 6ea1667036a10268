#pragma once

#include <QString>
#include <QWidget>

namespace bsql {

// The colour of a focused control's frame: dark blue, 10:1 against white and 5.5:1 against the
// window's green.
inline const char* focusFrameColour() {
    return "#0b3d91";
}

// A text box or grid shows it has the focus by a 2-pixel frame in the focus colour; without the
// focus its frame is the usual thin grey one, so nothing moves when the focus comes or goes.
inline void showFocusClearly(QWidget* box) {
    const QString type = QString::fromLatin1(box->metaObject()->className());
    box->setStyleSheet(QStringLiteral("%1 { border: 2px solid #a0a0a0; } "
                                      "%1:focus { border: 2px solid %2; }")
                           .arg(type, QLatin1String(focusFrameColour())));
}

}  // namespace bsql
