#pragma once
// The bid history window: every line of the bid journal, newest first, with
// the row's title where the item is still watched. A double click asks for
// the item's row in the main window. Modeless; created on first use.
#include <QWidget>

class QTreeWidget;

namespace quillet {

class WatchListModel;

class BidHistoryWindow final : public QWidget {
    Q_OBJECT
public:
    // The list's columns.
    enum HistoryColumn { LocalTime, Item, Title, Amount, Mode, Outcome, Answer };

    BidHistoryWindow(const WatchListModel& model, const QString& journalPath, QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }

    // Reads the journal again.
    void refresh();

signals:
    // The user double-clicked the line of this item.
    void openItemRequested(const QString& item);

protected:
    void showEvent(QShowEvent* event) override;

private:
    const WatchListModel& m_model;
    QString m_journalPath;
    QTreeWidget* m_list = nullptr;
};

} // namespace quillet
