// The product picture of an inspection standard: which stored paths are
// taken and where they lead under the mounted share, the hook that runs
// before a reading (no shell, a time limit), and the no-photo picture.

#include "quality/productpicture.h"

#include "common/clock.h"
#include "common/programfolder.h"
#include "db/errorlog.h"
#include "db/localip.h"
#include "startup/config.h"

#include "plantfixture.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QImage>
#include <QPainter>
#include <QtTest>

using vel::quality::localPicturePath;

namespace {

// A terminal at 192.168.10.21.
class PanelResolver : public vel::db::HostResolver {
public:
    std::optional<QString> localHostName(int &) override { return QStringLiteral("panel-01"); }
    std::optional<QList<quint32>> addressesOf(const QString &) override
    {
        return QList<quint32>{QHostAddress(QStringLiteral("192.168.10.21")).toIPv4Address()};
    }
    QList<quint32> interfaceAddresses() override { return {}; }
};

// A shell script `name` in `folder` running `body`, executable.
QString script(const QString &folder, const QString &name, const QByteArray &body)
{
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\n" + body + "\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

// The month's error log of the current program folder.
QByteArray monthLog()
{
    QFile f(vel::db::errorLogPath(vel::now()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_ProductPicture : public QObject {
    Q_OBJECT

    PanelResolver m_resolver;

private slots:
    void init() { vel::db::setHostResolver(&m_resolver); }
    void cleanup()
    {
        vel::db::setHostResolver(nullptr);
        auto &t = vel::startup::terminalSettings();
        t.PICTUREROOT.clear();
        t.PICTUREHOOK.clear();
    }

    // Each row: the stored path and the file it leads to under /mnt/pics
    // (empty: the no-photo picture).
    void mapping_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("local");
        QTest::newRow("own server") << R"(\\192.168.10.5\pics\P0001\front.jpg)"
                                    << "/mnt/pics/P0001/front.jpg";
        QTest::newRow("blanks around") << R"(  \\192.168.10.5\pics\a.png )"
                                       << "/mnt/pics/a.png";
        // Only the first 12 characters ("\\192.168.10") are compared.
        QTest::newRow("same first twelve") << R"(\\192.168.109.1\pics\a.png)"
                                           << "/mnt/pics/a.png";
        QTest::newRow("another network") << R"(\\10.0.0.5\pics\a.png)"
                                         << "";
        QTest::newRow("a drive letter") << R"(C:\pics\a.png)"
                                        << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("share only") << R"(\\192.168.10.5\pics)"
                                    << "";
        QTest::newRow("up and out") << R"(\\192.168.10.5\pics\..\..\etc\passwd)"
                                    << "";
        QTest::newRow("dot") << R"(\\192.168.10.5\pics\.\a.png)"
                             << "";
        QTest::newRow("empty component") << R"(\\192.168.10.5\pics\\a.png)"
                                         << "";
        QTest::newRow("slash inside") << R"(\\192.168.10.5\pics\a/../../b.png)"
                                      << "";
    }
    void mapping()
    {
        QFETCH(QString, stored);
        QFETCH(QString, local);
        QCOMPARE(localPicturePath(stored, QStringLiteral("192.168.10.21"), QStringLiteral("/mnt/pics")), local);
        // Without a mounted share nothing is taken.
        QCOMPARE(localPicturePath(stored, QStringLiteral("192.168.10.21"), QString()), QString());
    }

    // A picture under the root is loaded; a path on another network, and a
    // missing file, give the no-photo picture of the program folder.
    void pictureFromTheMountedShare()
    {
        auto plant = vel::test::PlantFixture::open(
            {"INSERT INTO Q_CHOJUNGJONGTEST_STD (process_test_num, product_code, reg_yn, path) VALUES "
             "('QS-1', 'P1', '1', '\\\\192.168.10.5\\pics\\P1\\front.png'), "
             "('QS-''2', 'P2', '1', '\\\\10.1.1.1\\pics\\P1\\front.png'), "
             "('QS-3', 'P3', '1', '\\\\192.168.10.5\\pics\\P3\\none.png')"});
        QVERIFY(plant);
        const QString root = plant->folder().file(QStringLiteral("mnt"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/P1")));
        QImage shot(64, 48, QImage::Format_RGB32);
        shot.fill(QColor(10, 200, 30));
        QVERIFY(shot.save(root + QStringLiteral("/P1/front.png")));
        QVERIFY(QDir().mkpath(plant->folder().file(QStringLiteral("img"))));
        QVERIFY(
            QFile::copy(QString::fromLocal8Bit(qgetenv("VELMORAK_SOURCE_DIR")) + QStringLiteral("/img/no_photo.gif"),
                        vel::quality::noPhotoPath()));
        vel::startup::terminalSettings().PICTUREROOT = root;

        const QPixmap front =
            vel::quality::productPicture(QStringLiteral("QS-1"), gCon, QStringLiteral("자주검사등록"));
        QCOMPARE(front.size(), QSize(64, 48));
        QCOMPARE(front.toImage().pixelColor(5, 5), QColor(10, 200, 30));

        const QImage noPhoto(vel::quality::noPhotoPath());
        QVERIFY(!noPhoto.isNull());
        for (const char *standard : {"QS-'2", "QS-3", "QS-missing"}) {
            const QPixmap p =
                vel::quality::productPicture(QString::fromUtf8(standard), gCon, QStringLiteral("자주검사등록"));
            QCOMPARE(p.toImage().convertToFormat(QImage::Format_RGB32), noPhoto.convertToFormat(QImage::Format_RGB32));
        }
        QVERIFY(plant->sink().shown().isEmpty());
    }

    // The hook gets its arguments as written, never through a shell: one
    // quoted argument with a blank and a semicolon stays one argument, and
    // nothing after the semicolon runs.
    void hookRunsWithoutShell()
    {
        vel::test::TestFolder folder;
        vel::setProgramFolder(folder.path());
        const QString argsFile = folder.file(QStringLiteral("args.txt"));
        const QString hook =
            script(folder.path(), QStringLiteral("hook.sh"),
                   "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"" + argsFile.toUtf8() + "\"; done");
        const QString marker = folder.file(QStringLiteral("marker"));
        QVERIFY(vel::quality::runPictureHook(QStringLiteral("%1 first \"a b;c\" ; touch %2").arg(hook, marker)));
        QCOMPARE(folder.read(QStringLiteral("args.txt")),
                 QByteArray("[first]\n[a b;c]\n[;]\n[touch]\n[") + marker.toUtf8() + "]\n");
        QVERIFY(!QFile::exists(marker));
        QVERIFY(vel::quality::runPictureHook(QString()));
        vel::setProgramFolder(QString());
    }

    // A hook that fails, cannot start or overruns its time is logged and
    // gives false; the overrunning one is stopped.
    void hookFailures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("logged");
        QTest::newRow("exit code") << QByteArray("exit 3") << "ended with exit code 3";
        QTest::newRow("time-out") << QByteArray("sleep 30") << "did not end within 300 ms and was stopped";
        QTest::newRow("missing program") << QByteArray() << "cannot start";
    }
    void hookFailures()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, logged);
        vel::test::TestFolder folder;
        vel::setProgramFolder(folder.path());
        const QString hook = body.isEmpty() ? folder.file(QStringLiteral("no-such-hook"))
                                            : script(folder.path(), QStringLiteral("hook.sh"), body);
        QElapsedTimer took;
        took.start();
        QVERIFY(!vel::quality::runPictureHook(hook, 300));
        QVERIFY2(took.elapsed() < 10000, "the hook was not stopped");
        const QString log = QString::fromUtf8(monthLog());
        QVERIFY2(log.contains(QStringLiteral("ERR LOCATION : PICTUREHOOK / ")) && log.contains(logged),
                 qPrintable(log));
        vel::setProgramFolder(QString());
    }

    // A failing hook means no picture, even where the file is there.
    void failingHookGivesNoPhoto()
    {
        auto plant =
            vel::test::PlantFixture::open({"INSERT INTO Q_CHOJUNGJONGTEST_STD (process_test_num, product_code, "
                                           "reg_yn, path) VALUES ('QS-1', 'P1', '1', "
                                           "'\\\\192.168.10.5\\pics\\front.png')"});
        QVERIFY(plant);
        const QString root = plant->folder().file(QStringLiteral("mnt"));
        QVERIFY(QDir().mkpath(root));
        QImage shot(8, 8, QImage::Format_RGB32);
        shot.fill(Qt::red);
        QVERIFY(shot.save(root + QStringLiteral("/front.png")));
        vel::startup::terminalSettings().PICTUREROOT = root;
        vel::startup::terminalSettings().PICTUREHOOK =
            script(plant->folder().path(), QStringLiteral("hook.sh"), "exit 1");
        const QPixmap p = vel::quality::productPicture(QStringLiteral("QS-1"), gCon, QStringLiteral("자주검사등록"));
        QVERIFY(p.size() != QSize(8, 8));
        vel::startup::terminalSettings().PICTUREHOOK =
            script(plant->folder().path(), QStringLiteral("ok.sh"), "exit 0");
        QCOMPARE(vel::quality::productPicture(QStringLiteral("QS-1"), gCon, QStringLiteral("자주검사등록")).size(),
                 QSize(8, 8));
    }
};

QTEST_MAIN(tst_ProductPicture)
#include "tst_productpicture.moc"
