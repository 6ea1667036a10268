#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace bsql {

// The marked answer log of an examination, as a text to read.
class AnswerLogWindow : public QWidget {
    Q_OBJECT

public:
    explicit AnswerLogWindow(QWidget* parent = nullptr);

    // Shows the file's lines; a missing or unreadable log is said in the window instead.
    void load(const QString& path);
    // Shows an examination log held in memory (lines ending in CR LF), a student's from the
    // class window; the title names the student.
    void showLog(const QString& student, const QString& log);

signals:
    // The window was closed (its button, Esc or the frame's).
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showLines(const QStringList& lines);

    QPlainTextEdit* logView_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

}  // namespace bsql
