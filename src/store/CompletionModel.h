#pragma once

#include <QAbstractListModel>
#include <QStringList>

#include <functional>

// The values of one indexed field that start with what the user is typing,
// for a completing combo box over a table too large to load: each new text
// reads the next few values from the index, and nothing more is held.
class TCompletionModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int DefaultLimit = 50;
    // Up to `limit` values that start with the text, in index order.
    using Source = std::function<QStringList(const QString &text, int limit)>;

    explicit TCompletionModel(Source source, int limit = DefaultLimit, QObject *parent = nullptr);

    // Reads the values for the text; the empty text gives the first values.
    void setText(const QString &text);
    const QStringList &values() const { return m_values; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    Source m_source;
    int m_limit;
    QString m_text;
    QStringList m_values;
};
