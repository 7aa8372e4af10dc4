#pragma once

#include "app/ScreenTable.h"
#include "sync/SyncQueue.h"

#include <QMainWindow>

#include <memory>
#include <utility>
#include <vector>

class QAction;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QToolButton;
class TConfig;
class TSecure;

// The control panel: twelve picture buttons and three menus from which every
// screen opens modally. It owns the configuration and the security switch,
// and carries login, logout and the rights check of the manager screens.
class TfrmMain final : public QMainWindow
{
    Q_OBJECT
    // The texts the panel fills in as it goes, given by name so that a
    // language file can replace them; %1 stands for what is filled in.
    Q_PROPERTY(QString LoggedInCaption MEMBER m_loggedInCaption)
    Q_PROPERTY(QString LastBackupText MEMBER m_lastBackupText)
    Q_PROPERTY(QString NothingWaitsText MEMBER m_nothingWaitsText)
    Q_PROPERTY(QString OneRowWaitsText MEMBER m_oneRowWaitsText)
    Q_PROPERTY(QString RowsWaitText MEMBER m_rowsWaitText)
    Q_PROPERTY(QString LastSynchronizationText MEMBER m_lastSynchronizationText)
    Q_PROPERTY(QString NeverSynchronizedText MEMBER m_neverSynchronizedText)

public:
    explicit TfrmMain(ScreenTable screens, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // Login and Logout follow the security switch.
    void SetLoginMenuState();
    // Runs the login dialog: its result (OK 1, Cancel 2), or -1 when the
    // security flag file is missing.
    int DoLogin();
    // The banner's line with the day of the newest backup of the data folder.
    void showLastBackup();

public slots:
    void Quicksale1Click();
    void Workorderentry1Click();
    void Workorderpickup1Click();
    void btnRefundClick();
    void btnCashCountClick();
    void btnEndOfDayClick();
    void btnEndOfWeekClick();
    void btnHoursWorkedClick();
    void btnInventoryClick();
    void btnConfigClick();
    void btnDataManagerClick();
    void btnReportsClick();
    void Login1Click();
    void Logout1Click();
    void Contents1Click();
    void Index1Click();
    void Pointofsaleontheweb1Click();
    void Kestrelvaneontheweb1Click();
    void Emailfeedback1Click();
    void OtherKestrelvaneSoftware1Click();
    void About1Click();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    using Handler = void (TfrmMain::*)();
    struct ButtonSpec;
    struct MenuItemSpec;
    struct MenuSpec;

    static const std::vector<ButtonSpec> &buttonSpecs();
    static const std::vector<MenuSpec> &menuSpecs();
    static QStringList translatedTexts();

    void FormCreate();
    void FormDestroy();
    void buildButtons(QGridLayout *grid);
    void buildMenus();
    void addMenu(const MenuSpec &spec);
    QWidget *buildBanner();
    void buildStatusBar();
    void fitButtonsToCaptions();
    void enableCommandsWithScreens();
    void showStoreName();
    // The rows waiting for the central server and the last synchronisation.
    void showServerQueue();
    void openScreen(Command command);
    void openManagerScreen(Command command);
    bool managerRightsGranted() const;
    QToolButton *buttonForAccelerator(const QKeyEvent &key) const;

    ScreenTable m_screens;
    std::unique_ptr<TConfig> m_config;
    std::unique_ptr<TSecure> m_secure;
    std::vector<std::pair<Command, QToolButton *>> m_commandButtons;
    std::vector<std::pair<Command, QAction *>> m_commandActions;
    QAction *Login1 = nullptr;
    QAction *Logout1 = nullptr;
    QLabel *m_storeLine = nullptr;
    QLabel *m_lastBackupLine = nullptr;
    QLabel *m_serverQueue = nullptr;
    QString m_loggedInCaption = QStringLiteral("Kestrelvane Point Of Sale");
    QString m_lastBackupText = QStringLiteral("Last backup: %1");
    QString m_nothingWaitsText = ServerQueueWords().nothingWaits;
    QString m_oneRowWaitsText = ServerQueueWords().oneRowWaits;
    QString m_rowsWaitText = ServerQueueWords().rowsWait;
    QString m_lastSynchronizationText = ServerQueueWords().lastSynchronization;
    QString m_neverSynchronizedText = ServerQueueWords().never;
};
