/*
 * Points the program folder at a fresh temporary directory for one object's lifetime, and reads
 * files back from it.
 */
#include "testfolder.h"

#include "common/programfolder.h"

#include <QFile>

namespace vel::test {

TestFolder::TestFolder() { setProgramFolder(m_dir.path()); }
// The destructor body runs before m_dir is destroyed, so the program folder is cleared while the
// directory still exists.
TestFolder::~TestFolder() { setProgramFolder(QString()); }

QByteArray TestFolder::read(const QString &name) const
{
    QFile f(file(name));
    // A file that is missing or can't be opened reads as an empty array, the same as an empty
    // file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace vel::test
