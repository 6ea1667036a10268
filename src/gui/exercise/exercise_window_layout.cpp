// The exercise window's parts: how they are made, named for screen readers and laid out.
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <map>

#include "exercise/exercise_statement_runner.h"
#include "exercise/exercise_window.h"
#include "widgets/label_palette.h"
#include "widgets/schema_diagram.h"
#include "widgets/statement_watch.h"
#include "widgets/twips.h"
#include "widgets/visible_focus.h"

namespace bsql {

namespace {

const QColor kFormGreen(149, 205, 155);
// Dark enough to read on the green: 8:1.
const QColor kVersionText(40, 40, 40);

QFont statementFont() {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return font;
}

}  // namespace

ExerciseWindow::ExerciseWindow(ExerciseSession& session, const AppSettings& settings,
                               Prompts& prompts, QString dataSource, ResultsWindow& results,
                               QWidget* parent)
    : QWidget(parent), session_(session), settings_(settings), prompts_(prompts) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kFormGreen);
    setPalette(palette);
    resize(px(8775), px(7080));

    runner_ =
        std::make_unique<ExerciseStatementRunner>(this, settings, prompts, dataSource, results);
    runner_->setShowRunning([this](const QString& statement, const QString& executed) {
        showRunning(statement, executed);
    });
    session_.setRunner(runner_.get());

    schemaDiagram_ = new SchemaDiagram(this);
    connect(schemaDiagram_, &SchemaDiagram::labelClicked, this,
            &ExerciseWindow::diagramLabelClicked);

    auto caption = [this](const QString& text) {
        auto* label = new QLabel(text, this);
        // As wide as its design, wider only when the font needs it.
        label->setMinimumWidth(px(1575));
        label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        paintLabel(label, restingColour(), QApplication::palette().color(QPalette::Text));
        return label;
    };
    questionCaption_ = caption(tr(" Question:"));
    statementCaption_ = caption(tr(" SQL statement:"));
    messageCaption_ = caption(tr(" Error message:"));

    questionView_ = new QPlainTextEdit(this);
    questionView_->setReadOnly(true);
    // Read with the keyboard too: the focus stays, the arrows move through the text, Tab leaves.
    questionView_->setTextInteractionFlags(Qt::TextSelectableByKeyboard |
                                           Qt::TextSelectableByMouse);
    questionView_->setTabChangesFocus(true);

    statementEdit_ = new QPlainTextEdit(this);
    statementEdit_->setFont(statementFont());
    statementEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    statementEdit_->setTabChangesFocus(true);
    statementEdit_->installEventFilter(this);
    StatementWatch::disableWhileBusy(statementEdit_);

    messageView_ = new QPlainTextEdit(this);
    messageView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    messageView_->setReadOnly(true);
    messageView_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    messageView_->setTabChangesFocus(true);
    // A message longer than the box lets the box grow at the others' cost, so it reads whole;
    // only what does not fit then needs the scroll bar.
    connect(messageView_, &QPlainTextEdit::textChanged, this, &ExerciseWindow::fitMessageView);

    // After a wrong answer whose rows are not the answer's: a few rows that show the difference.
    exampleButton_ = new QPushButton(tr("Show an &example"), this);
    exampleButton_->setAutoDefault(false);
    exampleButton_->hide();
    connect(exampleButton_, &QPushButton::clicked, this, [this] {
        if (example_) emit exampleWanted(*example_);
    });

    // Where the student is in the set, and in the test how many questions hold an answer.
    positionLabel_ = new QLabel(this);
    positionLabel_->setObjectName(QStringLiteral("positionLabel"));
    paintLabel(positionLabel_, kFormGreen, QApplication::palette().color(QPalette::Text));
    // Pasted or typed text keeps to what an answer log can hold: Latin-1, and line breaks only
    // where the student starts a new line.
    connect(statementEdit_->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { keepStatementPlain(position, added); });

    verdictLabel_ = new QLabel(this);
    verdictLabel_->setObjectName(QStringLiteral("verdictLabel"));
    verdictLabel_->setAccessibleName(tr("Verdict"));
    paintLabel(verdictLabel_, kFormGreen, QApplication::palette().color(QPalette::Text));
    verdictLabel_->hide();

    questionScrollBar_ = new QScrollBar(Qt::Horizontal, this);
    questionScrollBar_->setFixedWidth(px(4095));
    questionScrollBar_->setRange(0, 0);
    // A click in the track moves one question, as the arrows do.
    questionScrollBar_->setPageStep(1);
    // Tab reaches it, and the arrow keys move one question.
    questionScrollBar_->setFocusPolicy(Qt::StrongFocus);
    connect(questionScrollBar_, &QScrollBar::valueChanged, this, &ExerciseWindow::questionScrolled);

    executedStatementView_ = new QPlainTextEdit(this);
    // Never shown: it holds the statement as executed, for the boxes and the replay.
    executedStatementView_->setFont(statementFont());
    executedStatementView_->hide();

    versionLabel_ = new QLabel(
        tr("Ver. %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision), this);
    paintLabel(versionLabel_, kFormGreen, kVersionText);
    versionLabel_->adjustSize();

    layOut();

    signalTimer_ = new QTimer(this);
    signalTimer_->setInterval(1000);
    signalTimer_->setSingleShot(true);
    connect(signalTimer_, &QTimer::timeout, this, &ExerciseWindow::endSignal);
    replayTimer_ = new QTimer(this);
    replayTimer_->setInterval(250);
    connect(replayTimer_, &QTimer::timeout, this, &ExerciseWindow::replayStep);

    const std::pair<QObject*, const char*> names[] = {
        {questionCaption_, "questionCaption"},
        {questionView_, "questionView"},
        {statementCaption_, "statementCaption"},
        {statementEdit_, "statementEdit"},
        {messageCaption_, "messageCaption"},
        {messageView_, "messageView"},
        {exampleButton_, "exampleButton"},
        {questionScrollBar_, "questionScrollBar"},
        {executedStatementView_, "executedStatementView"},
        {versionLabel_, "versionLabel"},
        {signalTimer_, "signalTimer"},
        {replayTimer_, "replayTimer"},
    };
    for (const auto& [object, name] : names) object->setObjectName(QLatin1String(name));
    setObjectName(QStringLiteral("exerciseWindow"));

    setTabOrder(statementEdit_, messageView_);
    setTabOrder(messageView_, exampleButton_);
    // Then the tables' names, for a look at their rows without the mouse.
    QWidget* previous = exampleButton_;
    for (int box = 0; box < 4; ++box) {
        setTabOrder(previous, schemaDiagram_->tableLabel(box));
        previous = schemaDiagram_->tableLabel(box);
    }
    setTabOrder(previous, questionView_);
    setTabOrder(questionView_, questionScrollBar_);
    setFocusProxy(statementEdit_);
    nameForScreenReaders();
}

// What a screen reader says for each part: the boxes by their captions, which are tied to them.
void ExerciseWindow::nameForScreenReaders() {
    for (QWidget* box :
         {static_cast<QWidget*>(questionView_), static_cast<QWidget*>(statementEdit_),
          static_cast<QWidget*>(messageView_)})
        showFocusClearly(box);
    setAccessibleName(tr("Exercise"));
    questionCaption_->setBuddy(questionView_);
    statementCaption_->setBuddy(statementEdit_);
    messageCaption_->setBuddy(messageView_);
    questionView_->setAccessibleName(tr("Question"));
    statementEdit_->setAccessibleName(tr("SQL statement"));
    messageView_->setAccessibleName(tr("Error message"));
    exampleButton_->setAccessibleName(tr("Show an example"));
    exampleButton_->setAccessibleDescription(
        tr("Shows a few rows on which your statement and the answer return different rows."));
    showFocusClearly(exampleButton_);
    questionScrollBar_->setAccessibleName(tr("Question number"));
    positionLabel_->setAccessibleName(tr("Position"));
    versionLabel_->setAccessibleName(tr("Version"));
    // A message in the box is said as it arrives, wherever the focus is.
    connect(messageView_, &QPlainTextEdit::textChanged, this,
            [this] { announce(messageView_->toPlainText()); });
}

void ExerciseWindow::layOut() {
    const int lines2 = 2 * fontMetrics().lineSpacing() + 2 * px(120);
    for (QPlainTextEdit* box : {questionView_, statementEdit_, messageView_}) {
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        box->setMinimumHeight(lines2);
    }
    messageMinimum_ = lines2;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(px(120), px(180), px(120), 0);
    layout->setSpacing(0);
    layout->addWidget(schemaDiagram_, 0, Qt::AlignLeft);
    auto section = [&](QLabel* label, QWidget* beside, QPlainTextEdit* box, int stretch) {
        layout->addSpacing(px(105));
        auto* row = new QHBoxLayout;
        row->addWidget(label);
        if (beside) {
            row->addSpacing(px(120));
            row->addWidget(positionLabel_);
        }
        if (label == statementCaption_) {
            row->addSpacing(px(120));
            row->addWidget(verdictLabel_);
        }
        row->addStretch();
        if (beside) row->addWidget(beside);
        if (label == messageCaption_) row->addWidget(exampleButton_);
        layout->addLayout(row);
        layout->addWidget(box, stretch);
    };
    // The scroll bar sits in a frame of the window's colour that turns the focus colour with it.
    auto* scrollFrame = new QFrame(this);
    scrollFrame->setObjectName(QStringLiteral("questionScrollFrame"));
    scrollFrame->setFrameStyle(QFrame::Box | QFrame::Plain);
    scrollFrame->setLineWidth(2);
    QPalette framePalette = scrollFrame->palette();
    framePalette.setColor(QPalette::WindowText, kFormGreen);
    scrollFrame->setPalette(framePalette);
    auto* inFrame = new QHBoxLayout(scrollFrame);
    inFrame->setContentsMargins(0, 0, 0, 0);
    inFrame->addWidget(questionScrollBar_);
    questionScrollBar_->installEventFilter(this);
    // The statement box, where the work is done, takes the largest share of any extra room.
    section(questionCaption_, scrollFrame, questionView_, 2);
    section(statementCaption_, nullptr, statementEdit_, 3);
    section(messageCaption_, nullptr, messageView_, 2);
    // The version label sits in the window's corner, below the boxes.
    layout->addSpacing(versionLabel_->height() + 2);
}

void ExerciseWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    versionLabel_->move(width() - versionLabel_->width(), height() - versionLabel_->height());
    fitMessageView();
}

void ExerciseWindow::fitMessageView() {
    const QMargins frame = messageView_->contentsMargins();
    const int textWidth =
        messageView_->viewport()->width() - 2 * int(messageView_->document()->documentMargin());
    const QRect text =
        messageView_->fontMetrics().boundingRect(QRect(0, 0, std::max(1, textWidth), 1 << 20),
                                                 Qt::TextWordWrap, messageView_->toPlainText());
    // The margin above and below the text, and a little more: the box scrolls as soon as its
    // last line lacks a pixel.
    const int wanted = text.height() + 3 * int(messageView_->document()->documentMargin()) + 2 +
                       frame.top() + frame.bottom();
    // At most what the other two boxes can give up, and half the window: the statement box stays
    // in sight, and the window never has to grow for a message.
    const int boxes = questionView_->height() + statementEdit_->height() + messageView_->height();
    const int most = std::max(messageMinimum_, std::min(boxes - questionView_->minimumHeight() -
                                                            statementEdit_->minimumHeight(),
                                                        height() / 2));
    const int least = std::clamp(wanted, messageMinimum_, most);
    if (messageView_->minimumHeight() != least) messageView_->setMinimumHeight(least);
}

}  // namespace bsql
