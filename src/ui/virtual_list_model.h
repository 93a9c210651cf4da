// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QAbstractListModel>

#include <functional>

namespace receiptnet::ui {

/// A list that holds only its row count and asks for each row's text when a
/// view paints it, so a thousand printers cost no copies of their captions
/// and a refreshed record repaints its own row only.
class VirtualListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using RowText = std::function<QString(int row)>;

    explicit VirtualListModel(RowText rowText, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    /// Grows the list to count rows (rows are only ever appended).
    void setCount(int count);
    /// The text of row has changed: views ask for it again.
    void refreshRow(int row);

private:
    RowText rowText_;
    int count_ = 0;
};

} // namespace receiptnet::ui
