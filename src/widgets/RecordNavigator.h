#pragma once

#include <QStyle>
#include <QWidget>

class QAbstractItemView;

// The navigator of a data grid: First, Prior, Next and Last move the
// grid's current row, Refresh asks for the rows again.
class TRecordNavigator : public QWidget
{
    Q_OBJECT

public:
    explicit TRecordNavigator(QAbstractItemView *view, QWidget *parent = nullptr);

signals:
    void refreshRequested();

private slots:
    void firstClick();
    void priorClick();
    void nextClick();
    void lastClick();
    void refreshClick();

private:
    void addButton(const char *name, const QString &hint, QStyle::StandardPixmap icon,
                   void (TRecordNavigator::*handler)());
    void goToRow(int row);
    int currentRow() const;

    QAbstractItemView *m_view;
};
