/*
 * Builds the About dialog: the program picture on the left, a column of labels on the right and
 * the OK button below it, then translates the captions and writes the version and build lines. The
 * maker's address label is styled as a link, and an event filter on it turns a left-button release
 * into opening that address in the browser. Escape and the OK button both accept the dialog.
 * FormCreate runs last in the constructor, once every named label exists.
 */
#include "app/fAbout.h"

#include "app/Icons.h"
#include "app/Version.h"
#include "app/WebAddresses.h"
#include "config/Launchers.h"
#include "i18n/Language.h"
#include "platform/Guarded.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int AboutHelpTopic = 10;
// Link colour for the maker's address, set as the label's WindowText.
const QColor Navy(0, 0, 128);

// The version and build lines are made by the program, after translating.
const QStringList translatedTexts{
    u"AboutBox.Caption"_s,        u"AboutBox.ProductName.Caption"_s, u"AboutBox.Label1.Caption"_s,
    u"AboutBox.Label2.Caption"_s, u"AboutBox.OKButton.Caption"_s,
};

// Creates a label named for the translation lookup, in Arial at the given size and weight; it gets
// its parent when a layout of the dialog takes it.
QLabel *newLabel(const char *name, const QString &text, int pointSize, bool bold)
{
    auto *label = Screen::named(new QLabel(text), name);
    QFont font(QStringLiteral("Arial"), pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// Makes a label look like a link (underlined, navy, hand cursor); clicks on it are handled by
// eventFilter, not here.
void makeWebLabel(QLabel *label)
{
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Navy);
    label->setPalette(palette);
    label->setCursor(Qt::PointingHandCursor);
}
}

TAboutBox::TAboutBox(QWidget *parent)
    : Screen("AboutBox", parent)
    , ProgramIcon(named(new QLabel, "ProgramIcon"))
    , ProductName(newLabel("ProductName", QStringLiteral("Kestrelvane\u00AE"), 12, true))
    , Label1(newLabel("Label1", QStringLiteral("Point Of Sale"), 22, true))
    , Version(newLabel("Version", QString(), 10, true))
    , lblBuild(newLabel("lblBuild", QString(), 9, false))
    , Label2(newLabel("Label2", MakerPageAddress(), 9, false))
    , OKButton(named(new QPushButton(QStringLiteral("OK")), "OKButton"))
{
    // Escape closes the box like its OK button does.
    setEscapeKey(EscapeKey::Accepts);
    setHelpTopic(AboutHelpTopic);
    setWindowTitle(QStringLiteral("About Kestrelvane Point Of Sale"));
    setFont(QFont(QStringLiteral("Arial")));

    // The 256-pixel pixmap is scaled down into the fixed 193 by 185 frame.
    ProgramIcon->setFixedSize(193, 185);
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(ApplicationIcon().pixmap(256));
    makeWebLabel(Label2);
    // Without the filter, clicks on Label2 would never reach eventFilter, since a QLabel emits no
    // click signal.
    Label2->installEventFilter(this);
    OKButton->setDefault(true);
    connectGuarded(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *text = new QVBoxLayout;
    text->addStretch();
    text->addWidget(ProductName);
    text->addWidget(Label1);
    text->addSpacing(12);
    text->addWidget(Version);
    text->addWidget(lblBuild);
    text->addSpacing(18);
    text->addWidget(Label2);
    text->addStretch();

    // Row 0 holds the picture and the text column; row 1 puts the OK button under the text column,
    // right aligned.
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(16, 16, 24, 12);
    layout->setHorizontalSpacing(20);
    layout->addWidget(ProgramIcon, 0, 0);
    layout->addLayout(text, 0, 1);
    layout->addWidget(OKButton, 1, 1, Qt::AlignRight);
    // Called once the layout is complete.
    setFixedCentredDialog();

    FormCreate();
}

// Translation comes first, so the version and build texts written afterwards are not replaced by
// it.
void TAboutBox::FormCreate()
{
    TLanguage::translateScreen(this, translatedTexts);
    Version->setText(VersionText());
    lblBuild->setText(BuildText());
}

void TAboutBox::Label2Click()
{
    OpenInBrowser(MakerPageAddress(), false);
}

// Only a left-button release on Label2 is consumed and returns true; every other event, including
// other buttons on that label, goes on to QDialog.
bool TAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label2 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        guarded([this] { Label2Click(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
