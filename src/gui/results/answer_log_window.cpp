#include "results/answer_log_window.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "answerlog/answer_log.h"
#include "common/text_file.h"
#include "schema/vocabulary.h"
#include "widgets/twips.h"
#include "widgets/visible_focus.h"

namespace bsql {

namespace {

// The test code is made of characters that may not print: each that does not is shown as its
// number, so the line reads the same on every screen.
QString readableCode(const QString& line) {
    QString shown;
    for (QChar c : line) {
        if (c.isPrint() && c != QLatin1Char('\\'))
            shown += c;
        else
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    }
    return shown;
}

}  // namespace

AnswerLogWindow::AnswerLogWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(tr("Results"));
    setObjectName(QStringLiteral("answerLogWindow"));
    logView_ = new QPlainTextEdit(this);
    logView_->setObjectName(QStringLiteral("logView"));
    logView_->setReadOnly(true);
    logView_->setAccessibleName(tr("Answer log"));
    showFocusClearly(logView_);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    logView_->setFont(font);
    closeButton_ = new QPushButton(tr("&Close"), this);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    // Enter on the focused button presses it, as Space does.
    closeButton_->setAutoDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logView_);
    layout->addLayout(buttons);
    resize(720, 540);
}

void AnswerLogWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AnswerLogWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) emit closed();
}

void AnswerLogWindow::load(const QString& path) {
    setWindowTitle(tr("Results"));
    logView_->clear();
    QString why;
    // The log is read as an answer file is, no further than one may be long.
    const auto lines = textfile::readLinesUpTo(path, answerlog::kMaxAnswerFileBytes, &why);
    if (!lines) {
        logView_->setPlainText(
            tr("There is no answer log to show: %1 cannot be read (%2).\n\nThe log "
               "is written when a test starts and when answers are examined.")
                .arg(QFileInfo(path).absoluteFilePath(), why));
        return;
    }
    showLines(*lines);
}

void AnswerLogWindow::showLog(const QString& student, const QString& log) {
    setWindowTitle(tr("Results: %1").arg(student));
    QStringList lines = log.split(textfile::kCrLf);
    // The log ends with a line end, which makes no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    showLines(lines);
}

void AnswerLogWindow::showLines(const QStringList& lines) {
    QString text;
    for (int i = 0; i < int(lines.size()); ++i) {
        const QString& line = lines.at(i);
        if (i == kVocabularySlots) {
            // The line after the drawn names holds the test code.
            text += readableCode(line);
            if (const auto code = answerlog::decodeTestCode(line, nullptr))
                text += tr("   (test code; the test was written on%1)")
                            .arg(answerlog::testDateText(*code));
        } else {
            text += line;
        }
        text += QLatin1Char('\n');
    }
    logView_->setPlainText(text);
    // The sum stands at the end: the log opens there.
    logView_->moveCursor(QTextCursor::End);
    logView_->ensureCursorVisible();
}

}  // namespace bsql
