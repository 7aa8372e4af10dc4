#include "app/StartUp.h"

#include "app/Application.h"
#include "app/Help.h"
#include "app/Icons.h"
#include "app/ScreenTable.h"
#include "app/fMain.h"
#include "config/Config.h"
#include "config/fDataMissing.h"
#include "datamanager/ScheduledBackup.h"
#include "platform/Dialogs.h"
#include "store/TellUser.h"
#include "store/fDM.h"
#include "sync/LinkQuestions.h"
#include "sync/SyncQueue.h"
#include "sync/fAstaDM.h"

namespace {

void showToUser(const QString &text)
{
    Dialogs::instance().message(text);
}

} // namespace

StartUp::StartUp(Application &application)
    : m_application(application)
{
}

StartUp::~StartUp() = default;

int StartUp::run()
{
    setApplicationTitle();
    createControlPanel();
    createDataModule();
    makeDailyBackup();
    createServerLink();
    return runEventLoop();
}

// Message boxes carry applicationTitle() as their caption; the program's
// windows carry the picture, and help starts at the help folder's name until
// the control panel knows the program folder.
void StartUp::setApplicationTitle()
{
    QApplication::setWindowIcon(ApplicationIcon());
    SetHelpFile(ProgramHelpFile(QString()));
}

void StartUp::createControlPanel()
{
    m_controlPanel = std::make_unique<TfrmMain>(ProgramScreens());
}

// The database module asks for another data folder while the tables are
// missing; what goes wrong while it opens or closes the database is shown.
void StartUp::createDataModule()
{
    m_dataModule = std::make_unique<TDM>(TConfig::instance(), &AskDataFolder, &showToUser);
}

// The first start of a day backs the data up; a failed backup is shown and
// the program goes on. The control panel's banner then names the newest backup.
void StartUp::makeDailyBackup()
{
    if (m_dataModule->connected())
        tellingErrors(&showToUser, [this] { backUpAtFirstStartOfDay(*m_dataModule, TConfig::instance()); });
    m_controlPanel->showLastBackup();
}

// The link connects at once and says nothing when the server is absent; the
// control panel then shows the rows waiting for it.
void StartUp::createServerLink()
{
    m_linkQuestions = std::make_unique<DialogsLinkQuestions>();
    m_serverLink = std::make_unique<TAstaDM>(TConfig::instance(), *m_linkQuestions, &showToUser);
    SyncQueue::tellChanged();
}

int StartUp::runEventLoop()
{
    m_controlPanel->show();
    return m_application.exec();
}
