#pragma once
// The program folder: where conf.ini, the version file, the error logs and the
// updater live. It is the executable's folder unless the command line
// (--program-folder DIR) or the environment (VELMORAK_PROGRAM_FOLDER) names
// another, which is how tests and the demo keep their files apart.

#include <QString>

namespace vel {

QString programFolder();
void setProgramFolder(const QString &path); // empty restores the default
// Path of `fileName` inside the program folder.
QString programFile(const QString &fileName);

// Reads --program-folder DIR / --program-folder=DIR from the arguments, then
// the environment variable. Returns the folder it set, or empty.
QString applyProgramFolderOption(const QStringList &arguments);

} // namespace vel
