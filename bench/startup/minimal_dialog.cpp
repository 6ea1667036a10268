// The yardstick for the program's start-up: a bare Qt Widgets program that shows one dialog and,
// once the event loop is idle, prints "ready" and ends, exactly as `brenvals-sql --startup-check`.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Options"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Choose how to use the program.")));
    layout->addWidget(new QPushButton(QStringLiteral("OK")));
    dialog.show();
    QTimer::singleShot(0, &app, [] {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    return app.exec();
}
