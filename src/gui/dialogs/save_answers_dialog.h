#pragma once

#include <QDialog>
#include <functional>

#include "common/prompts.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace bsql {

// The student's names, under which the answers of the test are saved.
class SaveAnswersDialog : public QDialog {
    Q_OBJECT

public:
    // save gets the file name made of the names and says whether the file was written.
    SaveAnswersDialog(Prompts& prompts, std::function<bool(const QString& fileName)> save,
                      QWidget* parent = nullptr);

    void confirm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* firstNameLabel_ = nullptr;
    QLabel* lastNameLabel_ = nullptr;
    QLineEdit* firstNameEdit_ = nullptr;
    QLineEdit* lastNameEdit_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    Prompts& prompts_;
    std::function<bool(const QString&)> save_;
};

}  // namespace bsql
