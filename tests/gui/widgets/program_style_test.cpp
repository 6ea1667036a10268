#include "widgets/program_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <cmath>

#include "dialogs/mode_dialog.h"
#include "test_support.h"
#include "window_parts.h"

namespace bsql {
namespace {

double luminance(QColor colour) {
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double contrast(QColor a, QColor b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The option the bar paints itself with.
QStyleOptionSlider paintedOption(const QScrollBar* bar) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    return option;
}

struct Painted {
    QRect thumb;
    QColor thumbColour;
    QColor trackColour;  // the track beyond the thumb, where the view can still go
};

// Where the bar draws its thumb, and the colours a person sees of it and of the free track.
Painted paint(QScrollBar* bar) {
    const QStyleOptionSlider option = paintedOption(bar);
    QStyle* style = bar->style();
    Painted painted;
    painted.thumb =
        style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    const QRect free = style->subControlRect(
        QStyle::CC_ScrollBar, &option,
        bar->value() == bar->minimum() ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage,
        bar);
    const QImage image = bar->grab().toImage();
    painted.thumbColour = image.pixelColor(painted.thumb.center());
    painted.trackColour = image.pixelColor(free.center());
    return painted;
}

// A text a few lines longer than its box, as the mode dialog's is: the thumb fills most of the
// track. At the top of the text the thumb is at the top of the bar, and it is the part that
// stands out, not the piece of track below it; at the end both are the other way round.
TEST(ProgramStyle, TheThumbIsWhereTheViewIsAndStandsOutFromTheTrack) {
    testing::ScriptedPrompts prompts;
    ModeDialog dialog(prompts, [](Mode, const QString&) {});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QPlainTextEdit* help = ui::helpView(&dialog);
    struct Case {
        const char* name;
        int lines;  // of text in a box of about 20
    };
    for (const Case& c : {Case{"a few lines hidden", 24}, Case{"many lines hidden", 200}}) {
        SCOPED_TRACE(c.name);
        QStringList lines;
        for (int i = 0; i < c.lines; ++i) lines << QStringLiteral("line %1").arg(i + 1);
        help->setPlainText(lines.join(QLatin1Char('\n')));
        QScrollBar* bar = help->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);

        bar->setValue(bar->minimum());
        const Painted top = paint(bar);
        bar->setValue(bar->maximum());
        const Painted bottom = paint(bar);

        EXPECT_LT(top.thumb.top(), bottom.thumb.top());
        EXPECT_LT(top.thumb.center().y(), bar->height() / 2 + 1);
        EXPECT_GT(bottom.thumb.center().y(), bar->height() / 2 - 1);
        for (const Painted& p : {top, bottom}) {
            EXPECT_GE(contrast(p.thumbColour, p.trackColour), 3.0)
                << p.thumbColour.name().toStdString() << " on "
                << p.trackColour.name().toStdString();
            // On the light palette the thumb is the dark part.
            EXPECT_LT(luminance(p.thumbColour), luminance(p.trackColour));
        }
    }
}

// Every window gets the look from the application.
TEST(ProgramStyle, TheApplicationUsesIt) {
    EXPECT_NE(dynamic_cast<ProgramStyle*>(QApplication::style()), nullptr);
}

}  // namespace
}  // namespace bsql
