// The program folder: the executable's folder, unless the command line
// (--program-folder DIR or --program-folder=DIR) or the environment
// (VELMORAK_PROGRAM_FOLDER) names another; the command line wins over the
// environment, and the folder named is made when it is missing.

#include "common/programfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The tests change this variable, so its value before them is kept and put back after each test.
const char *const kVariable = "VELMORAK_PROGRAM_FOLDER";
}

class TstProgramFolder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void forms_data();
    void forms();
    void relativeFolderIsUnderTheCurrentFolder();

private:
    // A folder of this test that does not exist yet.
    QString freshFolder(const QString &name);

    // Root of every fresh folder of this test, removed with the test object.
    QTemporaryDir m_root;
    QString m_startFolder;
    // Tells an unset variable from one set to empty, so cleanup restores the right state.
    bool m_hadVariable = false;
    QByteArray m_variable;
    // Counter that keeps each fresh folder's path unique across rows.
    int m_fresh = 0;
};

void TstProgramFolder::initTestCase()
{
    QVERIFY(m_root.isValid());
    m_startFolder = QDir::currentPath();
    m_hadVariable = qEnvironmentVariableIsSet(kVariable);
    m_variable = qgetenv(kVariable);
}

void TstProgramFolder::cleanup()
{
    // Clears the chosen folder so the next test starts again from the executable's folder.
    vel::setProgramFolder(QString());
    if (m_hadVariable)
        qputenv(kVariable, m_variable);
    else
        qunsetenv(kVariable);
    // The relative-folder test moves into the temporary root; this moves back.
    QDir::setCurrent(m_startFolder);
}

QString TstProgramFolder::freshFolder(const QString &name)
{
    // Example: the third call with "a" gives <root>/3/a/folder, so the folder's parents are
    // missing too when it is made.
    return m_root.filePath(QStringLiteral("%1/%2/folder").arg(++m_fresh).arg(name));
}

void TstProgramFolder::forms_data()
{
    // "@A" and "@B" stand for two folders that do not exist yet; the
    // environment column is empty when the variable is not set.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("chosen"); // "A", "B", or empty: the executable's folder

    QTest::newRow("none") << QStringList() << ""
                          << "";
    QTest::newRow("--program-folder DIR") << QStringList{"--program-folder", "@A"} << ""
                                          << "A";
    QTest::newRow("--program-folder=DIR") << QStringList{"--program-folder=@A"} << ""
                                          << "A";
    QTest::newRow("environment") << QStringList() << "@B"
                                 << "B";
    QTest::newRow("DIR over the environment") << QStringList{"--program-folder", "@A"} << "@B"
                                              << "A";
    QTest::newRow("=DIR over the environment") << QStringList{"--program-folder=@A"} << "@B"
                                               << "A";
    QTest::newRow("among other arguments")
        << QStringList{"--screenshot", "home.png", "--program-folder", "@A", "--other"} << ""
        << "A";
    // B is named first with "=", A after it; A wins.
    QTest::newRow("the last of two counts") << QStringList{"--program-folder=@B", "--program-folder", "@A"} << ""
                                            << "A";
    // With no value after the option the option is passed over and the environment applies.
    QTest::newRow("no folder after the option") << QStringList{"--program-folder"} << "@B"
                                                << "B";
    QTest::newRow("empty after =") << QStringList{"--program-folder="} << "@B"
                                   << "B";
    QTest::newRow("no folder anywhere") << QStringList{"--program-folder"} << ""
                                        << "";
    // "--program-folders" is another option and is not read as a longer form of this one.
    QTest::newRow("another option") << QStringList{"--program-folders", "@A"} << ""
                                    << "";
}

void TstProgramFolder::forms()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(QString, chosen);

    const QString a = freshFolder(QStringLiteral("a"));
    const QString b = freshFolder(QStringLiteral("b"));
    // Swaps the @A and @B markers for the two real fresh folders.
    const auto place = [&](QString text) {
        return text.replace(QStringLiteral("@A"), a).replace(QStringLiteral("@B"), b);
    };
    for (QString &arg : arguments)
        arg = place(arg);
    if (environment.isEmpty())
        qunsetenv(kVariable);
    else
        qputenv(kVariable, place(environment).toUtf8());

    const QString expected = chosen == QLatin1String("A") ? a : chosen == QLatin1String("B") ? b : QString();
    // The list starts with the program name, as argv does, so the options begin at the second
    // element.
    const QString set = vel::applyProgramFolderOption(QStringList{QStringLiteral("velmorak")} + arguments);
    // The result is the folder as named, or empty when neither the command line nor the
    // environment names one.
    QCOMPARE(set, expected);

    // An empty result means the executable's folder.
    const QString folder = expected.isEmpty() ? QCoreApplication::applicationDirPath() : expected;
    QCOMPARE(vel::programFolder(), folder);
    // programFile joins the chosen folder and the file name with a slash.
    QCOMPARE(vel::programFile(QStringLiteral("conf.ini")), folder + QStringLiteral("/conf.ini"));
    // The chosen folder is made; the other is left alone.
    QCOMPARE(QFileInfo(a).isDir(), chosen == QLatin1String("A"));
    QCOMPARE(QFileInfo(b).isDir(), chosen == QLatin1String("B"));
}

void TstProgramFolder::relativeFolderIsUnderTheCurrentFolder()
{
    // Relative folders are taken against the current folder, so the test moves into the temporary
    // root first.
    QVERIFY(QDir::setCurrent(m_root.path()));
    const QString here = QDir::currentPath();
    // The environment names a relative folder too, but the command line wins, so "elsewhere" must
    // not be made yet.
    qputenv(kVariable, "elsewhere");
    QCOMPARE(vel::applyProgramFolderOption({QStringLiteral("velmorak"), QStringLiteral("--program-folder=run/here")}),
             QStringLiteral("run/here"));
    QCOMPARE(vel::programFolder(), here + QStringLiteral("/run/here"));
    QVERIFY(QFileInfo(m_root.filePath(QStringLiteral("run/here"))).isDir());
    QVERIFY(!QFileInfo::exists(m_root.filePath(QStringLiteral("elsewhere"))));

    // The environment's folder is taken the same way.
    vel::setProgramFolder(QString());
    QCOMPARE(vel::applyProgramFolderOption({QStringLiteral("velmorak")}), QStringLiteral("elsewhere"));
    QCOMPARE(vel::programFolder(), here + QStringLiteral("/elsewhere"));
    QVERIFY(QFileInfo(m_root.filePath(QStringLiteral("elsewhere"))).isDir());
}

QTEST_GUILESS_MAIN(TstProgramFolder)
#include "tst_programfolder.moc"
