// The school's questions window: how its parts are made and laid out.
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
#include "questionfile/school_questions_window.h"
#include "questions/question_bank.h"
#include "questions/question_category.h"
#include "questions/question_file.h"
#include "schema/vocabulary.h"
#include "widgets/schema_diagram.h"
#include "widgets/visible_focus.h"

namespace bsql {

namespace {

// The width of the frame showFocusClearly draws around a box.
constexpr int kFocusFrameWidth = 2;

// The pause in the typing after which the editor's question is checked: checking runs the
// statement on a fresh copy of the database, too much work for every key.
constexpr int kCheckPauseMs = 300;

// The diagram's captions in the database's own names.
std::vector<DiagramCaption> schemaCaptions() {
    // Built anew on each call from the database's own vocabulary; what applyVocabulary returns
    // becomes the diagram's captions.
    NameList display;
    NameList schema;
    const auto& own = schemaVocabulary();
    std::copy(own.begin(), own.end(), display.begin());
    return applyVocabulary(display, schema);
}

}  // namespace

// Called once from the constructor, before load: every widget pointer the other methods use is set
// here, and each connection comes after the widgets it joins.
void SchoolQuestionsWindow::buildWidgets() {
    pathEdit_ = new QLineEdit(this);
    pathEdit_->setObjectName(QStringLiteral("pathEdit"));
    // Read-only: the path changes only through load and a successful save.
    pathEdit_->setReadOnly(true);
    pathEdit_->setAccessibleName(tr("Question file"));
    // Shown while path_ is empty, that is, when no settings path was given and nothing has been
    // saved yet.
    pathEdit_->setPlaceholderText(
        tr("No file is named in the machine's settings: Save asks where to save the questions "
           "(brenvals-sql-cli school-questions names it there)."));
    auto* pathLabel = new QLabel(tr("Question f&ile:"), this);
    pathLabel->setObjectName(QStringLiteral("pathLabel"));
    pathLabel->setBuddy(pathEdit_);

    questionList_ = new QTreeWidget(this);
    questionList_->setObjectName(QStringLiteral("questionList"));
    questionList_->setAccessibleName(tr("The school's questions"));
    // Four columns, which showRecords fills: slot, category, points and question text.
    questionList_->setHeaderLabels({tr("Slot"), tr("Category"), tr("Points"), tr("Question")});
    questionList_->setRootIsDecorated(false);
    questionList_->setUniformRowHeights(true);
    // One row at a time, which selectedRow and the editor rely on.
    questionList_->setSelectionMode(QAbstractItemView::SingleSelection);
    questionList_->header()->setStretchLastSection(true);
    showFocusClearly(questionList_);
    auto* listLabel = new QLabel(tr("&Questions:"), this);
    // showRecords finds this label by that name and puts the count into its caption.
    listLabel->setObjectName(QStringLiteral("questionListCaption"));
    listLabel->setBuddy(questionList_);

    faultList_ = new QListWidget(this);
    faultList_->setObjectName(QStringLiteral("faultList"));
    faultList_->setAccessibleName(tr("Faults of the file"));
    faultList_->setWordWrap(true);
    showFocusClearly(faultList_);
    faultsCaption_ = new QLabel(tr("Fa&ults of the file:"), this);
    // showFaults shows or hides this caption together with the list.
    faultsCaption_->setBuddy(faultList_);

    textEdit_ = new QLineEdit(this);
    textEdit_->setObjectName(QStringLiteral("questionTextEdit"));
    textEdit_->setAccessibleName(tr("Question text"));
    categoryBox_ = new QComboBox(this);
    categoryBox_->setObjectName(QStringLiteral("categoryBox"));
    categoryBox_->setAccessibleName(tr("Category"));
    // The box's index is the category number, 0 to 6, which edit and check use as it stands.
    categoryBox_->addItems(categoryNames());
    // Wide enough for the longest category beside the arrow, inside the focus frame that
    // showFocusClearly draws: the style's own measure leaves the frame out and cuts the text.
    {
        int widest = 0;
        for (const QString& name : categoryNames())
            widest = std::max(widest, categoryBox_->fontMetrics().horizontalAdvance(name));
        QStyleOptionComboBox option;
        option.initFrom(categoryBox_);
        const int arrow =
            categoryBox_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, &option, categoryBox_);
        // For example, a widest name of 180 pixels, an arrow of 16 and an average character of 7
        // give 180 + 16 + 8 + 14 = 218.
        categoryBox_->setMinimumWidth(widest + arrow + 4 * kFocusFrameWidth +
                                      2 * categoryBox_->fontMetrics().averageCharWidth());
    }
    pointsBox_ = new QSpinBox(this);
    pointsBox_->setObjectName(QStringLiteral("pointsBox"));
    pointsBox_->setAccessibleName(tr("Points"));
    // The points a question file allows.
    pointsBox_->setRange(1, kMaxQuestionPoints);
    statementEdit_ = new QPlainTextEdit(this);
    statementEdit_->setObjectName(QStringLiteral("answerStatementEdit"));
    statementEdit_->setAccessibleName(tr("Answer statement"));
    statementEdit_->setAccessibleDescription(
        tr("The statement that answers the question, in the database's own names"));
    // Tab moves to the next box instead of typing a tab into the statement.
    statementEdit_->setTabChangesFocus(true);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    // Where that family is absent, the hint asks for any fixed-width one; the record view shares
    // this font.
    mono.setStyleHint(QFont::TypeWriter);
    statementEdit_->setFont(mono);
    for (QWidget* box :
         std::initializer_list<QWidget*>{textEdit_, categoryBox_, pointsBox_, statementEdit_})
        showFocusClearly(box);

