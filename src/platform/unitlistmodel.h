#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace mnsx::platform {

// The entries of one list box, as texts in the order added: all a view needs to draw
// the rows it shows. Read-only to the view; only the list box changes it.
class UnitListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const QStringList& entries() const { return m_entries; }
    void clear();
    void append(const QStringList& texts);

private:
    QStringList m_entries;
};

} // namespace mnsx::platform
