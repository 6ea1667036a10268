#pragma once

#include <functional>

namespace bsql {

class DesktopProgram;

// The desktop program from its command line to its end: --help and --version answered without a
// window system, the start-up sequence, then the mode dialog; it returns when the last window
// closes. afterStart, when given, is called once the mode dialog shows (the end-to-end tests'
// program watches the screen from there).
int runDesktopProgram(int argc, char** argv,
                      const std::function<void(DesktopProgram&)>& afterStart = {});

}  // namespace bsql
