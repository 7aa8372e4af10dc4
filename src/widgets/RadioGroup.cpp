/*
 * Builds a captioned column of radio buttons from item texts and keeps a QButtonGroup whose ids
 * are the item indexes, so the chosen index is the group's checked id. setItems rebuilds the
 * buttons and their window shortcuts from the stored texts and keys, which is why setItemKeys
 * reruns it over the current items. An event filter on each button turns the arrow keys into
 * choosing the neighbouring item. After every toggle only the checked button, or the first when
 * none is checked, takes Tab focus.
 */
#include "widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

TRadioGroup::TRadioGroup(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent)
    , m_buttons(new QButtonGroup(this))
{
    new QVBoxLayout(this);
    // idClicked fires for every click, including those made by chooseByArrow and by item keys, so
    // clicked() is emitted before chosenByKey.
    connect(m_buttons, &QButtonGroup::idClicked, this, &TRadioGroup::clicked);
    // Runs for both the unchecking and the checking toggle; the last call sees the newly checked
    // button.
    connect(m_buttons, &QButtonGroup::idToggled, this, &TRadioGroup::updateTabStop);
}

void TRadioGroup::setItemKeys(const QList<QKeySequence> &keys)
{
    m_keys = keys;
    setItems(m_items);
}

void TRadioGroup::setItems(const QStringList &items)
{
    const QList<QAbstractButton *> old = m_buttons->buttons();
    // Old buttons leave the group before deletion, so the new buttons can take ids from 0 again.
    for (QAbstractButton *button : old) {
        m_buttons->removeButton(button);
        delete button;
    }
    // exchange empties the list as the old shortcuts are deleted, so addItemKey appends to a fresh
    // list.
    qDeleteAll(std::exchange(m_shortcuts, {}));
    m_items = items;
    for (int index = 0; index < items.size(); ++index) {
        // The text carries the item's key, e.g. item "Cash" with key F5 shows "Cash (F5)".
        auto *button = new QRadioButton(buttonText(index), this);
        button->installEventFilter(this);
        m_buttons->addButton(button, index);
        layout()->addWidget(button);
        addItemKey(index);
    }
    updateTabStop();
}

QString TRadioGroup::buttonText(int index) const
{
    // Doubling "&" shows it as typed instead of marking a mnemonic: "Bed & Bath" stays "Bed &
    // Bath".
    QString text = QString(m_items.at(index)).replace(u'&', QStringLiteral("&&"));
    if (index < m_keys.size())
        text += QStringLiteral(" (%1)").arg(m_keys.at(index).toString(QKeySequence::NativeText));
    return text;
}

void TRadioGroup::addItemKey(int index)
{
    if (index >= m_keys.size())
        return;
    auto *shortcut = new QShortcut(m_keys.at(index), this);
    m_shortcuts.append(shortcut);
    // The shortcut's parent is the group, so it works in the whole window; it clicks the button,
    // so idClicked and clicked() come first, then chosenByKey.
    connect(shortcut, &QShortcut::activated, this, [this, index] {
        m_buttons->button(index)->click();
        emit chosenByKey(index);
    });
}

bool TRadioGroup::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button || event->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(watched, event);
    // Returning true keeps the button's own arrow handling from running as well.
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        chooseByArrow(button, -1);
        return true;
    case Qt::Key_Down:
    case Qt::Key_Right:
        chooseByArrow(button, 1);
        return true;
    default:
        return QGroupBox::eventFilter(watched, event);
    }
}

// The arrows stop at the first and the last item rather than wrap round,
// so a key pressed once too often keeps the end the cashier was heading for.
void TRadioGroup::chooseByArrow(QAbstractButton *from, int step)
{
    const int last = int(m_items.size()) - 1;
    // clamp stops at the ends: with three items, Down on id 2 gives clamp(3, 0, 2) = 2 and clicks
    // the same button again.
    QAbstractButton *to = m_buttons->button(std::clamp(m_buttons->id(from) + step, 0, last));
    // Focus moves before the click so the newly checked button holds focus.
    to->setFocus(Qt::TabFocusReason);
    to->click();
}

void TRadioGroup::updateTabStop()
{
    QAbstractButton *stop = m_buttons->checkedButton();
    if (!stop)
        stop = m_buttons->button(0);
    const QList<QAbstractButton *> all = m_buttons->buttons();
    for (QAbstractButton *button : all)
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

QList<QAbstractButton *> TRadioGroup::buttons() const
{
    return m_buttons->buttons();
}

QStringList TRadioGroup::items() const
{
    return m_items;
}

int TRadioGroup::itemIndex() const
{
    return m_buttons->checkedId();
}

void TRadioGroup::setItemIndex(int index)
{
    // button() is null for -1 or any index without a button, and that case falls through to
    // unchecking.
    if (QAbstractButton *button = m_buttons->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group cannot uncheck its last button; lift it for a moment.
    m_buttons->setExclusive(false);
    if (QAbstractButton *checked = m_buttons->checkedButton())
        checked->setChecked(false);
    m_buttons->setExclusive(true);
}

QString TRadioGroup::chosenText() const
{
    // value() gives an empty string for -1 or any index past the items.
    return m_items.value(itemIndex());
}
