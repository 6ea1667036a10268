#pragma once

#include <QWidget>

class QTextBrowser;

namespace bsql {

// The program's own help pages, built into the program as a resource.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // False when the pages could not be loaded.
    bool hasContents() const;

    static const QUrl& homePage();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextBrowser* browser_ = nullptr;
};

}  // namespace bsql
