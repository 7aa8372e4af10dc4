/*
 * Lays out label-and-box pairs in a two-column grid, and enables or disables a box together with
 * the labels that point at it.
 */
#include "widgets/LabelledColumn.h"

#include "widgets/Screen.h"

#include <QGridLayout>
#include <QLabel>

QGridLayout *labelledColumn(std::initializer_list<LabelledBox> boxes, QWidget *parent)
{
    auto *column = new QGridLayout;
    int row = 0;
    for (const LabelledBox &entry : boxes) {
        auto *label = Screen::named(new QLabel(QString::fromLatin1(entry.label), parent), entry.name);
        label->setBuddy(entry.box);
        column->addWidget(label, row, 0);
        column->addWidget(entry.box, row, 1);
        ++row;
    }
    // The box column takes the spare width and an empty row after the last pair takes the spare
    // height, so the pairs stay packed at the top.
    column->setColumnStretch(1, 1);
    column->setRowStretch(row, 1);
    return column;
}

void setEnabledWithLabel(QWidget *box, bool enabled)
{
    box->setEnabled(enabled);
    const QList<QLabel *> labels = box->window()->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (label->buddy() == box)
            label->setEnabled(enabled);
    }
}
