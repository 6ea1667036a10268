#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace bsql {

class Prompts;

// What the class window module offers the program. The module (Qt Charts and all) is loaded on
// the first "Examine class...", so the program starts without it (classview_loader.h).
class ClassView {
public:
    // A student's examination log, to be shown in the answer log window.
    using OpenLog = std::function<void(const QString& student, const QString& log)>;

    struct Request {
        QString folder;  // the answer files are answerFilesIn(folder)
        QString master;  // the master database each file is marked on a fresh copy of
        int timeLimitSeconds = 0;
        // The records of the school's questions (slots 56 onwards) the files are marked with.
        QStringList schoolQuestions;
        Prompts* prompts = nullptr;  // every message box
        OpenLog openLog;
        QWidget* parent = nullptr;  // owns the progress dialog and the class window
        // Called once when the marking is over and the class window it showed has closed.
        std::function<void()> closed;
    };

    virtual ~ClassView() = default;

    // Marks the folder's answer files on a worker thread behind a progress dialog (Cancel stops
    // at the next file) and, once they are marked, shows the class window (objectName
    // "classWindow"). Returns the progress dialog, or nullptr when there is nothing to mark or
    // the master cannot be read (the teacher was told why).
    virtual QWidget* examineClass(const Request& request) = 0;
};

}  // namespace bsql

// The module's one entry point: the module's ClassView, which lives as long as the module.
extern "C" {
using BrenvalsClassViewFactory = bsql::ClassView* (*)();
}
inline constexpr const char* kClassViewFactoryName = "brenvalsClassView";
