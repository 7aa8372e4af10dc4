/*
 * Builds the two-page options dialog, fills its boxes from TConfig and TSecure, and writes them
 * back on OK. The constructor gives every widget an object name. FormCreate then walks the
 * Settings() table and finds each row's box by that name, so those names are what tie a box to its
 * TConfig member. On OK, accept checks the number boxes, then stores the security switch, the
 * settings and the language, and saves both settings files before closing. If the flag file cannot
 * be written, the exception leaves the dialog open with nothing else stored.
 */
#include "config/fOptions.h"

#include "app/FlagFile.h"
#include "app/Help.h"
#include "app/Secure.h"
#include "config/Config.h"
#include "config/Settings.h"
#include "config/TextHelpers.h"
#include "i18n/Language.h"
#include "i18n/QtTexts.h"
#include "platform/Guarded.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Topics handed to ShowHelpTopic: the dialog's own, used by the Help button and when focus is
// outside both pages, and one for each page.
constexpr int OptionsHelpTopic = 100;
constexpr int GeneralHelpTopic = 110;
constexpr int AdvancedHelpTopic = 120;

// The screens' own texts, always offered first.
const QString designLanguage = u"English"_s;

// Keys passed to TLanguage::translateScreen, built from the screen name, a widget's object name as
// given in the constructor, and Caption.
const QStringList translatedTexts{
    u"frmOptions.Caption"_s,
    u"frmOptions.tabGeneral.Caption"_s,
    u"frmOptions.lblStoreID.Caption"_s,
    u"frmOptions.lblStoreName.Caption"_s,
    u"frmOptions.lblStoreLocation.Caption"_s,
    u"frmOptions.lblTax.Caption"_s,
    u"frmOptions.lblFloat.Caption"_s,
    u"frmOptions.chkPromptEmployeeOnNewWO.Caption"_s,
    u"frmOptions.tabAdvanced.Caption"_s,
    u"frmOptions.chkPrintPreview.Caption"_s,
    u"frmOptions.chkUseInventoryTracking.Caption"_s,
    u"frmOptions.chkEnableSecurity.Caption"_s,
    u"frmOptions.lblIPAddr.Caption"_s,
    u"frmOptions.lblLanguage.Caption"_s,
    u"frmOptions.OKBtn.Caption"_s,
    u"frmOptions.CancelBtn.Caption"_s,
    u"frmOptions.HelpBtn.Caption"_s,
};

// English, then every language file beside the program by its name.
QStringList languageChoices()
{
    // English heads the list, so the fallback index 0 in showLanguage is always the design
    // language.
    QStringList languages{designLanguage};
    // Only readable files with the .lng suffix in the program folder, sorted by name ignoring
    // case; Deutsch.lng, for instance, gives the entry Deutsch.
    const QFileInfoList files = QDir(TConfig::instance().ProgramPath)
                                    .entryInfoList({u"*.lng"_s}, QDir::Files | QDir::Readable,
                                                   QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        if (file.completeBaseName() != designLanguage)
            languages.append(file.completeBaseName());
    }
    return languages;
}

QString decimalSeparator()
{
    // The default locale's separator, so the masks and the texts put into them use the same
    // character; with a comma the tax mask becomes 9,00.
    return QLocale().decimalPoint();
}

// Input masks: 9 is a digit that must be there, 0 one that may be left out.
// A tax rate is a fraction below 10 with up to two decimals (0.07 for 7 %).
QString taxMask()
{
    return u"9"_s + decimalSeparator() + u"00"_s;
}

// A float of up to four digits, the last one required, and up to two decimals.
QString floatMask()
{
    return u"0009"_s + decimalSeparator() + u"00"_s;
}

