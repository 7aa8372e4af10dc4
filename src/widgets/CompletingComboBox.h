#pragma once

#include <QComboBox>

class TCompletionModel;

// An editable combo box that completes what is typed from its items, inline
// and letter case ignored, and still accepts any text. It tells when the
// user leaves it, which is when screens recompute what depends on it.
class TCompletingComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TCompletingComboBox(QWidget *parent = nullptr);

    // Replaces the items and keeps the text shown.
    void setEntries(const QStringList &entries);
    // For a list too large to load: completes from the model, which reads
    // the values for each text typed, and drops down the values it holds.
    void setCompletionModel(TCompletionModel *model);

    void showPopup() override;
    // Shows a text; the entry that reads the same becomes the current one,
    // or none, so that Down goes on from what is shown.
    void showText(const QString &text);

signals:
    void left();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    TCompletionModel *m_completionModel = nullptr;
};
