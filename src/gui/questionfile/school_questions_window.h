#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "common/prompts.h"

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class QTreeWidget;

namespace bsql {

class SchemaDiagram;
struct QuestionFileFault;

// The teacher's window for the school's own questions: the question file's records (slots 56
// onwards), an editor that makes a record from a question's text, category, points and answer
// statement (written in the database's own names) as the teacher types, with the same checks as
// the command line's question command, and the faults of the file as it was loaded. Saving
// writes the file only where the teacher may write; otherwise the teacher is offered another
// file.
class SchoolQuestionsWindow : public QWidget {
    Q_OBJECT

public:
    struct Parts {
        Prompts& prompts;
        QByteArray master;    // the master's bytes: each record is tried on a fresh copy
        QString settingPath;  // the file the machine's settings name; empty when none
    };

    explicit SchoolQuestionsWindow(Parts parts, QWidget* parent = nullptr);

    // The file the window shows and saves to; empty until one is chosen.
    QString path() const { return path_; }
    // The records as they stand in the window, in slot order.
    const QStringList& records() const { return records_; }
    // Whether the list differs from the file on disk.
    bool modified() const { return modified_; }
    // Checks what the editor holds at once rather than after the typing pause.
    void checkNow();
    // Why the record's category does not hold its kind of statement (an INSERT under
    // "7. UPDATE"), in words; empty when it does.
    static QString categoryMisfit(const QString& record);

signals:
    // The window was closed (its button, Esc or the frame's).
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The categories as the category dialog of practising names them, without access keys.
    static QStringList categoryNames();
    void buildWidgets();
    // Reads the file at path_ into the list and lists its faults; a missing file starts empty.
    void load();
    void showRecords(int selectRow);
    void showFaults(const std::vector<QuestionFileFault>& faults);
    // Puts a record's text, category, points and model answer into the editor.
    void edit(const QString& record);
    void editorChanged();
    void check();
    void updateButtons();
    int selectedRow() const;
    // Whether the editor holds something the list does not: a question typed but not added.
    bool editorHoldsNewWork() const;

    void newQuestion();
    void addQuestion();
    void changeQuestion();
    void removeQuestion();
    void save();
    // Asks where to save; the chosen file is written once the dialog is gone.
    void saveElsewhere();
    // Writes the records to path when the teacher may write there; otherwise offers another
    // file. True when written.
    bool writeTo(const QString& path);

    Prompts& prompts_;
    QByteArray master_;
    QString settingPath_;
    QString path_;
    QStringList records_;
    QStringList comments_;
    bool modified_ = false;
    // The file could not be read when the window opened.
    bool unreadable_ = false;
    // The lines of the file as loaded whose format was at fault: they gave no record.
    std::vector<int> droppedLines_;
    // The record the editor's fields make, empty while it is being checked or when refused.
    QString made_;
    // What the editor held when it was last filled from the list or emptied.
    QString editorStart_;
    // Filling the editor from a record is no typing of the teacher's.
    bool filling_ = false;

    QLineEdit* pathEdit_ = nullptr;
    QTreeWidget* questionList_ = nullptr;
    QLabel* faultsCaption_ = nullptr;
    QListWidget* faultList_ = nullptr;
    QLineEdit* textEdit_ = nullptr;
    QComboBox* categoryBox_ = nullptr;
    QSpinBox* pointsBox_ = nullptr;
    QPlainTextEdit* statementEdit_ = nullptr;
    SchemaDiagram* diagram_ = nullptr;
    QLabel* categoryWarning_ = nullptr;
    QLabel* recordStatus_ = nullptr;
    QPlainTextEdit* recordView_ = nullptr;
    QPushButton* newButton_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* changeButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QTimer* checkTimer_ = nullptr;
};

}  // namespace bsql
