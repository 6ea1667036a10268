#include "widgets/program_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace bsql {

ProgramStyle::ProgramStyle(QStyle* base) : QProxyStyle(base) {}

QColor ProgramStyle::thumbColour(const QPalette& palette, bool pressed) {
    const QColor track = palette.color(QPalette::Button);
    const int factor = pressed ? 260 : 200;
    return track.lightness() > 128 ? track.darker(factor) : track.lighter(factor);
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarSlider)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The track and the arrows as the style draws them, then the thumb on top.
    QStyleOptionSlider rest(*bar);
    rest.subControls &= ~SC_ScrollBarSlider;
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);
    // Nothing to scroll: the bar shows no thumb, as a disabled one does.
    if (bar->maximum <= bar->minimum || !(bar->state & State_Enabled)) return;
    const QRect thumb = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
    if (!thumb.isValid()) return;
    const bool pressed =
        (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    // A margin across the bar, so the track shows on both sides of the thumb.
    const QRect inside = horizontal ? thumb.adjusted(1, 2, -1, -2) : thumb.adjusted(2, 1, -2, -1);
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(thumbColour(bar->palette, pressed));
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->drawRoundedRect(QRectF(inside), 2.0, 2.0);
    painter->restore();
}

void useProgramStyle() {
    // Whatever style the platform or the user chose stays underneath.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    QApplication::setStyle(new ProgramStyle(base));
}

}  // namespace bsql
