/*
 * Turns the window's list commands into calls on the model and the list saver. Typed text is
 * cleaned by addNumberText and dropped text is read by readDroppedText; both must pass
 * isItemNumber before add() puts the row in. A removal goes at once, or it emits removalAsked with
 * the item number, and the window answers later through removeConfirmed. Help addresses are built
 * from the stored site addresses each time they are asked for.
 */
#include "watchlist/ListCommands.h"

#include "retrieval/StoredSiteAddresses.h"
#include "watchlist/AddItem.h"
#include "watchlist/DropText.h"
#include "watchlist/RemoveItem.h"
#include "watchlist/WatchListModel.h"

namespace quillet {

ListCommands::ListCommands(WatchListModel& model, ListSaver& saver, const SettingsStore& store, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_saver(saver)
    , m_store(store)
{
}

ListCommands::AddOutcome ListCommands::add(const QString& number)
{
    // A false from addItem is reported as a duplicate; the two unknown cells of the new row start
    // as "?".
    return addItem(m_model, m_saver, number, QStringLiteral("?"), QStringLiteral("?")) ? AddOutcome::Added
                                                                                       : AddOutcome::Duplicate;
}

ListCommands::AddOutcome ListCommands::addByNumber(const QString& typed)
{
    const QString number = addNumberText(typed);
    if (!isItemNumber(number))
        return AddOutcome::NotAnItemNumber;
    return add(number);
}

ListCommands::AddOutcome ListCommands::addDropped(const QString& text)
{
    const DropResult dropped = readDroppedText(text);
    // Only a drop that readDroppedText rejects outright is CantDrop; anything else still has to
    // pass the item-number check.
    if (dropped.kind == DropResult::Kind::CantDrop)
        return AddOutcome::CantDrop;
    if (!isItemNumber(dropped.number.trimmed()))
        return AddOutcome::NotAnItemNumber;
    return add(dropped.number);
}

void ListCommands::remove(int row1)
{
    const QString question = removalQuestion(m_model, row1);
    // An empty question means no snipe or bid is at stake, so the row goes without asking.
    if (question.isEmpty()) {
        removeSelected(m_model, m_saver, row1);
        return;
    }
    // The item number travels with the question, not the row, because the list may be sorted or
    // changed before the user answers.
    emit removalAsked(m_model.cell(row1, Column::Item), question);
}

void ListCommands::removeConfirmed(const QString& item)
{
    // findRowOfItem gives 0 when the item has left the list meanwhile, and then nothing is
    // removed.
    if (const int row = m_model.findRowOfItem(item))
        removeSelected(m_model, m_saver, row);
}

void ListCommands::sortOnHeader(int position)
{
    m_model.headerClicked(position);
}

QString ListCommands::helpAddress(const QString& which) const
{
    const SiteAddresses sites = storedSiteAddresses(m_store);
    // An unset base gives an empty address rather than a bare path: an empty support site with "/"
    // gives "".
    const auto address
        = [](const QString& base, const QString& path) { return base.isEmpty() ? QString() : base + path; };
    if (which == QLatin1String("tutorials"))
        return address(sites.vendor(), QStringLiteral("/tutorials/index.htm"));
    if (which == QLatin1String("support"))
        return address(sites.support(), QStringLiteral("/"));
    // Any other name, "contact" included, leads to the member page of the support site.
    return address(sites.support(), QStringLiteral("/member.php"));
}

} // namespace quillet
