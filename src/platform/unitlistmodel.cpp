/*
 * Keeps the texts in one string list and brackets each change with the model's reset or insert
 * notices, so an attached view stays in step.
 */
#include "platform/unitlistmodel.h"

namespace mnsx::platform {

int UnitListModel::rowCount(const QModelIndex& parent) const
{
    // Entries have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant UnitListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_entries.at(index.row());
    return {};
}

void UnitListModel::clear()
{
    if (m_entries.isEmpty())
        return;
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

void UnitListModel::append(const QStringList& texts)
{
    if (texts.isEmpty())
        return;
    const int first = static_cast<int>(m_entries.size());
    // The last row is inclusive: two texts after three entries announce rows 3 to 4.
    beginInsertRows({}, first, first + static_cast<int>(texts.size()) - 1);
    m_entries += texts;
    endInsertRows();
}

} // namespace mnsx::platform
