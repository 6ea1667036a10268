#include "program/desktop_main.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <optional>

#include "common/name_lists.h"
#include "common/random.h"
#include "common/settings_keys.h"
#include "common/text_file.h"
#include "dialogs/category_dialog.h"
#include "dialogs/download_dialog.h"
#include "dialogs/mode_dialog.h"
#include "mainwindow/about_box.h"
#include "mainwindow/main_window.h"
#include "program/desktop_program.h"
#include "program/plugin_path.h"
#include "program/qt_prompts.h"
#include "program/translations.h"
#include "startup/startup.h"
#include "widgets/program_style.h"
#include "widgets/settings.h"

namespace bsql {

namespace {

constexpr const char* kUsage =
    "Usage: brenvals-sql [--startup-check] [Qt options]\n"
    "Learn and test SQL on a small tax-authority database: choose a mode, read a question, type\n"
    "a statement and see its rows; in the question modes each statement is checked against the\n"
    "question's key.\n"
    "\n"
    "Options:\n"
    "  --startup-check  Start as usual and, once the mode dialog is shown, print \"ready\" and\n"
    "                   exit with 0; a start-up message is printed instead of shown, and the\n"
    "                   program exits with 1.\n"
    "  -h, --help       Print these options and exit.\n"
    "  -v, --version    Print the version and exit.\n"
    "The standard options of Qt programs are accepted as well, for instance -platform NAME.\n"
    "The teacher's and the school's tools are in brenvals-sql-cli (brenvals-sql-cli --help).\n";

// --help and --version are answered before any window system is touched, so that they work
// without a display (over ssh, in a terminal of a packager's build). Nothing after "--" counts.
std::optional<int> answerWithoutWindows(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--") == 0) break;
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0 ||
            std::strcmp(arg, "-help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(arg, "--version") == 0 || std::strcmp(arg, "-v") == 0) {
            std::printf("brenvals-sql %s\n", qUtf8Printable(versionText()));
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace

int runDesktopProgram(int argc, char** argv,
                      const std::function<void(DesktopProgram&)>& afterStart) {
    if (const auto status = answerWithoutWindows(argc, argv)) return *status;
    textfile::failWritesPastTheSizeLimit();
    keepProgramFolderOutOfPluginPath();
    QApplication app(argc, argv);
    dropProgramFolderFromPluginPath();
    QApplication::setApplicationName(settings::kApplicationName);
    QApplication::setOrganizationName(settings::kOrganizationName);
    QApplication::setApplicationVersion(versionText());
    QApplication::setWindowIcon(programIcon());
    useProgramStyle();
    // Qt's buttons and dialogs, and the program where a school has translated it, speak the
    // system's language. A translation that others may have changed, or that is damaged, is
    // passed over and said so.
    QStringList refused;
    installTranslations(app, QLocale(),
                        QApplication::applicationDirPath() + QStringLiteral("/translations"),
                        &refused);
    for (const QString& why : refused)
        std::fprintf(stderr, "brenvals-sql: %s\n", qUtf8Printable(why));

    bool startupCheck = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--startup-check") == 0) startupCheck = true;

    const QString directory = QDir(resolveProgramDirectory({})).absolutePath();

    // The start-up check runs where no one can answer a message box: boxes are printed and the
    // program ends with a failure instead of waiting.
    QtPrompts boxes;
    PrintedPrompts printed(stderr);
    Prompts& prompts = startupCheck ? static_cast<Prompts&>(printed) : boxes;
    SeededRandom random;
    // Held for the whole run, and so made before the program that works on it.
    WorkingCopyHold workingCopy;
    DesktopProgram program(programFiles(directory), prompts, random, AppSettings::load());

    StartupContext context;
    context.directory = directory;
    context.prompts = &prompts;
    context.logOutTeacher = [&] { program.session.setTeacherLoggedIn(false); };
    context.hold = &workingCopy;
    context.download = [&] {
        runDownloadDialog(program.settings.download, program.files.master, prompts);
    };
    // The server settings are read as the download opens: a teacher may have set them while
    // the program ran.
    program.updateDatabase = [&] {
        updateDatabase(AppSettings::load().download, program.files.master, prompts,
                       program.mainWindow());
    };
    if (runStartup(context) != StartupOutcome::Ready) return 1;
    program.takeSchoolQuestions();
    if (printed.printed() > 0) return 1;
    // A copy started beside a running one works on a working copy of its own.
    program.files = workingCopy.files();

    program.showModeDialog();
    if (afterStart) afterStart(program);
    if (startupCheck) {
        QTimer::singleShot(0, &app, [] {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }
    return app.exec();
}

}  // namespace bsql
