// SPDX-License-Identifier: Apache-2.0
#include "ui/virtual_list_model.h"

namespace receiptnet::ui {

VirtualListModel::VirtualListModel(RowText rowText, QObject* parent)
    : QAbstractListModel(parent)
    , rowText_(std::move(rowText))
{
}

int VirtualListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count_;
}

QVariant VirtualListModel::data(const QModelIndex& index, int role) const
{
    // A row at or past count_ yields an empty variant, so rowText_ is only ever asked for rows the
    // model has announced.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= count_)
        return {};
    return rowText_(index.row());
}

void VirtualListModel::setCount(int count)
{
    // The count only grows, and beginInsertRows needs first <= last. Going from 3 to 5 announces
    // rows 3 and 4; a call with 5 or less then does nothing.
    if (count <= count_)
        return;
    beginInsertRows({}, count_, count - 1);
    count_ = count;
    endInsertRows();
}

void VirtualListModel::refreshRow(int row)
{
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

} // namespace receiptnet::ui
