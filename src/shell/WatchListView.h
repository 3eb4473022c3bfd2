#pragma once
// The watch list control `listView`: a report-style list over the model.
// It turns the user's keys, clicks and drops into signals; the main window acts.
#include <QTreeView>

namespace quillet {

class WatchListView final : public QTreeView {
    Q_OBJECT
public:
    explicit WatchListView(QWidget* parent = nullptr);
    void setModel(QAbstractItemModel* model) override;

    // 1-based position of the selected row, 0 when none.
    int selectedRow() const;
    void selectRow(int row1);

signals:
    void openItemRequested();
    void deleteKeyPressed();
    // 1-based header position, 1 = "Item #" ... 11 = "High Bidder".
    void headerClicked(int position);

private:
    void applyColumnWidths();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
};

} // namespace quillet
