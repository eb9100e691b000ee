// What the terminal reports as saved is on the disk: every commit of the
// embedded file reaches the disk (its write-ahead log synced) before the
// batch returns, so a power cut right after "저장이 완료되었습니다." cannot take
// it back. Seen from below SQLite: a file layer that passes everything on
// to the system's and counts the syncs of each file.

#include "db/dbhelpers.h"
#include "db/schemainit.h"
#include "db/sqliteengine.h"

#include "plantfixture.h"
#include "recordingmessagesink.h"
#include "testfolder.h"

#include <QtTest>

#include <sqlite3.h>

#include <cstring>
#include <map>
#include <string>

namespace {

// ---- a counting file layer over the default one ----------------------------------------

sqlite3_vfs *g_base = nullptr;
// Keyed by the exact name SQLite passed to xOpen. It is never cleared, so the test compares counts
// taken before and after a batch instead of absolute numbers.
std::map<std::string, int> g_syncs; // file name -> syncs

// SQLite allocates szOsFile raw bytes per open file. base must stay first so the sqlite3_file
// pointer SQLite holds can be cast to this struct. The default layer's own file object lives in
// the same block, directly after this struct.
struct CountingFile {
    sqlite3_file base;
    sqlite3_file *real;
    std::string name;
};

// Every forwarding method below reaches the default layer's file through this pointer.
sqlite3_file *realOf(sqlite3_file *f) { return reinterpret_cast<CountingFile *>(f)->real; }

// No destructor runs on SQLite's raw block, so the name is destroyed by hand here. The real file
// is closed only if its open set pMethods.
int xClose(sqlite3_file *f)
{
    auto *c = reinterpret_cast<CountingFile *>(f);
    const int rc = c->real->pMethods ? c->real->pMethods->xClose(c->real) : SQLITE_OK;
    c->name.~basic_string();
    return rc;
}
int xRead(sqlite3_file *f, void *b, int n, sqlite3_int64 o) { return realOf(f)->pMethods->xRead(realOf(f), b, n, o); }
int xWrite(sqlite3_file *f, const void *b, int n, sqlite3_int64 o)
{
    return realOf(f)->pMethods->xWrite(realOf(f), b, n, o);
}
int xTruncate(sqlite3_file *f, sqlite3_int64 s) { return realOf(f)->pMethods->xTruncate(realOf(f), s); }
// The count is taken before forwarding, so a sync that fails is still counted.
int xSync(sqlite3_file *f, int flags)
{
    ++g_syncs[reinterpret_cast<CountingFile *>(f)->name];
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *s) { return realOf(f)->pMethods->xFileSize(realOf(f), s); }
int xLock(sqlite3_file *f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); }
int xUnlock(sqlite3_file *f, int l) { return realOf(f)->pMethods->xUnlock(realOf(f), l); }
int xCheckReservedLock(sqlite3_file *f, int *r) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), r); }
int xFileControl(sqlite3_file *f, int op, void *a) { return realOf(f)->pMethods->xFileControl(realOf(f), op, a); }
int xSectorSize(sqlite3_file *f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int xDeviceCharacteristics(sqlite3_file *f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int xShmMap(sqlite3_file *f, int i, int s, int e, void volatile **p)
{
    return realOf(f)->pMethods->xShmMap(realOf(f), i, s, e, p);
}
int xShmLock(sqlite3_file *f, int o, int n, int fl) { return realOf(f)->pMethods->xShmLock(realOf(f), o, n, fl); }
void xShmBarrier(sqlite3_file *f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int xShmUnmap(sqlite3_file *f, int d) { return realOf(f)->pMethods->xShmUnmap(realOf(f), d); }
int xFetch(sqlite3_file *f, sqlite3_int64 o, int n, void **p)
{
    return realOf(f)->pMethods->xFetch(realOf(f), o, n, p);
}
int xUnfetch(sqlite3_file *f, sqlite3_int64 o, void *p) { return realOf(f)->pMethods->xUnfetch(realOf(f), o, p); }

// Version 3 lists the shared-memory and memory-map entries too. Each entry passes the call
// straight to the real file unchanged.
const sqlite3_io_methods kMethods = {3,
                                     xClose,
                                     xRead,
                                     xWrite,
                                     xTruncate,
                                     xSync,
                                     xFileSize,
                                     xLock,
                                     xUnlock,
                                     xCheckReservedLock,
                                     xFileControl,
                                     xSectorSize,
                                     xDeviceCharacteristics,
                                     xShmMap,
                                     xShmLock,
                                     xShmBarrier,
                                     xShmUnmap,
                                     xFetch,
                                     xUnfetch};

// SQLite may pass a null name for temporary files. Those are all counted under the empty string.
int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *c = reinterpret_cast<CountingFile *>(f);
    // c + 1 is the first byte after CountingFile, which is the extra room that szOsFile reserves
    // for the default layer's file.
    c->real = reinterpret_cast<sqlite3_file *>(c + 1);
    // The std::string is placement-constructed because the block is raw memory.
    new (&c->name) std::string(name ? name : "");
    const int rc = g_base->xOpen(g_base, name, c->real, flags, outFlags);
    // A null pMethods after a failed open means SQLite will not call xClose for this file. That is
    // why the name is destroyed right here instead.
    c->base.pMethods = rc == SQLITE_OK ? &kMethods : nullptr;
    if (rc != SQLITE_OK)
        c->name.~basic_string();
    return rc;
}

sqlite3_vfs g_counting;

// The first call does the work and later calls return at once. g_counting is static because SQLite
// keeps the pointer after registering it.
void installCountingLayer()
{
    if (g_base)
        return;
    g_base = sqlite3_vfs_find(nullptr);
    // Copying the default layer keeps its delete, access, randomness and time functions. Only
    // xOpen and the per-file size are replaced.
    g_counting = *g_base;
    g_counting.zName = "counting";
    // For example, if the default file needs 100 bytes, each open gets sizeof(CountingFile) + 100
    // bytes.
    g_counting.szOsFile = int(sizeof(CountingFile)) + g_base->szOsFile;
    g_counting.xOpen = xOpen;
    g_counting.pAppData = nullptr;
    // The second argument, 1, makes this layer the default. Any connection opened afterwards
    // without naming a layer, including the embedded one, goes through the counting methods.
    sqlite3_vfs_register(&g_counting, 1);
}

// Returns 0 for a file that was never synced or never opened. The path must match SQLite's name
// byte for byte once converted to UTF-8.
int syncsOf(const QString &path)
{
    const auto it = g_syncs.find(path.toStdString());
    return it == g_syncs.end() ? 0 : it->second;
}

} // namespace

class TstDurability : public QObject {
    Q_OBJECT
private slots:
    // Installing once, before any test opens a database, ensures the WAL file is opened through
    // the counting layer.
    void initTestCase() { installCountingLayer(); }

    // Each committed batch syncs the write-ahead log before it returns, and
    // a batch that fails (rolled back) leaves nothing to sync.
    void everyCommitIsSynced()
    {
        vel::test::TestFolder folder;
        vel::test::RecordingMessageSink sink;
        const QString db = folder.file(QStringLiteral("velmorak.db"));
        vel::db::DbError err;
        QVERIFY2(vel::db::createSchema(db, err), qPrintable(err.description));
        QVERIFY(vel::test::connectEmbedded(db));
        // SQLite names the write-ahead log by adding "-wal" to the database path.
        const QString wal = db + QStringLiteral("-wal");

        // Codes run from C10 to C34 (round, then index), so no row in the three rounds repeats
        // another.
        for (int round = 1; round <= 3; ++round) {
            const int before = syncsOf(wal);
            QStringList batch;
            for (int i = 0; i < 5; ++i)
                batch << QStringLiteral("INSERT INTO B_CAR (car_code, car_name) VALUES ('C%1%2', 'car')")
                             .arg(round)
                             .arg(i);
            QVERIFY(gfExecuteBatch(batch, gCon, QStringLiteral("test")));
            // Strictly greater: each commit must have caused at least one sync of the log.
            QVERIFY2(syncsOf(wal) > before,
                     qPrintable(QStringLiteral("round %1: the commit was not synced").arg(round)));
        }
        const int before = syncsOf(wal);
        // The first row repeats C10 from round 1, and the second names a table that does not
        // exist, so the batch fails either way.
        QVERIFY(!gfExecuteBatch({QStringLiteral("INSERT INTO B_CAR (car_code, car_name) VALUES ('C10', 'car')"),
                                 QStringLiteral("INSERT INTO NO_SUCH_TABLE (x) VALUES (1)")},
                                gCon, QStringLiteral("test")));
        // Equal, not greater: a rolled-back batch must not sync the log at all.
        QCOMPARE(syncsOf(wal), before);
        vel::test::disconnectEmbedded();
    }
};

QTEST_GUILESS_MAIN(TstDurability)
#include "tst_durability.moc"
