#pragma once

#include <QDialog>
#include <QIcon>

class QLabel;
class QPushButton;

namespace bsql {

// The program's icon: a database drum with "SQL" on it, drawn rather than shipped as a file.
QIcon programIcon();

// Names the program and its version.
class AboutBox : public QDialog {
    Q_OBJECT

public:
    explicit AboutBox(QWidget* parent = nullptr);

private:
    QLabel* iconLabel_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QLabel* versionLabel_ = nullptr;
    QLabel* descriptionLabel_ = nullptr;
    QPushButton* okButton_ = nullptr;
};

}  // namespace bsql
