#include "widgets/CompletingComboBox.h"

#include "store/CompletionModel.h"

#include <QCompleter>
#include <QFocusEvent>
#include <QLineEdit>

namespace {
void completeInline(QCompleter *completer)
{
    completer->setCompletionMode(QCompleter::InlineCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
}
}

TCompletingComboBox::TCompletingComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    completeInline(completer());
}

void TCompletingComboBox::setEntries(const QStringList &entries)
{
    const QString shown = currentText();
    clear();
    addItems(entries);
    showText(shown);
}

void TCompletingComboBox::showText(const QString &text)
{
    setCurrentIndex(findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    setEditText(text);
}

void TCompletingComboBox::setCompletionModel(TCompletionModel *model)
{
    m_completionModel = model;
    auto *completer = new QCompleter(model, this);
    completeInline(completer);
    setCompleter(completer);
    // The line edit reports the new text before it asks the completer, so
    // the model already holds the values for it.
    connect(lineEdit(), &QLineEdit::textEdited, model, &TCompletionModel::setText);
    model->setText(currentText());
}

void TCompletingComboBox::showPopup()
{
    if (m_completionModel) {
        // What the user typed, without the completion selected after it.
        const QLineEdit *edit = lineEdit();
        const QString typed = edit->hasSelectedText() ? edit->text().left(edit->selectionStart()) : edit->text();
        m_completionModel->setText(typed);
        setEntries(m_completionModel->values());
    }
    QComboBox::showPopup();
}

// Its own list dropping down does not leave the box.
void TCompletingComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        emit left();
}