// A number in general notation, its whole part moved to the right end of
// the mask's places before the separator, so that 250 shows as " 250".
QString maskedNumberText(const QLineEdit &box, double value)
{
    const QString text = GeneralNumberText(value);
    // The separator's index in the mask is the count of places before it: with a point, 4 for
    // 0009.00 and 1 for 9.00.
    const qsizetype wholePlaces = box.inputMask().indexOf(decimalSeparator());
    const qsizetype wholeDigits = text.contains(decimalSeparator()) ? text.indexOf(decimalSeparator()) : text.size();
    // The blank count is clamped at zero: 250 in the float mask gives 4 - 3 = 1 blank, and a whole
    // part longer than the places gets none.
    return QString(std::max<qsizetype>(0, wholePlaces - wholeDigits), u' ') + text;
}

// Wide enough for a store's name and street.
QLineEdit *editBox(QAnyStringView name, QWidget *parent)
{
    QLineEdit *box = Screen::named(new QLineEdit(parent), name);
    box->setMinimumWidth(box->fontMetrics().averageCharWidth() * 36);
    return box;
}

// As wide as its mask, so that the number stands out from the texts above it.
QLineEdit *maskedBox(QAnyStringView name, const QString &mask, QWidget *parent)
{
    auto *box = Screen::named(new QLineEdit(parent), name);
    box->setInputMask(mask);
    // Wide enough for the mask's length plus four zeros: 8 zeros for 9.00 and 11 for 0009.00.
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QString(mask.size() + 4, u'0')));
    return box;
}

QCheckBox *checkBox(QAnyStringView name, const QString &caption, QWidget *parent)
{
    return Screen::named(new QCheckBox(caption, parent), name);
}

void addLabelled(QFormLayout *form, QAnyStringView labelName, const QString &label, QWidget *box)
{
    auto *caption = Screen::named(new QLabel(label), labelName);
    caption->setBuddy(box);
    form->addRow(caption, box);
}

