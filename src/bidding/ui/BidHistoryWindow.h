#pragma once
// The bid history window: every line of the bid journal, newest first, with
// the row's title where the item is still watched. A double click asks for
// the item's row in the main window. Modeless; created on first use.
#include <QWidget>

class QLabel;
class QTreeWidget;

namespace quillet {

class WatchListModel;

class BidHistoryWindow final : public QWidget {
    Q_OBJECT
public:
    // The list's columns.
    enum HistoryColumn {
        LocalTime,
        Item,
        Title,
        Amount,
        Mode,
        Outcome,
        Result,
        FinalPrice,
        YourMaximum,
        PlacedBeforeEnd,
        Answer
    };

    BidHistoryWindow(const WatchListModel& model, const QString& journalPath, QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    QLabel* summary() const { return m_summary; }

    // Writes the history as CSV to path (a temporary file renamed into place).
    // False with the reason in *error when it cannot.
    bool exportTo(const QString& path, QString* error);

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
    void exportChosen();

    QTreeWidget* m_list = nullptr;
    QLabel* m_summary = nullptr;
};

} // namespace quillet
