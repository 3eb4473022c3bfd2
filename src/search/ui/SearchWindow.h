#pragma once
// The search window: composes a site search and either opens it in the
// user's browser or lets the search agent load its items into the watch list.
// Modeless; one instance, created on first use and kept until the program ends.
#include "search/SearchQuery.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace quillet {

class SettingsStore;
class UpDownControl;
struct ProgramState;

class SearchWindow final : public QWidget {
    Q_OBJECT
public:
    SearchWindow(SettingsStore& store, ProgramState& state, QWidget* parent = nullptr);
    ~SearchWindow() override;

    // Loads the items of a search address into the watch list; returns when done.
    std::function<void(const QString& url)> runAgent;
    // Hands a search address to the user's browser (the desktop's default one unless replaced).
    std::function<void(const QString& url)> openInBrowser;

    QLineEdit* titleBox() const { return m_title; }
    QComboBox* searchOptionList() const { return m_searchOption; }
    QLineEdit* excludedWordsBox() const { return m_excluded; }
    QComboBox* categoryList() const { return m_category; }
    QComboBox* sortList() const { return m_sort; }
    QComboBox* countryList() const { return m_country; }
    QComboBox* currencyList() const { return m_currency; }
    QLineEdit* minPriceBox() const { return m_minPrice; }
    QLineEdit* maxPriceBox() const { return m_maxPrice; }
    QComboBox* resultsViewList() const { return m_view; }
    QCheckBox* agentBox() const { return m_agent; }
    QLineEdit* countBox() const { return m_count; }
    UpDownControl* countSpin() const { return m_spin; }
    QPushButton* searchButton() const { return m_search; }

    // The search as the window shows it now.
    SearchForm form() const;
    // True while the agent loads a search.
    bool agentRunning() const { return m_agentRunning; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void nameFields();
    void reloadFromStore();
    void search();
    void clearFields();

    SettingsStore& m_store;
    ProgramState& m_state;
    QLineEdit* m_title = nullptr;
    QComboBox* m_searchOption = nullptr;
    QLineEdit* m_excluded = nullptr;
    QComboBox* m_category = nullptr;
    QComboBox* m_sort = nullptr;
    QComboBox* m_country = nullptr;
    QComboBox* m_currency = nullptr;
    QLineEdit* m_minPrice = nullptr;
    QLineEdit* m_maxPrice = nullptr;
    QComboBox* m_view = nullptr;
    QCheckBox* m_agent = nullptr;
    QLineEdit* m_count = nullptr;
    UpDownControl* m_spin = nullptr;
    QPushButton* m_search = nullptr;
    bool m_agentRunning = false;
};

} // namespace quillet
