#pragma once

#include <QDialog>
#include <functional>

#include "common/prompts.h"
#include "session/exercise_session.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace bsql {

// The student's names, under which the answers of the test are saved.
class SaveAnswersDialog : public QDialog {
    Q_OBJECT

public:
    // The file, named by the names, goes into directory; save gets its whole path, hands the
    // test in (asking before it replaces a file) and says how that went.
    SaveAnswersDialog(Prompts& prompts, QString directory,
                      std::function<HandIn(const QString& path)> save, QWidget* parent = nullptr);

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
    QString directory_;
    std::function<HandIn(const QString&)> save_;
};

}  // namespace bsql
