#pragma once
// ODBC drivers for tests, registered in a private odbcinst.ini so that the
// machine's own configuration never plays a part. Call before anything loads
// unixODBC (the manager reads the files once).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QString>

namespace vel::test {

// The full path of an installed ODBC driver library, or empty.
inline QString findOdbcDriver(const QString &fileName)
{
    for (const char *d : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc", "/usr/lib/odbc",
                          "/usr/lib64", "/usr/local/lib"}) {
        const QString p = QString::fromLatin1(d) + QLatin1Char('/') + fileName;
        if (QFileInfo::exists(p))
            return p;
    }
    return QString();
}

// Writes odbcinst.ini (name -> library path), an empty odbc.ini and an empty
// freetds.conf into `dir` and points unixODBC and FreeTDS at them; FreeTDS
// logs nothing. False when a file cannot be written.
inline bool registerPrivateOdbc(const QString &dir, const QList<QPair<QString, QString>> &drivers)
{
    QByteArray text;
    for (const auto &d : drivers)
        text += "[" + d.first.toUtf8() + "]\nDriver=" + d.second.toUtf8() + "\n\n";
    const QDir folder(dir);
    for (const auto &[name, content] :
         {qMakePair(QStringLiteral("odbcinst.ini"), text), qMakePair(QStringLiteral("odbc.ini"), QByteArray()),
          qMakePair(QStringLiteral("freetds.conf"), QByteArray())}) {
        QFile f(folder.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            return false;
    }
    qputenv("ODBCSYSINI", QFile::encodeName(dir));
    qputenv("ODBCINSTINI", "odbcinst.ini");
    qputenv("ODBCINI", QFile::encodeName(folder.filePath(QStringLiteral("odbc.ini"))));
    qputenv("FREETDSCONF", QFile::encodeName(folder.filePath(QStringLiteral("freetds.conf"))));
    qunsetenv("TDSDUMP");
    return true;
}

} // namespace vel::test
