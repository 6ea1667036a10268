/*
 * Works out the menu commands and captions from the mode a set was started in, and from nothing
 * else. It starts from MenuState's defaults, which offer everything, and each mode turns off or
 * renames only what differs from them.
 */
#include "session/menu_state.h"

#include <QCoreApplication>

namespace bsql {

MenuState menuState(Mode startedMode) {
    MenuState state;
    switch (startedMode) {
        case Mode::OwnStatements:
            state.testMenuShown = false;
            state.questionOrderShown = false;
            state.questionOrder = false;
            state.questionScrollBarShown = false;
            break;
        case Mode::PractiseQuestions:
        case Mode::TestYourself:
            state.testMenuShown = false;
            state.afterCorrectTitle =
                QCoreApplication::translate("bsql::MenuState", "&When correct answer");
            state.clearCaption =
                QCoreApplication::translate("bsql::MenuState", "&Clear SQL, next question");
            state.showResultsClearCaption = QCoreApplication::translate(
                "bsql::MenuState", "Show results, c&lear SQL, next question");
            break;
        // The test turns off the whole Options menu, so the mode cannot be changed again until the
        // program ends. Spelling, question order and the after-correct choice keep their defaults.
        case Mode::Test:
            state.showResults = false;
            state.updateDatabase = false;
            state.options = false;
            break;
    }
    return state;
}

}  // namespace bsql
