/*
 * Each setText asks the source for up to the limit of values starting with the text and resets the
 * model to them; rows and data only read that list.
 */
#include "store/CompletionModel.h"

TCompletionModel::TCompletionModel(Source source, int limit, QObject *parent)
    : QAbstractListModel(parent)
    , m_source(std::move(source))
    , m_limit(limit)
{
}

void TCompletionModel::setText(const QString &text)
{
    // The same text with values already held needs no new read; an empty result is read again each
    // time.
    if (text == m_text && !m_values.isEmpty())
        return;
    QStringList values = m_source(text, m_limit);
    beginResetModel();
    m_text = text;
    m_values = std::move(values);
    endResetModel();
}

int TCompletionModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_values.size());
}

QVariant TCompletionModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_values.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_values.at(index.row());
}
