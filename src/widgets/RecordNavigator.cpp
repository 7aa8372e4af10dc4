/*
 * Puts five tool buttons in a row that move the current row of a view it does not own, or emit
 * refreshRequested for fresh rows. Each move reads the view's model and current row at click time
 * and goes through goToRow, which clamps to the rows there are and keeps the current column.
 */
#include "widgets/RecordNavigator.h"

#include "platform/Guarded.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QToolButton>

#include <algorithm>

TRecordNavigator::TRecordNavigator(QAbstractItemView *view, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
{
    auto *buttons = new QHBoxLayout(this);
    buttons->setContentsMargins(0, 0, 0, 0);
    addButton("btnFirst", QStringLiteral("First record"), QStyle::SP_MediaSkipBackward, &TRecordNavigator::firstClick);
    addButton("btnPrior", QStringLiteral("Prior record"), QStyle::SP_MediaSeekBackward, &TRecordNavigator::priorClick);
    addButton("btnNext", QStringLiteral("Next record"), QStyle::SP_MediaSeekForward, &TRecordNavigator::nextClick);
    addButton("btnLast", QStringLiteral("Last record"), QStyle::SP_MediaSkipForward, &TRecordNavigator::lastClick);
    addButton("btnRefresh", QStringLiteral("Refresh data"), QStyle::SP_BrowserReload, &TRecordNavigator::refreshClick);
    buttons->addStretch();
}

void TRecordNavigator::addButton(const char *name, const QString &hint, QStyle::StandardPixmap icon,
                                 void (TRecordNavigator::*handler)())
{
    auto *button = new QToolButton(this);
    button->setObjectName(QLatin1StringView(name));
    button->setToolTip(hint);
    button->setIcon(style()->standardIcon(icon));
    layout()->addWidget(button);
    connectGuarded(button, &QToolButton::clicked, this, handler);
}

void TRecordNavigator::firstClick()
{
    goToRow(0);
}

void TRecordNavigator::priorClick()
{
    // With no current row, row() is -1, so Prior asks for -2 and Next for 0; goToRow clamps both
    // to row 0.
    goToRow(currentRow() - 1);
}

void TRecordNavigator::nextClick()
{
    goToRow(currentRow() + 1);
}

void TRecordNavigator::lastClick()
{
    goToRow(m_view->model() ? m_view->model()->rowCount() - 1 : 0);
}

void TRecordNavigator::refreshClick()
{
    emit refreshRequested();
}

int TRecordNavigator::currentRow() const
{
    return m_view->currentIndex().row();
}

// Stays within the rows; nothing to move to without any.
void TRecordNavigator::goToRow(int row)
{
    const QAbstractItemModel *model = m_view->model();
    // An empty or absent model leaves the current index untouched.
    if (!model || model->rowCount() == 0)
        return;
    // A view with no current cell reports column -1; max uses column 0 instead.
    const int column = std::max(m_view->currentIndex().column(), 0);
    // With 5 rows, Next on row 4 asks for 5 and clamp keeps row 4.
    m_view->setCurrentIndex(model->index(std::clamp(row, 0, model->rowCount() - 1), column));
}