    diagram_ = new SchemaDiagram(this);
    diagram_->setObjectName(QStringLiteral("schemaDiagram"));
    diagram_->setCaptions(schemaCaptions());
    // A name clicked in the diagram is written into the statement where the cursor stands.
    connect(diagram_, &SchemaDiagram::labelClicked, this, [this](int box, int index) {
        // The caption is trimmed and inserted at the cursor, and focus returns to the statement so
        // typing carries on.
        statementEdit_->insertPlainText(diagram_->caption(box, index).trimmed());
        statementEdit_->setFocus();
    });

    categoryWarning_ = new QLabel(this);
    categoryWarning_->setObjectName(QStringLiteral("categoryWarning"));
    categoryWarning_->setWordWrap(true);
    // Plain text, so a category name or statement kind is never read as markup.
    categoryWarning_->setTextFormat(Qt::PlainText);
    // Hidden until check finds a misfit.
    categoryWarning_->hide();

    recordStatus_ = new QLabel(this);
    recordStatus_->setObjectName(QStringLiteral("recordStatus"));
    recordStatus_->setWordWrap(true);
    // The status can be selected with the mouse, so a refusal can be copied.
    recordStatus_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    recordView_ = new QPlainTextEdit(this);
    recordView_->setObjectName(QStringLiteral("recordView"));
    recordView_->setReadOnly(true);
    recordView_->setAccessibleName(tr("Record"));
    recordView_->setFont(mono);
    // At most five lines high, leaving the spare height to the statement above.
    recordView_->setMaximumHeight(recordView_->fontMetrics().lineSpacing() * 5);
    showFocusClearly(recordView_);
    auto* recordLabel = new QLabel(tr("Recor&d:"), this);
    recordLabel->setObjectName(QStringLiteral("recordLabel"));
    recordLabel->setBuddy(recordView_);

