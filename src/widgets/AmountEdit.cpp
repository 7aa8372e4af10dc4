#include "widgets/AmountEdit.h"

#include "config/TextHelpers.h"

#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

TAmountEdit::TAmountEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TAmountEdit::applyAmountMask()
{
    const QString separator = QRegularExpression::escape(QLocale().decimalPoint());
    const QRegularExpression amount(QStringLiteral("-?\\d*(%1\\d{0,2})?").arg(separator));
    setValidator(new QRegularExpressionValidator(amount, this));
}

void TAmountEdit::setAmount(double value)
{
    setText(FixedTwoDecimals(value));
}

double TAmountEdit::amount() const
{
    return LenientNumber(text());
}

// The box a screen opens on is typed into at once, as a box reached with
// Tab is: the amount it holds is replaced, not written after. A click
// places the cursor where it lands.
void TAmountEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason)
        selectAll();
}

void TAmountEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    emit left();
}
