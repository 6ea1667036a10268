#pragma once

#include <QString>

namespace bsql {

class DesktopProgram;

// When the environment names a file in BRENVALS_TEST_STATE, the driven program writes what a
// person would read off the screen (mode, question, drawn names, statement, messages, signal, the
// grid) into that file several times a second. End-to-end tests drive the real program with the
// keyboard and mouse and read the outcome from there.
void startScreenStateWriter(DesktopProgram& program);

// The state as key=value lines.
QString screenStateText(DesktopProgram& program);

}  // namespace bsql
