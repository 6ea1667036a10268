// The desktop program as the end-to-end tests drive it: the same program, which also writes what
// is on the screen to the file BRENVALS_TEST_STATE names, for the tests to read.
#include "program/desktop_main.h"
#include "screen_state_file.h"

int main(int argc, char** argv) {
    return bsql::runDesktopProgram(argc, argv, bsql::startScreenStateWriter);
}
