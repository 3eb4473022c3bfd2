#pragma once
// The watch list control `listView`: a report-style list over the model.
// It turns the user's keys, clicks and drops into signals; the main window acts.
#include <QList>
#include <QStringList>
#include <QTreeView>

class QMenu;

namespace quillet {

class WatchListView final : public QTreeView {
    Q_OBJECT
public:
    explicit WatchListView(QWidget* parent = nullptr);
    void setModel(QAbstractItemModel* model) override;

    // 1-based position of the selected row, 0 when none.
    int selectedRow() const;
    void selectRow(int row1);

    // The widest texts a column must show uncut at its default width: a
    // 12-digit item number, a four-figure price, a full end time, a day's
    // time left.
    static QStringList widestSamples(int column);
    // Each column's default width: its fixed base width, widened where the font
    // needs more room for the column's widest sample or its header; 0 for a
    // column hidden until the user shows it.
    QList<int> defaultColumnWidths() const;
    // One width per column (hidden columns give 0); setColumnWidths ignores a
    // list of another length, keeps the two data columns hidden and hides a
    // column the user may hide when its width is 0.
    QList<int> columnWidths() const;
    void setColumnWidths(const QList<int>& widths);
    // Shows or hides a column the user may hide ("Group"); other columns stay as they are.
    void setColumnShown(int column, bool shown);
    // The header's menu `columnMenu`: one checked entry per column the user
    // may show or hide. Owned by the caller.
    QMenu* makeColumnMenu(QWidget* parent);
    // Width the list needs to show every column without scrolling sideways.
    int fullWidthHint() const;

signals:
    void openItemRequested();
    void deleteKeyPressed();
    // 1-based header position, 1 = "Item #" ... 11 = "High Bidder", 12 = "Group".
    void headerClicked(int position);

private:
    void applyColumnWidths();
    // The width a shown column starts with.
    int naturalWidth(int column) const;
    void showSortIndicator();
    void fitTitleColumn();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    QList<int> m_widthsOverReset;
};

} // namespace quillet
