/*
 * Builds the search window and ties its fields to the store and the shared program state. Each
 * time the window becomes active, the count box, its spin control and the title are reloaded from
 * the stored prefs. Each Search writes them back, updates the agent count in ProgramState and
 * builds the address from the form. Without the agent box checked, the address goes to
 * openInBrowser; otherwise a confirmation comes first, and runAgent loads the address while the
 * window is disabled. Closing resets every field.
 */
#include "search/ui/SearchWindow.h"

#include "common/ProgramState.h"
#include "retrieval/StoredSiteAddresses.h"
#include "search/AgentCount.h"
#include "store/KeyLayout.h"
#include "store/SettingsStore.h"
#include "widgets/UpDownControl.h"
#include "widgets/WindowHelpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <iterator>

namespace quillet {
namespace {

// These are only marked for translation here; tr translates them where they are used, under the
// context named in the mark.
const char* const kCaption = QT_TRANSLATE_NOOP("quillet::SearchWindow", "Quillet Sniper - Quick Search Agent");
const char* const kAgentHint = QT_TRANSLATE_NOOP(
    "quillet::SearchWindow", "The agents load all results to the watcher - Use it with very refined searches");
const char* const kConfirmTitle
    = QT_TRANSLATE_NOOP("quillet::SearchWindow", "Confirm that you want to use the agent !");
const char* const kConfirmText = QT_TRANSLATE_NOOP("quillet::SearchWindow",
    "Remember that adding too many items to the watch tool will reduce the overall program speed during the update "
    "process.");

// Lists start with no choice (index -1), so currentText is empty and the look-up gives each
// default until the user picks.
QComboBox* choiceList(const char* name, const QStringList& entries, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(entries);
    list->setCurrentIndex(-1);
    return list;
}

QLineEdit* textBox(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLabel* label(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* shown = new QLabel(text, parent);
    shown->setBuddy(buddy);
    return shown;
}

} // namespace

// Qt::Window makes it a separate top-level window even when a parent is given.
SearchWindow::SearchWindow(SettingsStore& store, ProgramState& state, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_store(store)
    , m_state(state)
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(tr(kCaption));
    // This is the default browser hand-off; a caller may replace openInBrowser afterwards.
    openInBrowser = [](const QString& url) { quillet::openInBrowser(url); };
    build();
}

SearchWindow::~SearchWindow() = default;

void SearchWindow::build()
{
    m_title = textBox("titleBox", this);
    m_searchOption = choiceList("searchOptionList", SearchChoices::searchOptions(), this);
    m_excluded = textBox("excludedWordsBox", this);

    auto* sorting = new QGroupBox(tr("Categories - Sorting : "), this);
    sorting->setObjectName(QStringLiteral("sortingGroup"));
    m_category = choiceList("categoryList", SearchChoices::categories(), sorting);
    m_sort = choiceList("sortList", SearchChoices::sortOrders(), sorting);
    auto* sortingGrid = new QGridLayout(sorting);
    sortingGrid->addWidget(label(tr("Categories:"), m_category, sorting), 0, 0);
    sortingGrid->addWidget(m_category, 0, 1);
    sortingGrid->addWidget(label(tr("Sort By:"), m_sort, sorting), 1, 0);
    sortingGrid->addWidget(m_sort, 1, 1);
    sortingGrid->setColumnStretch(1, 1);

    auto* location = new QGroupBox(tr("Location : "), this);
    location->setObjectName(QStringLiteral("locationGroup"));
    m_country = choiceList("countryList", SearchChoices::countries(), location);
    m_currency = choiceList("currencyList", SearchChoices::currencies(), location);
    auto* locationGrid = new QGridLayout(location);
    locationGrid->addWidget(label(tr("Country:"), m_country, location), 0, 0);
    locationGrid->addWidget(m_country, 0, 1);
    locationGrid->addWidget(label(tr("Currency:"), m_currency, location), 1, 0);
    locationGrid->addWidget(m_currency, 1, 1);
    locationGrid->setColumnStretch(1, 1);

    auto* price = new QGroupBox(tr("Price : "), this);
    price->setObjectName(QStringLiteral("priceGroup"));
    m_minPrice = textBox("minPriceBox", price);
    m_maxPrice = textBox("maxPriceBox", price);
    auto* priceRow = new QHBoxLayout(price);
    priceRow->addWidget(label(tr("Between"), m_minPrice, price));
    priceRow->addWidget(m_minPrice);
    priceRow->addWidget(label(tr("and"), m_maxPrice, price));
    priceRow->addWidget(m_maxPrice);

    m_view = choiceList("resultsViewList", SearchChoices::resultsViews(), this);

    m_agent = new QCheckBox(tr("Activate Agent to load"), this);
    m_agent->setObjectName(QStringLiteral("agentBox"));
    m_agent->setToolTip(tr(kAgentHint));
    m_count = textBox("countBox", this);
    // Read-only for the user: the text is set by the spin control, clearFields and
    // reloadFromStore.
    m_count->setReadOnly(true);
    // Room for three characters plus a margin.
    m_count->setFixedWidth(m_count->fontMetrics().horizontalAdvance(QStringLiteral("888")) + 16);
    m_count->setAlignment(Qt::AlignRight);
    // The spin range is the agent count range, the same limits that countOnActivation applies.
    m_spin = new UpDownControl(AgentCount::kMinimum, AgentCount::kMaximum, this);
    m_spin->setObjectName(QStringLiteral("countSpin"));
    m_spin->takeKeysFrom(m_count);
    // Each spin change rewrites the box as a whole number, replacing a fractional text kept at
    // activation.
    connect(
        m_spin, &UpDownControl::valueChanged, this, [this](int value) { m_count->setText(QString::number(value)); });
    auto* agentRow = new QHBoxLayout;
    agentRow->addWidget(m_agent);
    agentRow->addWidget(m_count);
    agentRow->addWidget(m_spin);
    agentRow->addWidget(new QLabel(tr("item(s)."), this));
    agentRow->addStretch(1);

    m_search = new QPushButton(tr("Search"), this);
    m_search->setObjectName(QStringLiteral("searchButton"));
    connect(m_search, &QPushButton::clicked, this, &SearchWindow::search);

    auto* fields = new QGridLayout;
    fields->addWidget(label(tr("Search Title:"), m_title, this), 0, 0);
    fields->addWidget(m_title, 0, 1);
    fields->addWidget(m_searchOption, 0, 2);
    fields->addWidget(label(tr("Excluded Words:"), m_excluded, this), 1, 0);
    fields->addWidget(m_excluded, 1, 1, 1, 2);
    fields->setColumnStretch(1, 1);

    auto* groups = new QHBoxLayout;
    // Stretch 3 to 2 gives the sorting group the larger share of the width.
    groups->addWidget(sorting, 3);
    groups->addWidget(location, 2);

    auto* viewRow = new QHBoxLayout;
    viewRow->addWidget(label(tr("Results view:"), m_view, this));
    viewRow->addWidget(m_view, 1);
    viewRow->addSpacing(12);
    viewRow->addWidget(price, 2);

    auto* bottom = new QHBoxLayout;
    // The agent row takes the spare width, which pushes Search to the right.
    bottom->addLayout(agentRow, 1);
    bottom->addWidget(m_search);

    auto* column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addLayout(groups);
    column->addLayout(viewRow);
    column->addLayout(bottom);

    nameFields();
    // Tab follows the rows as they read, top to bottom and left to right.
    QWidget* const chain[] = { m_title, m_searchOption, m_excluded, m_category, m_sort, m_country, m_currency, m_view,
        m_minPrice, m_maxPrice, m_agent, m_count, m_search };
    // Each widget is chained to the one before it; the spin control is not in the chain, so Tab
    // skips it.
    for (std::size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);

    // Escape closes the window, and closing clears its fields through closeEvent.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // A new window starts in the same state that a close leaves.
    clearFields();
}

// Names and descriptions for assistive tools, set apart from the visible label texts.
void SearchWindow::nameFields()
{
    m_title->setAccessibleName(tr("Search Title"));
    m_searchOption->setAccessibleName(tr("Search option"));
    m_searchOption->setAccessibleDescription(tr("How the words of the title are searched"));
    m_excluded->setAccessibleName(tr("Excluded Words"));
    m_category->setAccessibleName(tr("Categories"));
    m_sort->setAccessibleName(tr("Sort By"));
    m_country->setAccessibleName(tr("Country"));
    m_currency->setAccessibleName(tr("Currency"));
    m_minPrice->setAccessibleName(tr("Lowest price"));
    m_maxPrice->setAccessibleName(tr("Highest price"));
    m_view->setAccessibleName(tr("Results view"));
    // The agent hint serves as both tool tip and accessible description.
    m_agent->setAccessibleDescription(tr(kAgentHint));
    m_count->setAccessibleName(tr("Number of items the agent loads"));
}

// Back to a fresh window: empty texts, no list choice, agent off and a count of 5.
void SearchWindow::clearFields()
{
    m_title->clear();
    m_excluded->clear();
    m_minPrice->clear();
    m_maxPrice->clear();
    for (QComboBox* list : { m_searchOption, m_category, m_sort, m_country, m_currency, m_view })
        list->setCurrentIndex(-1);
    m_agent->setChecked(false);
    m_spin->setValue(AgentCount::kFallback);
    // The box is set as well, so it reads 5 whether or not setting the spin reported a change.
    m_count->setText(QString::number(AgentCount::kFallback));
}

SearchForm SearchWindow::form() const
{
    SearchForm form;
    form.title = m_title->text();
    form.searchOption = m_searchOption->currentText();
    form.excludedWords = m_excluded->text();
    form.category = m_category->currentText();
    form.sortBy = m_sort->currentText();
    form.country = m_country->currentText();
    form.currency = m_currency->currentText();
    form.minPrice = m_minPrice->text();
    form.maxPrice = m_maxPrice->text();
    form.resultsView = m_view->currentText();
    return form;
}

void SearchWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only on becoming the active window: each return to it reloads the count and title, replacing
    // what the box and title showed.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        reloadFromStore();
}

void SearchWindow::closeEvent(QCloseEvent* event)
{
    // The next opening starts from the initial contents.
    clearFields();
    QWidget::closeEvent(event);
}

void SearchWindow::reloadFromStore()
{
    // The stored count and title are the ones the last Search wrote.
    const QString storedAge = m_store.readText(Keys::kPref, SearchPrefNames::kAge);
    m_title->setText(m_store.readText(Keys::kPref, SearchPrefNames::kLas));
    // The spin's current value lets countOnActivation tell whether the stored text still agrees
    // with it.
    const CountOnActivation shown = countOnActivation(storedAge, m_spin->value());
    m_spin->setValue(shown.spinValue);
    m_count->setText(shown.boxText);
    // The agent count follows the box text, which may keep a fraction such as "2.5" that the spin
    // control cannot show.
    m_state.agentItemCount = agentItemCountFrom(shown.boxText);
}

void SearchWindow::search()
{
    // A Search during a run returns at once, besides the window being disabled.
    if (m_agentRunning)
        return;
    // Count and title are stored before either path, so the next activation shows them whether the
    // browser or the agent gets the address.
    m_store.writeText(Keys::kPref, SearchPrefNames::kAge, m_count->text());
    m_store.writeText(Keys::kPref, SearchPrefNames::kLas, m_title->text());
    // Taken from the box, not the spin: the two differ when the box kept a stored fractional text.
    m_state.agentItemCount = agentItemCountFrom(m_count->text());
    // The search base is read from the store at each press, so a changed Sites value applies at
    // once.
    const QString url = searchAddress(storedSiteAddresses(m_store).search(), form());

    if (!m_agent->isChecked()) {
        if (openInBrowser)
            openInBrowser(url);
        return;
    }
    QMessageBox confirm(
        QMessageBox::NoIcon, tr(kConfirmTitle), tr(kConfirmText), QMessageBox::Yes | QMessageBox::No, this);
    // Declining, or having no runAgent set, ends here with the count and title already stored.
    if (confirm.exec() != QMessageBox::Yes || !runAgent)
        return;
    // The window does not answer until the agent is done; the rest of the
    // program keeps running while the page downloads.
    QPointer<SearchWindow> self(this);
    m_agentRunning = true;
    // The whole window takes no input while the agent runs.
    setEnabled(false);
    runAgent(url);
    if (!self)
        return;
    setEnabled(true);
    m_agentRunning = false;
}

} // namespace quillet
