// The desktop program brenvals-sql.
#include "program/desktop_main.h"

int main(int argc, char** argv) {
    return bsql::runDesktopProgram(argc, argv);
}
