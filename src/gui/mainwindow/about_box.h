#pragma once

#include <QDialog>
#include <QIcon>

class QLabel;
class QPushButton;

namespace bsql {

// The program's icon: a database drum with "SQL" on it, drawn rather than shipped as a file.
QIcon programIcon();

// Names the program and its version.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QPushButton* cmdOK = nullptr;
};

}  // namespace bsql
