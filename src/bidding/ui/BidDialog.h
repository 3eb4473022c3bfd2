#pragma once
// The bid options of one watched auction: the maximum and the mode (snipe near
// the end, bid now, or only watch), written to the selected row's Mybid, and
// the row's snipe group.
#include "bidding/BidOutcome.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quillet {

class WatchListModel;

class BidDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kSnipeNote = QT_TR_NOOP("Note: This transaction can be canceled until the item is sniped");
    static constexpr auto kBidNowNote = QT_TR_NOOP("Note: This transaction cannot be canceled once submited");

    // selectedRow: the 1-based position of the list's selected row, 0 when none.
    BidDialog(WatchListModel& model, std::function<int()> selectedRow, QWidget* parent = nullptr);

    // Starts a bid run at once for the item (bid now); set by the application.
    std::function<void(const BidRequest&)> bidNow;

    QLineEdit* itemBox() const { return m_item; }
    QLineEdit* titleBox() const { return m_title; }
    QLineEdit* priceBox() const { return m_price; }
    QLineEdit* maximumBox() const { return m_maximum; }
    QLineEdit* groupBox() const { return m_group; }
    QRadioButton* snipeOption() const { return m_snipe; }
    QRadioButton* bidNowOption() const { return m_bidNow; }
    QRadioButton* watchOption() const { return m_watch; }
    QLabel* noteLabel() const { return m_note; }
    QPushButton* submitButton() const { return m_submit; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The box that tells why the maximum was refused, while it shows.
    QMessageBox* refusedBox() const { return m_refusedBox; }

    // Fills the fields from the selected row (done each time the dialog opens).
    void fillFromSelectedRow();
    // Applies the chosen mode to the row selected now, then closes. A maximum
    // that is refused is told in a window-modal box and the dialog stays open.
    void submit();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void selectOption(QRadioButton* option);
    void showNoteFor(QRadioButton* option);
    void showRefusedMaximum(const QString& problem);

    WatchListModel& m_model;
    std::function<int()> m_selectedRow;
    QLineEdit* m_item = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_price = nullptr;
    QLineEdit* m_maximum = nullptr;
    QLineEdit* m_group = nullptr;
    QLabel* m_logo = nullptr;
    QGroupBox* m_frame = nullptr;
    QRadioButton* m_snipe = nullptr;
    QRadioButton* m_bidNow = nullptr;
    QRadioButton* m_watch = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_submit = nullptr;
    QPushButton* m_cancel = nullptr;
    QPointer<QMessageBox> m_refusedBox;
};

} // namespace quillet
