#pragma once
// The start-up window: a small borderless picture without a task-bar entry,
// shown while the terminal connects to the database. It runs the start-up
// steps and hands over to the home screen.

#include "startup/startup.h"
#include "startup/versioncheck.h"

#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

namespace vel::startup {
class SingleInstanceGuard;
}

class FrmSplash : public QWidget {
    Q_OBJECT
public:
    using StartupDecision = vel::startup::StartupDecision;
    // Opens the home screen and returns it (shown by the caller).
    using HomeLoader = std::function<QWidget *()>;

    explicit FrmSplash(vel::startup::SingleInstanceGuard &guard, QWidget *parent = nullptr);
    ~FrmSplash() override;

    // How long the version check waits for the update server.
    void setVersionTimeoutMs(int ms) { m_versionTimeoutMs = ms; }
    int versionTimeoutMs() const { return m_versionTimeoutMs; }
    void setHomeLoader(HomeLoader loader) { m_homeLoader = std::move(loader); }

    // The load: single-instance guard, configuration, version check. On
    // Continue, Timer1 is enabled and the caller shows the window.
    StartupDecision Form_Load();
    // The first (and only) tick of Timer1: connect, the server-time query,
    // then the home screen replaces this window. Emits finished().
    StartupDecision Timer1_Timer();

    // The settings the version check ran with (after Form_Load).
    const vel::startup::VersionCheckSettings &versionCheckSettings() const { return m_versionSettings; }
    // The home screen opened by the tick, or null.
    QWidget *homeScreen() const { return m_home; }

    // The splash picture, drawn here rather than loaded from a file.
    static QPixmap productPicture(const QSize &size);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lbl_msg_1 = nullptr;
    QTimer *Timer1 = nullptr;

signals:
    // The start-up is over: Continue (the home screen is shown) or End.
    void finished(FrmSplash::StartupDecision decision);

private:
    vel::startup::SingleInstanceGuard &m_guard;
    vel::startup::VersionCheckSettings m_versionSettings;
    int m_versionTimeoutMs = 10000;
    HomeLoader m_homeLoader;
    QWidget *m_home = nullptr;
};
