/*
 * Keeps the school's question records in a list, lets the teacher compose one record at a time in
 * an editor, and writes the list back to a question file. load reads path_ into records_ and
 * comments_ and lists the file's faults. Selecting a row fills the editor through edit. Every
 * change to the editor goes through editorChanged, which empties made_ and restarts checkTimer_,
 * so check builds the record only after a pause. Add and Change use made_ only after checkNow has
 * settled any pending check, and updateButtons keeps them disabled while made_ is empty. Saving
 * goes through writeTo, which asks before replacing an unreadable file or dropping lines, and
 * closing asks before losing unsaved work.
 */
#include "questionfile/school_questions_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "authoring/question_file_check.h"
#include "authoring/question_record.h"
#include "common/name_lists.h"
#include "common/text_file.h"
#include "questions/question_bank.h"
#include "questions/question_category.h"
#include "questions/question_file.h"
#include "schema/vocabulary.h"
#include "widgets/schema_diagram.h"
#include "widgets/visible_focus.h"

namespace bsql {

namespace {

// The names the answer statements are written in: the database's own, with the SQL words.
const NameList& schemaNames() {
    // Built once, on the first call, and shared by every later call; edit renders each model
    // answer with these names, so the editor shows the statement in the names the teacher types.
    static const NameList kNames = [] {
        NameList display;
        NameList schema;
        const auto& own = schemaVocabulary();
        std::copy(own.begin(), own.end(), display.begin());
        applyVocabulary(display, schema);
        return display;
    }();
    return kNames;
}

// A path as a shell reads it back whole: in single quotes where it holds more than plain
// characters.
QString shellQuoted(const QString& path) {
    // Only letters, digits and the characters _ . / + - count as plain; anything else, a space
    // included, gets the whole path quoted.
    static const QRegularExpression kPlain(QStringLiteral("^[A-Za-z0-9_./+-]+$"));
    if (kPlain.match(path).hasMatch()) return path;
    // Each single quote inside is closed, escaped and reopened: it's becomes 'it'\''s', and
    // /home/a b.txt becomes '/home/a b.txt'.
    return QLatin1Char('\'') + QString(path).replace(QLatin1Char('\''), QStringLiteral("'\\''")) +
           QLatin1Char('\'');
}

// The kind of statement in words, with its article.
QString kindWords(const QString& kind) {
    if (kind == QLatin1String("SELECT")) return SchoolQuestionsWindow::tr("a SELECT");
    if (kind == QLatin1String("INSERT")) return SchoolQuestionsWindow::tr("an INSERT");
    if (kind == QLatin1String("UPDATE")) return SchoolQuestionsWindow::tr("an UPDATE");
    if (kind == QLatin1String("DELETE")) return SchoolQuestionsWindow::tr("a DELETE");
    // A kind not named here is shown as it stands.
    return kind;
}

// A question's fields as the editor holds them, to tell whether the teacher changed them.
QString editorState(int category, int points, const QString& text, const QString& key) {
    // The four fields joined by line breaks; only the equality of two such strings is ever used,
    // through editorStart_ and editorHoldsNewWork.
    return QStringLiteral("%1\n%2\n%3\n%4").arg(category).arg(points).arg(text, key);
}

}  // namespace

// The categories as the category dialog of practising names them, without its access keys.
QStringList SchoolQuestionsWindow::categoryNames() {
    // The same source texts as the category dialog, so translate finds that dialog's translations
    // under its context; each caption's index is the category number, 0 to 6.
    const char* const captions[] = {"&1. SELECT",   "&2. ORDER BY", "&3. WHERE",
                                    "&4.FUNCTIONS", "&5. JOINS",    "&6. INSERT / DELETE",
                                    "&7. UPDATE"};
    QStringList names;
    for (const char* caption : captions)
        names << QCoreApplication::translate("bsql::CategoryDialog", caption)
                     .remove(QLatin1Char('&'));
    return names;
}

QString SchoolQuestionsWindow::categoryMisfit(const QString& record) {
    // Field 0 of a record is its category and field 3 its kind of statement.
    const QStringList fields = recordFields(record);
    const int category = fields.value(0).toInt();
    const QString kind = fields.value(3);
    const std::vector<int> fitting = categoriesOfKind(kind);
    // No complaint comes from a kind that no category is listed for, nor from a category that
    // holds the kind.
    if (fitting.empty() || categoryHoldsKind(category, kind)) return {};
    const QStringList names = categoryNames();
    // One fitting category is named alone; several are named as a range from the first to the last
    // in the order categoriesOfKind gives them.
    const QString choice =
        fitting.size() == 1 ? tr("choose \"%1\"").arg(names.value(fitting.front()))
                            : tr("choose one of \"%1\" to \"%2\"")
                                  .arg(names.value(fitting.front()), names.value(fitting.back()));
    return tr("The statement is %1, which the category \"%2\" does not hold: %3.")
        .arg(kindWords(kind), names.value(category, fields.value(0)), choice);
}

// path_ is set from settingPath_, which works because settingPath_ is declared before path_ in the
// class and so is initialised first.
SchoolQuestionsWindow::SchoolQuestionsWindow(Parts parts, QWidget* parent)
    : QWidget(parent, Qt::Window),
      prompts_(parts.prompts),
      master_(std::move(parts.master)),
      settingPath_(std::move(parts.settingPath)),
      path_(settingPath_) {
    setWindowTitle(tr("School questions"));
    setObjectName(QStringLiteral("schoolQuestionsWindow"));
    setAccessibleName(windowTitle());
    // The widgets must exist before load and newQuestion, which write into them and enable the
    // buttons.
    buildWidgets();
    load();
    newQuestion();
    // As large as its parts want at the text's size, within the screen's room and inside it
    // (a title bar and a border allowed for).
    const QRect room =
        screen()->availableGeometry().adjusted(8, 2 * fontMetrics().height(), -8, -8);
    // At least 1180 by 760 or the size hint, whichever is larger in each direction, but never more
    // than the room; a 1920-pixel-wide screen leaves a room of 1904, which keeps 1180.
    const QSize size = QSize(1180, 760).expandedTo(sizeHint()).boundedTo(room.size());
    resize(size);
    // Centred in the room, then shifted by the allowance, since move places the frame: with a room
    // starting at x 8, 1904 wide, and a width of 1180, x is 8 + 362 - 8 = 362.
    move(room.left() + (room.width() - size.width()) / 2 - 8,
         room.top() + (room.height() - size.height()) / 2 - 2 * fontMetrics().height());
}

void SchoolQuestionsWindow::load() {
    // All state from an earlier file is cleared first, so a missing or unreadable file leaves an
    // empty list.
    records_.clear();
    comments_.clear();
    droppedLines_.clear();
    unreadable_ = false;
    std::vector<QuestionFileFault> faults;
    if (!path_.isEmpty() && QFileInfo::exists(path_)) {
        QString why;
        const std::optional<QuestionFile> file = readQuestionFile(path_, &why);
        if (file) {
            records_ = file->records;
            comments_ = file->comments;
            // Checked against the master's bytes, so records that parse may still give faults.
            faults = checkQuestionFile(*file, master_);
            // A line whose format is at fault gives no record: saving would leave it out.
            for (const QuestionFileFault& fault : file->faults)
                if (fault.line > 0 &&
                    std::find(file->lines.begin(), file->lines.end(), fault.line) ==
                        file->lines.end() &&
                    std::find(droppedLines_.begin(), droppedLines_.end(), fault.line) ==
                        droppedLines_.end())
                    droppedLines_.push_back(fault.line);
        } else {
            unreadable_ = true;
            faults.push_back({0, tr("The file cannot be read: %1").arg(why)});
        }
    }
    pathEdit_->setText(QDir::toNativeSeparators(path_));
    // A path that names nothing yet is not a fault: the list starts empty and the tooltip says
    // Save makes the file.
    if (!path_.isEmpty() && !QFileInfo::exists(path_))
        pathEdit_->setToolTip(tr("The file does not exist yet: Save makes it."));
    showFaults(faults);
    // -1 selects no row, so the editor keeps what it held.
    showRecords(-1);
}

void SchoolQuestionsWindow::showRecords(int selectRow) {
    const QStringList categories = categoryNames();
    {
        // Clearing and refilling would otherwise fire itemSelectionChanged and refill the editor
        // from each row; the blocker ends with this block, so the selection made below does fill
        // the editor.
        const QSignalBlocker quiet(questionList_);
        questionList_->clear();
        for (int i = 0; i < int(records_.size()); ++i) {
            const QStringList fields = recordFields(records_.at(i));
            const int category = fields.value(0).toInt();
            auto* item = new QTreeWidgetItem(questionList_);
            // The slot shown is the row's index counted on from kFirstSchoolSlot.
            item->setText(0, QString::number(kFirstSchoolSlot + i));
            item->setText(1, categories.value(category, fields.value(0)));
            // A misfit marks the category with a warning sign and gives the reason as a tooltip
            // and as the accessible description.
            if (const QString misfit = categoryMisfit(records_.at(i)); !misfit.isEmpty()) {
                item->setText(1, QStringLiteral("\u26A0 ") + item->text(1));
                item->setToolTip(1, misfit);
                item->setData(1, Qt::AccessibleDescriptionRole, misfit);
            }
            item->setText(2, fields.value(1));
            item->setText(3, fields.value(2));
            item->setToolTip(3, fields.value(2));
        }
        // The fourth column, the question text, stretches to the rest of the width.
        for (int column = 0; column < 3; ++column) questionList_->resizeColumnToContents(column);
    }
    // An out-of-range row, such as -1 after the last record is removed, selects nothing.
    if (selectRow >= 0 && selectRow < questionList_->topLevelItemCount())
        questionList_->setCurrentItem(questionList_->topLevelItem(selectRow));
    // Found by the object name that buildWidgets gives the label.
    if (auto* caption = findChild<QLabel*>(QStringLiteral("questionListCaption")))
        caption->setText(
            tr("&Questions (%1 of at most %2):").arg(records_.size()).arg(kMaxSchoolQuestions));
    updateButtons();
}

void SchoolQuestionsWindow::showFaults(const std::vector<QuestionFileFault>& faults) {
    faultList_->clear();
    for (const QuestionFileFault& fault : faults)
        faultList_->addItem(fault.line > 0 ? tr("Line %1: %2").arg(fault.line).arg(fault.reason)
                                           : tr("The file: %1").arg(fault.reason));
    // The caption and the list are shown only while there are faults.
    faultsCaption_->setVisible(!faults.empty());
    faultList_->setVisible(!faults.empty());
}

void SchoolQuestionsWindow::edit(const QString& record) {
    const QStringList fields = recordFields(record);
    QString key;
    // A record with no model answer template leaves the statement empty.
    if (const std::optional<QString> pattern = modelAnswerTemplateOf(record))
        key = renderAnswerTemplate(*pattern, schemaNames());
    {
        // filling_ makes editorChanged ignore the change signals these four settings fire.
        filling_ = true;
        // Out-of-range categories are clamped into the seven that the box holds.
        categoryBox_->setCurrentIndex(std::clamp(fields.value(0).toInt(), 0, 6));
        // A non-number gives 0, which the spin box raises to its minimum of 1.
        pointsBox_->setValue(fields.value(1).toInt());
        textEdit_->setText(fields.value(2));
        statementEdit_->setPlainText(key);
        filling_ = false;
    }
    // Taken from the widgets after they have clamped the values, so an untouched editor compares
    // equal in editorHoldsNewWork.
    editorStart_ = editorState(categoryBox_->currentIndex(), pointsBox_->value(), textEdit_->text(),
                               statementEdit_->toPlainText());
    // Schedules one check of the record just shown.
    editorChanged();
}

void SchoolQuestionsWindow::editorChanged() {
    // Changes made by edit and newQuestion are not the teacher's typing.
    if (filling_) return;
    // Until the pause in the typing has passed, nothing the editor holds counts as made.
    made_.clear();
    recordView_->clear();
    recordStatus_->setText(tr("Checking..."));
    categoryWarning_->hide();
    updateButtons();
    // The timer is single-shot and each change restarts it, so a check runs only once the typing
    // has paused for kCheckPauseMs.
    checkTimer_->start();
}

void SchoolQuestionsWindow::checkNow() {
    // With no check pending, made_ already matches the editor.
    if (!checkTimer_->isActive()) return;
    checkTimer_->stop();
    check();
}

void SchoolQuestionsWindow::check() {
    // made_ stays empty unless a record is made, which keeps Add and Change disabled.
    made_.clear();
    recordView_->clear();
    QString misfit;
    const QString text = textEdit_->text().trimmed();
    const QString key = statementEdit_->toPlainText().trimmed();
    if (text.isEmpty() && key.isEmpty()) {
        recordStatus_->setText(
            tr("Type the question's text and the statement that answers it; its record shows "
               "here."));
    } else if (text.isEmpty()) {
        recordStatus_->setText(tr("The question needs its text."));
    } else if (key.isEmpty()) {
        recordStatus_->setText(
            tr("Type the statement that answers the question, in the "
               "database's own names."));
    } else {
        // makeQuestionRecord is given the master's bytes; an empty record means it refused, with
        // the reason in refusal.
        const RecordFromKey made = makeQuestionRecord(categoryBox_->currentIndex(),
                                                      pointsBox_->value(), text, key, master_);
        if (!made.record.isEmpty()) {
            made_ = made.record;
            // A category that does not hold the statement's kind is only a warning: the record is
            // still made and can be added.
            misfit = categoryMisfit(made_);
            recordStatus_->setText(
                tr("The statement runs and is judged correct by the question's record:"));
            recordView_->setPlainText(made_);
        } else {
            recordStatus_->setText(tr("No question can be made of this: %1").arg(made.refusal));
        }
    }
    // The status is also given as the record view's description, for screen readers.
    recordView_->setAccessibleDescription(recordStatus_->text());
    categoryWarning_->setText(misfit.isEmpty() ? QString() : QStringLiteral("\u26A0 ") + misfit);
    categoryWarning_->setVisible(!misfit.isEmpty());
    categoryBox_->setAccessibleDescription(misfit);
    updateButtons();
}

int SchoolQuestionsWindow::selectedRow() const {
    const QList<QTreeWidgetItem*> chosen = questionList_->selectedItems();
    // Returns -1 when nothing is selected; with single selection the first selected item is the
    // only one.
    return chosen.isEmpty() ? -1 : questionList_->indexOfTopLevelItem(chosen.first());
}

void SchoolQuestionsWindow::updateButtons() {
    const int row = selectedRow();
    const bool made = !made_.isEmpty();
    // Add needs a made record, room below kMaxSchoolQuestions, and no equal record already listed.
    addButton_->setEnabled(made && records_.size() < kMaxSchoolQuestions &&
                           !records_.contains(made_));
    // Change needs a selected row and a made record that differs from that row and from every
    // other row.
    changeButton_->setEnabled(made && row >= 0 && records_.at(row) != made_ &&
                              !records_.contains(made_));
    // Remove needs only a selection.
    removeButton_->setEnabled(row >= 0);
}

bool SchoolQuestionsWindow::editorHoldsNewWork() const {
    return editorState(categoryBox_->currentIndex(), pointsBox_->value(), textEdit_->text(),
                       statementEdit_->toPlainText()) != editorStart_;
}

void SchoolQuestionsWindow::newQuestion() {
    // Clearing the selection fires the list's selection handler, which finds no row and only
    // updates the buttons.
    questionList_->clearSelection();
    questionList_->setCurrentItem(nullptr);
    filling_ = true;
    textEdit_->clear();
    categoryBox_->setCurrentIndex(0);
    pointsBox_->setValue(1);
    statementEdit_->clear();
    filling_ = false;
    // Matches the defaults set just above, so an untouched new editor holds no new work.
    editorStart_ = editorState(0, 1, QString(), QString());
    checkTimer_->stop();
    // Checked at once, without the pause, so the status tells the teacher what to type.
    check();
    textEdit_->setFocus();
}

void SchoolQuestionsWindow::addQuestion() {
    // The button can be clicked before the pause has passed; checking now makes made_ match the
    // editor, and the button is tested again because the check may have refused the record.
    checkNow();
    if (!addButton_->isEnabled()) return;
    records_.append(made_);
    modified_ = true;
    // Selecting the new last row fills the editor from it and sets editorStart_, so the added
    // question no longer counts as new work.
    showRecords(int(records_.size()) - 1);
}

void SchoolQuestionsWindow::changeQuestion() {
    checkNow();
    const int row = selectedRow();
    // Settled the same way as in addQuestion before the row is replaced.
    if (!changeButton_->isEnabled() || row < 0) return;
    records_[row] = made_;
    modified_ = true;
    showRecords(row);
}

void SchoolQuestionsWindow::removeQuestion() {
    const int row = selectedRow();
    if (row < 0) return;
    records_.removeAt(row);
    modified_ = true;
    // Selects the row now at that place, or the new last one: removing row 2 of 3 selects row 1;
    // removing the only record gives -1 and selects nothing.
    showRecords(std::min(row, int(records_.size()) - 1));
    // With no record left to show, the editor is emptied for a new question.
    if (records_.isEmpty()) newQuestion();
}

void SchoolQuestionsWindow::save() {
    // With no file named yet, the teacher is asked where to save.
    if (path_.isEmpty())
        saveElsewhere();
    else
        writeTo(path_);
}

void SchoolQuestionsWindow::saveElsewhere() {
    const QFileInfo current(path_);
    // The dialog starts in the current file's folder when that folder exists, otherwise in the
    // home folder.
    const QString folder = !path_.isEmpty() && current.absoluteDir().exists()
                               ? current.absolutePath()
                               : QDir::homePath();
    auto* chooser = new QFileDialog(this, tr("Save the school's questions"), folder,
                                    tr("Question files (*.txt);;All files (*)"));
    chooser->setObjectName(QStringLiteral("questionFileDialog"));
    chooser->setOption(QFileDialog::DontUseNativeDialog);
    chooser->setAcceptMode(QFileDialog::AcceptSave);
    chooser->setFileMode(QFileDialog::AnyFile);
    chooser->setDefaultSuffix(QStringLiteral("txt"));
    // The dialog deletes itself once closed; open shows it without blocking, and the result
    // arrives through finished.
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    if (!path_.isEmpty()) chooser->selectFile(current.fileName());
    connect(chooser, &QDialog::finished, this, [this, chooser](int result) {
        const QStringList chosen =
            result == QDialog::Accepted ? chooser->selectedFiles() : QStringList();
        // A cancelled dialog, or one with no file chosen, writes nothing.
        if (chosen.isEmpty()) return;
        // Written once the dialog is gone, so a message about it stands over this window.
        QMetaObject::invokeMethod(
            this, [this, path = chosen.first()] { writeTo(path); }, Qt::QueuedConnection);
    });
    chooser->open();
}

namespace {

// Why the teacher may not write the file at path, or empty when it may be written. The file is
// written anew beside itself and then put in its place, so its folder must be writable too.
QString whyNotWritable(const QString& path) {
    // The checks run in this order, so the first reason found is the one given.
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return SchoolQuestionsWindow::tr("its folder %1 does not exist")
            .arg(QDir::toNativeSeparators(folder.filePath()));
    // A path that names a folder or anything other than a file is refused.
    if (file.exists() && !file.isFile()) return SchoolQuestionsWindow::tr("it is not a file");
    if (file.exists() && !file.isWritable())
        return SchoolQuestionsWindow::tr("you may not change the file");
    if (!folder.isWritable())
        return SchoolQuestionsWindow::tr("you may not write in its folder %1")
            .arg(QDir::toNativeSeparators(folder.filePath()));
    // Empty means every check passed.
    return {};
}

}  // namespace

bool SchoolQuestionsWindow::writeTo(const QString& path) {
    const QString title = windowTitle();
    // Always returns false: a Yes only opens the save dialog, which writes later on its own.
    const auto offerElsewhere = [&](const QString& why) {
        const PromptAnswer answer =
            prompts_.ask({tr("The questions cannot be saved in %1: %2.\n\nSave them in another "
                             "file?")
                              .arg(QDir::toNativeSeparators(path), why),
                          title, PromptIcon::Exclamation, PromptButtons::YesNo, PromptAnswer::Yes});
        if (answer == PromptAnswer::Yes) saveElsewhere();
        return false;
    };
    if (const QString why = whyNotWritable(path); !why.isEmpty()) return offerElsewhere(why);
    // Compared as absolute paths, so the two questions below concern only the file that was
    // loaded.
    const bool sameFile = QFileInfo(path).absoluteFilePath() == QFileInfo(path_).absoluteFilePath();
    // The default answer is No, so only an explicit Yes replaces a file that could not be read.
    if (sameFile && unreadable_ &&
        prompts_.ask({tr("The file could not be read when the window opened. Saving replaces it "
                         "with the questions listed here. Save all the same?"),
                      title, PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::No}) !=
            PromptAnswer::Yes)
        return false;
    if (sameFile && !droppedLines_.empty()) {
        QStringList lines;
        for (int line : droppedLines_) lines << QString::number(line);
        if (prompts_.ask({tr("Lines %1 of the file hold no question the window can keep (see "
                             "the faults of the file). Saving leaves them out. Save all the "
                             "same?")
                              .arg(lines.join(QStringLiteral(", "))),
                          title, PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::No}) !=
            PromptAnswer::Yes)
            return false;
    }
    // The teacher's comment lines stay, ahead of the questions.
    const QString text = questionFileText(records_, comments_);
    QString error;
    // A question file is UTF-8, whatever the question's text holds.
    if (!textfile::writeOutput(path, text.toUtf8(), &error)) return offerElsewhere(error);

    // Only after a successful write does the window take the new path and clear the old file's
    // warnings.
    path_ = path;
    modified_ = false;
    unreadable_ = false;
    droppedLines_.clear();
    pathEdit_->setText(QDir::toNativeSeparators(path_));
    pathEdit_->setToolTip({});
    // The faults of the file as it now is: a question kept from the old file may still have one.
    const std::vector<QuestionFileFault> faults =
        checkQuestionFile(parseQuestionFile(text), master_);
    showFaults(faults);
    updateButtons();

    QString said = tr("The questions are saved in %1.").arg(QDir::toNativeSeparators(path_));
    // Faults take precedence; otherwise the message depends on whether this is the file the
    // machine's settings name.
    if (!faults.empty())
        said += QLatin1Char(' ') + tr("The file still has faults (listed in the window): the "
                                      "program does not use it until they are mended.");
    else if (QFileInfo(path_).absoluteFilePath() == QFileInfo(settingPath_).absoluteFilePath() &&
             !settingPath_.isEmpty())
        said += QLatin1Char(' ') + tr("The program uses them from its next start.");
    else
        said += QLatin1Char(' ') +
                tr("The program uses them once the machine's settings name this file "
                   "(schoolQuestionsFile). An administrator names it there with\n\nsudo "
                   "brenvals-sql-cli school-questions %1")
                    .arg(shellQuoted(QDir::toNativeSeparators(path_)));
    prompts_.inform(said, title, PromptIcon::Information);
    return true;
}

void SchoolQuestionsWindow::keyPressEvent(QKeyEvent* event) {
    // Esc with a modifier held is passed on; plain Esc goes through close, so closeEvent still
    // asks about unsaved work.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SchoolQuestionsWindow::closeEvent(QCloseEvent* event) {
    // A pending check is settled now, so no check is left waiting on a closing window.
    checkNow();
    // Unsaved work means a changed list or an editor that differs from what was last filled in;
    // the default answer keeps the window open.
    if ((modified_ || editorHoldsNewWork()) &&
        prompts_.ask({tr("Your changes to the school's questions are not saved. Close the window "
                         "and lose them?"),
                      windowTitle(), PromptIcon::Question, PromptButtons::YesNo,
                      PromptAnswer::No}) != PromptAnswer::Yes) {
        // Ignoring the event keeps the window open.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    // closed is emitted only when the close went ahead, after the base class's handling.
    if (event->isAccepted()) emit closed();
}

}  // namespace bsql
