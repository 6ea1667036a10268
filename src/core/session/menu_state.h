#pragma once

#include <QCoreApplication>
#include <QString>

#include "brenvals_core_export.h"
#include "common/modes.h"

namespace bsql {

// Which menu commands an exercise set offers, and the captions that change with it. It follows
// from the mode the set was started in alone: the teacher's login and an examination (which
// marks in the mode of testing oneself) change no menu, and once the test has started the
// options stay off until the program ends, since the mode cannot be changed without them.
struct BRENVALS_CORE_EXPORT MenuState {
    bool typeStatements = true;
    bool showResults = true;
    bool updateDatabase = true;
    bool options = true;  // the whole Options menu, "Change program mode" with it
    bool spelling = true;
    bool questionOrderShown = true;
    bool questionOrder = true;
    bool afterCorrect = true;
    bool testMenuShown = true;
    bool questionScrollBarShown = true;
    // The captions the menu is built with; the question modes change them.
    // An "&" marks the access key.
    QString afterCorrectTitle = QCoreApplication::translate("bsql::MenuState", "&When correct SQL");
    QString clearCaption = QCoreApplication::translate(
        "bsql::MenuState", "&Clear SQL");  // the second action after a correct answer
    QString showResultsClearCaption =
        QCoreApplication::translate("bsql::MenuState", "Show results, c&lear SQL");  // the fourth

    bool operator==(const MenuState&) const = default;
};

BRENVALS_CORE_EXPORT MenuState menuState(Mode startedMode);

}  // namespace bsql
