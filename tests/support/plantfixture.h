#pragma once
// The embedded database of one test: a fresh file in the test's own program
// folder with the schema and the plant rows the test names, gCon connected
// to it, and the small statement helpers the screen, dialog and fault tests
// share. Each test passes its own rows, built from the shared master rows
// and row builders of plantrows.h.

#include "recordingmessagesink.h"
#include "testfolder.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace vel::test {

// Creates the schema at `path` and runs `statements` on it through the
// T-SQL layer (in one transaction when `oneTransaction`). Empty text when
// it worked, else the error and the statement that failed.
QString createPlant(const QString &path, const QStringList &statements, bool oneTransaction = false);

// Connects gCon to the embedded file at `path`, with a busy time-out of
// `busyMs` when it is not negative.
bool connectEmbedded(const QString &path, int busyMs = -1);

// Drops the shared record set and connection and the engine factory.
void disconnectEmbedded();

// Runs `sql` on gCon; a failure fails the running test with the statement
// and the error.
void execSql(const QString &sql);

// Raw SQLite (no translation) on gCon's file: triggers and the like. A
// failure fails the running test with the error.
void execRaw(const QString &script);

// One test's program folder, message sink and embedded database file.
// Destroyed, it disconnects first, then drops the sink and the folder.
class PlantFixture {
public:
    PlantFixture();
    ~PlantFixture();
    PlantFixture(const PlantFixture &) = delete;
    PlantFixture &operator=(const PlantFixture &) = delete;

    // A fresh plant: the schema and `statements` in db(), gCon on it. Null,
    // and the running test failed with the reason, when it could not be made.
    static std::unique_ptr<PlantFixture> open(const QStringList &statements = {}, bool oneTransaction = false);

    // The schema and `statements` in db(); empty text when it worked.
    QString create(const QStringList &statements = {}, bool oneTransaction = false)
    {
        return createPlant(m_db, statements, oneTransaction);
    }
    // gCon on db().
    bool connect(int busyMs = -1) { return connectEmbedded(m_db, busyMs); }

    const QString &db() const { return m_db; }
    TestFolder &folder() { return *m_folder; }
    RecordingMessageSink &sink() { return *m_sink; }

private:
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<RecordingMessageSink> m_sink;
    QString m_db;
};

} // namespace vel::test
