#include "program/qt_prompts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "common/name_lists.h"

namespace bsql {
namespace {

struct Shown {
    QString title;
    QString text;
    int width = 0;
};

// Asks through the real message box and answers it as soon as it is on screen.
Shown askAndAnswer(QtPrompts& prompts, const PromptRequest& request) {
    Shown shown;
    QTimer::singleShot(0, qApp, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shown = {box->windowTitle(), box->text(), box->width()};
        box->defaultButton()->click();
    });
    prompts.ask(request);
    return shown;
}

// A box with a short text is still wide enough for its title in a title bar of bold type with
// the window's icon and buttons beside it.
TEST(QtPromptsTest, ABoxIsAtLeastAsWideAsItsTitleBar) {
    QtPrompts prompts;
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    const struct {
        const char* text;
        const char* title;
        PromptButtons buttons;
    } cases[] = {
        {"DROP VIEW v", "", PromptButtons::Ok},
        {"DELETE FROM tblTaxArea", "", PromptButtons::Ok},
        {"x", "Download completed", PromptButtons::Ok},
        {"Quit?", "Are you sure you want to exit now", PromptButtons::YesNo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const PromptAnswer first =
            c.buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::No;
        const Shown shown =
            askAndAnswer(prompts, {QString::fromLatin1(c.text), QString::fromLatin1(c.title),
                                   PromptIcon::None, c.buttons, first});
        const QString title = *c.title ? QString::fromLatin1(c.title) : kApplicationTitle;
        ASSERT_EQ(shown.title, title);
        EXPECT_EQ(shown.text, QString::fromLatin1(c.text));
        EXPECT_GE(shown.width, metrics.horizontalAdvance(title) + 3 * metrics.height());
    }
}

}  // namespace
}  // namespace bsql
