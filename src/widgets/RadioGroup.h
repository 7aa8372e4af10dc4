#pragma once

#include <QGroupBox>
#include <QKeySequence>
#include <QList>

class QAbstractButton;
class QButtonGroup;
class QShortcut;

// A captioned group of radio buttons built from a list of texts, with the
// chosen item's index (-1 when none is chosen). The group is one stop on the
// keyboard's way: Tab enters it at the chosen item, or at the first when
// none is chosen, and the arrow keys choose as they move. Items may have
// keys of their own that choose them from anywhere in the window.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit TRadioGroup(const QString &caption, QWidget *parent = nullptr);

    // Item i gets keys[i], shown on its button; items beyond the keys get none.
    void setItemKeys(const QList<QKeySequence> &keys);
    void setItems(const QStringList &items);
    QStringList items() const;
    int itemIndex() const;
    // -1 chooses nothing.
    void setItemIndex(int index);
    QString chosenText() const;
    QList<QAbstractButton *> buttons() const;

signals:
    void clicked();
    // An item chosen with its key, after clicked().
    void chosenByKey(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString buttonText(int index) const;
    void addItemKey(int index);
    void chooseByArrow(QAbstractButton *from, int step);
    void updateTabStop();

    QButtonGroup *m_buttons;
    // The texts as given; a button shows its "&" doubled, not as a shortcut mark.
    QStringList m_items;
    QList<QKeySequence> m_keys;
    QList<QShortcut *> m_shortcuts;
};