    auto makeButton = [this](const QString& caption, const char* name) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        // Auto-default: Enter presses the button that has focus.
        button->setAutoDefault(true);
        return button;
    };
    newButton_ = makeButton(tr("&New"), "newButton");
    addButton_ = makeButton(tr("&Add"), "addButton");
    changeButton_ = makeButton(tr("C&hange"), "changeButton");
    removeButton_ = makeButton(tr("&Remove"), "removeButton");
    saveButton_ = makeButton(tr("&Save"), "saveButton");
    closeButton_ = makeButton(tr("&Close"), "closeButton");
    connect(newButton_, &QPushButton::clicked, this, &SchoolQuestionsWindow::newQuestion);
    connect(addButton_, &QPushButton::clicked, this, &SchoolQuestionsWindow::addQuestion);
    connect(changeButton_, &QPushButton::clicked, this, &SchoolQuestionsWindow::changeQuestion);
    connect(removeButton_, &QPushButton::clicked, this, &SchoolQuestionsWindow::removeQuestion);
    connect(saveButton_, &QPushButton::clicked, this, &SchoolQuestionsWindow::save);
    // Closing through close runs closeEvent, so unsaved work is asked about just as with Esc.
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);

    checkTimer_ = new QTimer(this);
    checkTimer_->setObjectName(QStringLiteral("checkTimer"));
    checkTimer_->setSingleShot(true);
    // Single-shot at kCheckPauseMs: editorChanged restarts it on every change, and check runs when
    // it finally fires.
    checkTimer_->setInterval(kCheckPauseMs);
    connect(checkTimer_, &QTimer::timeout, this, &SchoolQuestionsWindow::check);
    // Each of the four editor fields reports its changes to editorChanged, which ignores them
    // while filling_ is set.
    connect(textEdit_, &QLineEdit::textChanged, this, &SchoolQuestionsWindow::editorChanged);
    connect(categoryBox_, &QComboBox::currentIndexChanged, this,
            &SchoolQuestionsWindow::editorChanged);
    connect(pointsBox_, &QSpinBox::valueChanged, this, &SchoolQuestionsWindow::editorChanged);
    connect(statementEdit_, &QPlainTextEdit::textChanged, this,
            &SchoolQuestionsWindow::editorChanged);
    connect(questionList_, &QTreeWidget::itemSelectionChanged, this, [this] {
        const int row = selectedRow();
        // A selected row fills the editor; a cleared selection leaves the editor as it is.
        if (row >= 0) edit(records_.at(row));
        updateButtons();
    });

    // The file at the top; the list and its faults at the left; the editor at the right.
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(pathLabel);
    pathRow->addWidget(pathEdit_, 1);

    // The diagram, whose size is fixed by the text's, under the list: the list is then at least
    // as wide as the diagram, with room for every column at any text size, and the statement
    // beside them keeps the rest.
    auto* left = new QVBoxLayout;
    left->addWidget(listLabel);
    // The list takes three parts of the spare height to the faults' one.
    left->addWidget(questionList_, 3);
    left->addWidget(faultsCaption_);
    left->addWidget(faultList_, 1);
    // Kept at its own size at the left instead of being stretched to the list's width.
    left->addWidget(diagram_, 0, Qt::AlignLeft);

    auto* fields = new QFormLayout;
    auto* textLabel = new QLabel(tr("Question &text:"), this);
    textLabel->setObjectName(QStringLiteral("questionTextLabel"));
    textLabel->setBuddy(textEdit_);
    auto* categoryLabel = new QLabel(tr("Cate&gory:"), this);
    categoryLabel->setObjectName(QStringLiteral("categoryLabel"));
    categoryLabel->setBuddy(categoryBox_);
    auto* pointsLabel = new QLabel(tr("&Points:"), this);
    pointsLabel->setObjectName(QStringLiteral("pointsLabel"));
    pointsLabel->setBuddy(pointsBox_);
    fields->addRow(textLabel, textEdit_);
    // Each on a row of its own, so the editor's side stays narrow enough for the diagram beside
    // it at a large text size.
    auto* categoryRow = new QHBoxLayout;
    categoryRow->addWidget(categoryBox_);
    categoryRow->addStretch(1);
    fields->addRow(categoryLabel, categoryRow);
    fields->addRow(categoryWarning_);
    auto* pointsRow = new QHBoxLayout;
    pointsRow->addWidget(pointsBox_);
    pointsRow->addStretch(1);
    fields->addRow(pointsLabel, pointsRow);

    auto* statementLabel = new QLabel(
        tr("Answer stat&ement, in the database's own names (a name clicked in the diagram is "
           "written in):"),
        this);
    statementLabel->setWordWrap(true);
    statementLabel->setObjectName(QStringLiteral("answerStatementLabel"));
    statementLabel->setBuddy(statementEdit_);
    // Room for five lines and thirty average characters at any text size.
    statementEdit_->setMinimumHeight(statementEdit_->fontMetrics().lineSpacing() * 5);
    statementEdit_->setMinimumWidth(statementEdit_->fontMetrics().averageCharWidth() * 30);

    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addWidget(statementLabel);
    right->addWidget(statementEdit_, 1);
    right->addWidget(recordLabel);
    right->addWidget(recordStatus_);
    right->addWidget(recordView_);

    auto* middle = new QHBoxLayout;
    // The list side and the editor side share the spare width equally.
    middle->addLayout(left, 1);
    middle->addSpacing(8);
    middle->addLayout(right, 1);

    auto* buttons = new QHBoxLayout;
    // The editing buttons sit at the left; the stretch pushes Save and Close to the right.
    for (QPushButton* button : {newButton_, addButton_, changeButton_, removeButton_})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(saveButton_);
    buttons->addWidget(closeButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pathRow);
    // Only the middle grows with the window; the path row and the buttons keep their height.
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
}

}  // namespace bsql
