#pragma once

// Writing the settings of the whole machine, which only the administrator can change and which
// the desktop program trusts for what a student must not set (the teacher's login, the school's
// questions).
#include <QSettings>
#include <QString>
#include <functional>
#include <memory>

namespace bsql::cli {

// Opens the machine's settings for command, to store what (words for the messages: "the
// teacher's login"). Null when they cannot or may not be written: by anyone but root, or where
// the desktop program would ignore the file; the reason is printed and nothing is changed.
std::unique_ptr<QSettings> openMachineSettingsForWriting(const QString& command,
                                                         const QString& what);

// Makes the settings' missing folders (the administrator's alone to change), lets store set its
// keys, writes the file and leaves it readable by every user's program. False, with the reason
// printed, when it could not be written.
bool writeMachineSettings(QSettings& settings, const QString& command,
                          const std::function<void(QSettings&)>& store);

}  // namespace bsql::cli
