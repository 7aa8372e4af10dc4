/*
 * Asks the user for a new data folder when data files are missing from the current one.
 * AskDataFolder builds the dialog on the folder and runs it modally. Only on OK does it replace
 * the folder with the typed or browsed text, trimmed and ending in '/'. FormCreate lays out and
 * translates the label, edit box and buttons, FormShow puts the folder into the edit box, and the
 * browse button refills the box from a folder dialog.
 */
#include "config/fDataMissing.h"

#include "config/SystemHelpers.h"
#include "i18n/Language.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
// Label1's text names the folder in place of its %1 once translated.
const QStringList translatedTexts{
    u"frmDataMissing.Caption"_s,
    u"frmDataMissing.Label1.Caption"_s,
    u"frmDataMissing.btnBrowseDataLoc.Hint"_s,
    u"frmDataMissing.OKBtn.Caption"_s,
    u"frmDataMissing.OKBtn.Hint"_s,
    u"frmDataMissing.CancelBtn.Caption"_s,
    u"frmDataMissing.CancelBtn.Hint"_s,
};
}

TfrmDataMissing::TfrmDataMissing(const QString &folder, QWidget *parent)
    : Screen("frmDataMissing", parent)
    , m_folder(folder)
{
    FormCreate();
}

void TfrmDataMissing::FormCreate()
{
    // Esc closes the dialog as Cancel does, so AskDataFolder returns false.
    setEscapeKey(EscapeKey::Cancels);
    setWindowTitle(u"Data missing"_s);
    setFont(QFont(u"MS Sans Serif"_s));
    resize(440, 215);

    Label1 = named(new QLabel(u"At least some data files are missing from %1. Press cancel and attempt "
                              u"re-installation or enter new data folder location."_s,
                              this),
                   "Label1");
    Label1->setWordWrap(true);
    Label1->setMinimumSize(385, 97);

    diredtDataPath = named(new QLineEdit(this), "diredtDataPath");
    diredtDataPath->setFont(QFont(u"Arial"_s));

    btnBrowseDataLoc = named(new QPushButton(u"..."_s, this), "btnBrowseDataLoc");
    btnBrowseDataLoc->setToolTip(u"Show folder browse dialog"_s);
    btnBrowseDataLoc->setAutoDefault(false);

    OKBtn = named(new QPushButton(u"&OK"_s, this), "OKBtn");
    OKBtn->setToolTip(u"Quit and Save Changes"_s);
    // Enter presses OK; the other two buttons have auto-default off, so focus on them does not
    // take Enter.
    OKBtn->setDefault(true);

    CancelBtn = named(new QPushButton(u"&Cancel"_s, this), "CancelBtn");
    CancelBtn->setToolTip(u"Quit and Do Not Save Changes"_s);
    CancelBtn->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0, 1, 2);
    layout->addWidget(diredtDataPath, 1, 0);
    layout->addWidget(btnBrowseDataLoc, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons, 2, 0, 1, 2);

    connectGuarded(btnBrowseDataLoc, &QPushButton::clicked, this, &TfrmDataMissing::btnBrowseDataLocClick);
    connectGuarded(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connectGuarded(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Translation comes first because the translated label text still carries %1, and putting the
    // folder in before translating would let the translation overwrite it.
    TLanguage::translateScreen(this, translatedTexts);
    Label1->setText(Label1->text().arg(m_folder));
}

void TfrmDataMissing::FormShow()
{
    diredtDataPath->setText(m_folder);
}

void TfrmDataMissing::btnBrowseDataLocClick()
{
    // The folder dialog opens at whatever the edit box holds; when it returns no folder, the text
    // stays.
    if (const auto chosen = Dialogs::instance().folder(windowTitle(), diredtDataPath->text()))
        diredtDataPath->setText(*chosen);
}

QString TfrmDataMissing::folderText() const
{
    return diredtDataPath->text();
}

bool AskDataFolder(QString &folder)
{
    TfrmDataMissing dialog(folder);
    // On Cancel or Esc, the folder passed in is left as it was.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // For example, "  C:/Shop/Data " becomes "C:/Shop/Data/".
    folder = NormalizeFolder(dialog.folderText());
    return true;
}
