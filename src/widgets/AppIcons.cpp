#include "widgets/AppIcons.h"

#include <QPainter>
#include <QSvgRenderer>

// The pictures live in the static UI library: register them before first use.
static void registerPictures()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace quillet::AppIcons {
namespace {

QPixmap renderSize(const QString& svgResource, QSize size)
{
    registerPictures();
    QSvgRenderer renderer(svgResource);
    if (!renderer.isValid() || size.isEmpty())
        return {};
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return pixmap;
}

QIcon iconAt(const QString& svgResource, std::initializer_list<int> sizes)
{
    QIcon icon;
    for (const int size : sizes) {
        const QPixmap pixmap = render(svgResource, size);
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
    }
    return icon;
}

QString toolResource(Tool which)
{
    switch (which) {
    case Tool::Setup:
        return QStringLiteral(":/icons/setup.svg");
    case Tool::Update:
        return QStringLiteral(":/icons/update.svg");
    case Tool::Delete:
        return QStringLiteral(":/icons/delete.svg");
    case Tool::GoTo:
        return QStringLiteral(":/icons/goto.svg");
    case Tool::Search:
        return QStringLiteral(":/icons/search.svg");
    case Tool::Bid:
        return QStringLiteral(":/icons/bid.svg");
    }
    return {};
}

} // namespace

QPixmap render(const QString& svgResource, int size)
{
    return renderSize(svgResource, QSize(size, size));
}

QIcon application()
{
    static const QIcon icon = iconAt(QStringLiteral(":/icons/quillet.svg"), { 16, 22, 24, 32, 48, 64, 128, 256 });
    return icon;
}

QPixmap logo(qreal devicePixelRatio)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QPixmap pixmap = renderSize(QStringLiteral(":/icons/logo.svg"), (QSizeF(166, 70) * ratio).toSize());
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QIcon tool(Tool which)
{
    return iconAt(toolResource(which), { 16, 24, 32, 48 });
}

} // namespace quillet::AppIcons
