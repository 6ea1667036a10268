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
#include <QVBoxLayout>

#include "answerlog/answer_log.h"
#include "common/text_file.h"
#include "twips.h"

namespace bsql {

AnswerLogWindow::AnswerLogWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Results"));
    setObjectName(QStringLiteral("answerLogWindow"));
    logView_ = new QPlainTextEdit(this);
    logView_->setObjectName(QStringLiteral("logView"));
    logView_->setReadOnly(true);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    logView_->setFont(font);
    resize(720, 540);
}

void AnswerLogWindow::load(const QString& path) {
    logView_->clear();
    QString why;
    const auto lines = textfile::readLines(path, &why);
    if (!lines) {
        logView_->setPlainText(
            QStringLiteral("There is no answer log to show: %1 cannot be read (%2).\n\nThe log "
                           "is written when a test starts and when answers are examined.")
                .arg(QFileInfo(path).absoluteFilePath(), why));
        return;
    }
    QString text;
    for (const QString& line : *lines) text += line + QLatin1Char('\n');
    logView_->setPlainText(text);
}

void AnswerLogWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize outer = frameGeometry().size();
    logView_->setGeometry(px(240), px(240), std::max(0, outer.width() - px(600)),
                          std::max(0, outer.height() - px(800)));
}

}  // namespace bsql
