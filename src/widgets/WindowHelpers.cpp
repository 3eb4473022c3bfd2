/*
 * Hands web addresses to the desktop browser after strict parsing and a scheme check, and sets or
 * clears a window's stay-on-top hint while keeping its position, size and visibility.
 */
#include "widgets/WindowHelpers.h"

#include "common/WebScheme.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

namespace quillet {
namespace {

void setOnTop(QWidget* window, bool on)
{
    // A null window, or one already in the wanted state, is left alone, which avoids a needless
    // hide and show.
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    // Geometry and visibility are read before the flag changes, because the change hides the
    // window and the saved values are needed to restore it.
    const QRect geometry = window->geometry();
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on); // hides the window
    window->setGeometry(geometry);
    if (visible)
        window->show();
}

} // namespace

void openInBrowser(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || !isWebScheme(parsed))
        return;
    QDesktopServices::openUrl(parsed);
}

void keepWindowOnTop(QWidget* window)
{
    setOnTop(window, true);
}
void releaseWindowFromTop(QWidget* window)
{
    setOnTop(window, false);
}

} // namespace quillet
