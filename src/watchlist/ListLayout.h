#pragma once
// How the user left the main window and its list, kept between runs under a
// key of its own: the window's size and place, the column widths and the sort.
#include <QByteArray>
#include <QList>
#include <QString>
#include <Qt>

namespace quillet {

class SettingsStore;

struct ListLayout {
    // One width in pixels per column; empty when none is kept (the defaults
    // apply). A column the user hid has width 0.
    QList<int> columnWidths;
    // The header column the list is sorted by, and the direction. A new list
    // starts ascending by item number.
    int sortHeaderColumn = 0;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    // The window's saved geometry as the toolkit writes it; empty for the default.
    QByteArray windowGeometry;

    bool operator==(const ListLayout&) const = default;
};

// Reads what writeListLayout kept. Anything missing or out of range reads as
// the default of that part: a damaged value never makes the window unusable.
ListLayout readListLayout(const SettingsStore& store);
void writeListLayout(SettingsStore& store, const ListLayout& layout);

} // namespace quillet
