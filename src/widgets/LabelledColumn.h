#pragma once

#include <initializer_list>

class QGridLayout;
class QWidget;

// A box with its label's text and component name.
struct LabelledBox {
    const char *label;
    const char *name;
    QWidget *box;
};

// A column of boxes, each with its label before it; the label is the box's
// buddy, so its mnemonic reaches the box.
QGridLayout *labelledColumn(std::initializer_list<LabelledBox> boxes, QWidget *parent);
// Enables or disables a box together with the label whose buddy it is.
void setEnabledWithLabel(QWidget *box, bool enabled);
