#pragma once
// Small HTML helpers shared by the page renderers.
#include <QString>

namespace quillet::sitesim {

QString escapeHtml(const QString& text);
// "Blue Glass Vase, 1950s" -> "Blue-Glass-Vase-1950s", as the site put titles in addresses.
QString titleSlug(const QString& title);
// "/aw-cgi/eBayISAPI.dll?ViewItem&item=N" as an href (ampersand escaped).
QString itemHref(qint64 item);

struct PageFrame {
    QString title; // the <title> text
    QString pageName; // the page's script name, e.g. "PageViewItem"
    QString script; // more script lines for the head
    QString user; // signed-in user, empty when anonymous
};

// A full page in the site's legacy look around body.
QString framePage(const PageFrame& frame, const QString& body);
// The site's error page, e.g. for an unknown item number.
QString errorPage(const QString& heading, const QString& message, const QString& user = {});

} // namespace quillet::sitesim
