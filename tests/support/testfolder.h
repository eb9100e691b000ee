#pragma once
// A temporary program folder for one test: conf.ini, logs and the embedded
// database land there and vanish with it.

#include <QTemporaryDir>

namespace vel::test {

class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QByteArray read(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

} // namespace vel::test
