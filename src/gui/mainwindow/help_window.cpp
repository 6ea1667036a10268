#include "mainwindow/help_window.h"

#include <QFile>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

// The pages live in a static library; the resource must be registered by hand.
static void registerHelpPages() {
    Q_INIT_RESOURCE(help);
}

namespace bsql {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    registerHelpPages();
    setWindowTitle(tr("Brenvals SQL - Help"));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("browser"));
    browser_->setOpenExternalLinks(true);
    browser_->setAccessibleName(tr("Help"));
    // Tab moves from link to link and Enter follows it.
    browser_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    browser_->setTabChangesFocus(false);
    browser_->document()->setDocumentMargin(12);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    if (QFile::exists(QStringLiteral(":/help/index.html"))) browser_->setSource(homePage());
    resize(640, 560);
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    // Esc closes the help, as it closes a box.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool HelpWindow::hasContents() const {
    return !browser_->document()->isEmpty();
}

const QUrl& HelpWindow::homePage() {
    static const QUrl kPage(QStringLiteral("qrc:/help/index.html"));
    return kPage;
}

}  // namespace bsql
