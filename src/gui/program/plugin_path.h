#pragma once

namespace bsql {

// Qt looks for its plugins (the platform, styles, image formats, input methods) in its own
// plugin folder and, unless told otherwise, in the program's folder too, where in a build run in
// place or a copied folder others may have put files. Called before the application object is
// made, so that not even the plugins it loads as it starts are looked for beside the program;
// $QT_PLUGIN_PATH, which the user sets, is still honoured.
void keepProgramFolderOutOfPluginPath();

// Called once the application object exists: the program's folder is not among Qt's plugin
// folders (a second guard, should a later Qt add it again).
void dropProgramFolderFromPluginPath();

}  // namespace bsql
