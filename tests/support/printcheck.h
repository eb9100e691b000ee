#pragma once
// Reading back what was printed: a page painted into a PDF is checked with
// poppler-utils (pdftotext, pdftoppm) and zbar-tools (zbarimg), installed by
// scripts/setup-deps.sh.

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace vel::test {

// The standard output of such a tool, or "<failed ...>" when it could not
// run; `exitCode` gets its exit code when it ran.
inline QString toolOutput(const QString &tool, const QStringList &args, int *exitCode = nullptr)
{
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return QStringLiteral("<failed: %1 missing; scripts/setup-deps.sh installs it>").arg(tool);
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000))
        return QStringLiteral("<failed: %1 did not finish>").arg(tool);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Text without blanks, nor the control character some Korean fonts' blank
// extracts as: the extraction drops or keeps them between Korean words.
inline QString withoutBlanks(QString s) { return s.remove(QRegularExpression(QStringLiteral("[\\s\\p{Cc}]"))); }

} // namespace vel::test
