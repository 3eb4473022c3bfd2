#pragma once
// Reads the site's official time page.
#include <QDateTime>
#include <QString>

namespace quillet {

struct PageTime {
    enum class Kind {
        Failed, // the page has the time's place, but no time that can be read
        NoMarker, // the page is not the time page
        Read,
    };
    Kind kind = Kind::Failed;
    QDateTime site; // the site's wall clock, when read
};

// The site time stated on the official time page.
PageTime readTimePage(const QString& page);

} // namespace quillet