void chainTabOrder(std::initializer_list<QWidget *> widgets)
{
    // Each widget is placed after the one before it; with fewer than two widgets, nothing is set.
    QWidget *previous = nullptr;
    for (QWidget *widget : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

} // namespace

TfrmOptions::TfrmOptions(QWidget *parent)
    : Screen("frmOptions", parent)
    , PageControl1(named(new QTabWidget(this), "PageControl1"))
    , OKBtn(named(new QPushButton(u"OK"_s, this), "OKBtn"))
    , CancelBtn(named(new QPushButton(u"Cancel"_s, this), "CancelBtn"))
    , HelpBtn(named(new QPushButton(u"&Help"_s, this), "HelpBtn"))
{
    setWindowTitle(u"Kestrelvane POS Configuration"_s);
    setEscapeKey(EscapeKey::Cancels);
    // The topic is worked out when help is asked for, because it depends on the focus at that
    // moment.
    setHelp([this] { ShowHelpTopic(helpTopicOfFocus()); });
    // The pages have no parent until addTab takes them into the tab widget, which is a child of
    // this dialog.
    tabGeneral = buildGeneralPage();
    tabAdvanced = buildAdvancedPage();
    PageControl1->addTab(tabGeneral, u"General"_s);
    PageControl1->addTab(tabAdvanced, u"Advanced"_s);
    PageControl1->setCurrentWidget(tabGeneral);

    OKBtn->setDefault(true);
    auto *buttons = new QDialogButtonBox;
    // The button box only arranges the buttons by role; clicks reach the slots through the
    // connections below.
    buttons->addButton(OKBtn, QDialogButtonBox::AcceptRole);
    buttons->addButton(CancelBtn, QDialogButtonBox::RejectRole);
    buttons->addButton(HelpBtn, QDialogButtonBox::HelpRole);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addWidget(buttons);
    setFixedCentredDialog();

    connectGuarded(OKBtn, &QPushButton::clicked, this, &TfrmOptions::OKBtnClick);
    connectGuarded(CancelBtn, &QPushButton::clicked, this, &TfrmOptions::reject);
    connectGuarded(HelpBtn, &QPushButton::clicked, this, &TfrmOptions::HelpBtnClick);
    // This call comes last because FormCreate finds boxes with findChild, which only reaches the
    // page widgets once addTab has made them descendants of this dialog.
    FormCreate();
}

QWidget *TfrmOptions::buildGeneralPage()
{
    auto *page = named(new QWidget, "tabGeneral");
    edtStoreID = editBox("edtStoreID", page);
    edtStoreName = editBox("edtStoreName", page);
    edtStoreLocation = editBox("edtStoreLocation", page);
    edtTax = maskedBox("edtTax", taxMask(), page);
    edtFloat = maskedBox("edtFloat", floatMask(), page);
    chkPromptEmployeeOnNewWO = checkBox("chkPromptEmployeeOnNewWO", u"Prompt employee on new work order"_s, page);
    auto *form = new QFormLayout(page);
    addLabelled(form, "lblStoreID", u"Store ID:"_s, edtStoreID);
    addLabelled(form, "lblStoreName", u"Store name:"_s, edtStoreName);
    addLabelled(form, "lblStoreLocation", u"Store location:"_s, edtStoreLocation);
    addLabelled(form, "lblTax", u"Tax rate:"_s, edtTax);
    addLabelled(form, "lblFloat", u"Float:"_s, edtFloat);
    form->addRow(chkPromptEmployeeOnNewWO);
    chainTabOrder({edtStoreID, edtStoreName, edtStoreLocation, edtTax, edtFloat, chkPromptEmployeeOnNewWO});
    return page;
}

QWidget *TfrmOptions::buildAdvancedPage()
{
    auto *page = named(new QWidget, "tabAdvanced");
    chkPrintPreview = checkBox("chkPrintPreview", u"Print preview"_s, page);
    chkUseInventoryTracking = checkBox("chkUseInventoryTracking", u"Use inventory tracking"_s, page);
    chkEnableSecurity = checkBox("chkEnableSecurity", u"Enable security"_s, page);
    edtIPAddr = editBox("edtIPAddr", page);
    cboLanguage = named(new QComboBox(page), "cboLanguage");
    auto *form = new QFormLayout(page);
    form->addRow(chkPrintPreview);
    form->addRow(chkUseInventoryTracking);
    form->addRow(chkEnableSecurity);
    addLabelled(form, "lblIPAddr", u"IP Address:"_s, edtIPAddr);
    addLabelled(form, "lblLanguage", u"Language:"_s, cboLanguage);
    chainTabOrder({chkPrintPreview, chkUseInventoryTracking, chkEnableSecurity, edtIPAddr, cboLanguage});
    return page;
}

// Every setting the dialog edits is a row of the settings table naming its box.
void TfrmOptions::FormCreate()
{
    TLanguage::translateScreen(this, translatedTexts);
    const TConfig &config = TConfig::instance();
    // Rows with an empty control have no box here and are skipped. Every other row must name a
    // child of the type its field calls for, because the result of findChild is used directly.
    for (const Setting &setting : Settings()) {
        if (setting.control.isEmpty())
            continue;
        // The member-pointer type picks the box: QString goes to a line edit, bool to a check box
        // and double to a masked line edit. quint16 members are left alone even when the row names
        // a box.
        std::visit(Overloaded{
                       [&](QString TConfig::*field) { findChild<QLineEdit *>(setting.control)->setText(config.*field); },
                       [&](bool TConfig::*field) { findChild<QCheckBox *>(setting.control)->setChecked(config.*field); },
                       [&](double TConfig::*field) {
                           auto *box = findChild<QLineEdit *>(setting.control);
                           // The value is padded so that its whole part lands in the places just
                           // before the mask's separator.
                           box->setText(maskedNumberText(*box, config.*field));
                       },
                       [](quint16 TConfig::*) {},
                   },
                   setting.field);
    }
    // This is set after the loop, so the box shows TSecure's state even if a settings row also
    // names it.
    chkEnableSecurity->setChecked(TSecure::instance().Enabled);
    showLanguage(config.Language);
}

// A language without its file beside the program shows as English, as
// the screens do then.
void TfrmOptions::showLanguage(const QString &language)
{
    // Items are appended, so this is called once per dialog, from FormCreate.
    cboLanguage->addItems(languageChoices());
    const int index = cboLanguage->findText(language);
    // findText gives -1 for a name that is not listed; a configured Deutsch with no Deutsch.lng
    // gives -1, which is clamped to 0.
    cboLanguage->setCurrentIndex(std::max(index, 0));
}

// Screens opened from now on read the choice; Qt's own texts follow at once.
void TfrmOptions::storeLanguage()
{
    TConfig &config = TConfig::instance();
    // An unchanged choice returns before useQtTextsOf, so Qt's texts are not loaded again.
    if (config.Language == cboLanguage->currentText())
        return;
    config.Language = cboLanguage->currentText();
    useQtTextsOf(config.Language);
}

void TfrmOptions::accept()
{
    // Returning without Screen::accept keeps the dialog open with TConfig and the flag untouched.
    if (!numbersAreValid())
        return;
    // This runs before storeSettings, so a flag file that cannot be written ends accept before any
    // setting is stored or saved.
    saveSecuritySwitch();
    storeSettings();
    storeLanguage();
    TConfig &config = TConfig::instance();
    config.SaveStoreOptions();
    config.SaveUserSettings();
    Screen::accept();
}

void TfrmOptions::OKBtnClick()
{
    accept();
}

// A box that does not hold a number is refused before anything changes.
bool TfrmOptions::numbersAreValid() const
{
    for (const Setting &setting : Settings()) {
        // Only double fields with a box are checked; the first failing box is refused, and later
        // boxes are not looked at.
        if (setting.control.isEmpty() || !std::holds_alternative<double TConfig::*>(setting.field))
            continue;
        auto *box = findChild<QLineEdit *>(setting.control);
        try {
            // The value is discarded; only whether StrToFloat raises EConvertError matters here.
            StrToFloat(box->text());
        } catch (const EConvertError &error) {
            refuse(error.message(), box);
            return false;
        }
    }
    return true;
}

// The flag file is written only when the switch changed; when it cannot be
// written, the switch stays as it was.
void TfrmOptions::saveSecuritySwitch()
{
    TSecure &secure = TSecure::instance();
    // An unchanged switch writes no file, so a data folder that cannot be written does not block
    // OK.
    if (chkEnableSecurity->isChecked() == secure.Enabled)
        return;
    secure.Enabled = chkEnableSecurity->isChecked();
    try {
        SaveFlag(secure, TConfig::instance().DataPath);
    } catch (...) {
        // The switch is put back before rethrowing, so TSecure matches the file still on disk.
        secure.Enabled = !secure.Enabled;
        throw;
    }
}

void TfrmOptions::storeSettings()
{
    TConfig &config = TConfig::instance();
    for (const Setting &setting : Settings()) {
        if (setting.control.isEmpty())
            continue;
        std::visit(Overloaded{
                       [&](QString TConfig::*field) { config.*field = findChild<QLineEdit *>(setting.control)->text(); },
                       [&](bool TConfig::*field) { config.*field = findChild<QCheckBox *>(setting.control)->isChecked(); },
                       [&](double TConfig::*field) {
                           // StrToFloat does not raise here, because numbersAreValid has just
                           // passed the same box texts.
                           config.*field = StrToFloat(findChild<QLineEdit *>(setting.control)->text());
                       },
                       [](quint16 TConfig::*) {},
                   },
                   setting.field);
    }
}

void TfrmOptions::HelpBtnClick()
{
    ShowHelpTopic(OptionsHelpTopic);
}

// F1 opens the page's topic from a box of a page, the dialog's elsewhere.
int TfrmOptions::helpTopicOfFocus() const
{
    const QWidget *focused = QApplication::focusWidget();
    // focusWidget may be null; that case, like focus on the buttons below the tabs, gets the
    // dialog's topic.
    if (focused && tabGeneral->isAncestorOf(focused))
        return GeneralHelpTopic;
    if (focused && tabAdvanced->isAncestorOf(focused))
        return AdvancedHelpTopic;
    return OptionsHelpTopic;
}
