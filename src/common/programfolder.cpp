/*
 * Stores an absolute override folder, taken from the command line or the environment, and resolves
 * file paths against it or against the default.
 */
#include "programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace vel {
namespace {
QString overridden;
}

QString programFolder()
{
    if (!overridden.isEmpty())
        return overridden;
    // Before the application object exists, applicationDirPath is not available, so the current
    // directory is used.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setProgramFolder(const QString &path) { overridden = path.isEmpty() ? QString() : QDir(path).absolutePath(); }

QString programFile(const QString &fileName) { return QDir(programFolder()).filePath(fileName); }

QString applyProgramFolderOption(const QStringList &arguments)
{
    QString folder;
    // Later occurrences win: with "--program-folder a --program-folder=b" the folder is b, and any
    // command-line value beats the environment variable.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--program-folder") && i + 1 < arguments.size())
            folder = arguments.at(i + 1);
        else if (a.startsWith(QLatin1String("--program-folder=")))
            folder = a.mid(int(qstrlen("--program-folder=")));
    }
    if (folder.isEmpty())
        folder = qEnvironmentVariable("VELMORAK_PROGRAM_FOLDER");
    if (!folder.isEmpty()) {
        // The folder is created before it is set, so files written there later find it in place.
        QDir().mkpath(folder);
        setProgramFolder(folder);
    }
    return folder;
}

} // namespace vel
