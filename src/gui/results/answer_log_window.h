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

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPlainTextEdit* logView_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

}  // namespace bsql
