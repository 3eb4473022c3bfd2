/*
 * Loads SVG pictures from the resource library and turns them into pixmaps and multi-size icons.
 * pictureFor reads the file and, when a valid background is given, rewrites the picture's
 * meaningful colours in the SVG text so they keep enough contrast against it; renderWith paints
 * one size; iconAt reuses one renderer for every size. The application icon is built once and
 * cached, the logo is scaled by the device pixel ratio, and each Tool maps to its own resource.
 */
#include "widgets/AppIcons.h"

#include "common/Contrast.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

// The pictures live in the static UI library: register them before first use.
static void registerPictures()
{
    // The lambda runs once, on the first call; Q_INIT_RESOURCE has to be used outside any
    // namespace, which is why this function sits above them.
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace quillet::AppIcons {
namespace {

// The colours of a picture that carry its meaning, shaded to read on the
// background: the logo's name; the gear, with room for the shading a style
// gives a button's face.
struct Shade {
    QString colour;
    double contrast;
};

QList<Shade> coloursToShade(const QString& svgResource)
{
    // Matching is by the end of the path; the colour strings must appear in the SVG exactly as
    // written, since the swap is a byte-exact replace.
    if (svgResource.endsWith(QLatin1String("/logo.svg")))
        return { { QStringLiteral("#1b457e"), kReadableContrast + 0.1 },
            { QStringLiteral("#e53935"), kReadableContrast + 0.1 } };
    if (svgResource.endsWith(QLatin1String("/setup.svg")))
        return { { QStringLiteral("#4a5a6e"), kComfortableContrast } };
    // Any other picture keeps its colours whatever the background.
    return {};
}

QByteArray pictureFor(const QString& svgResource, const QColor& background)
{
    registerPictures();
    QFile file(svgResource);
    // An unreadable resource gives empty data, so the renderer is invalid and renderWith returns a
    // null pixmap.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    if (!background.isValid())
        return svg;
    for (const Shade& shade : coloursToShade(svgResource)) {
        const QColor readable = readableAgainst(QColor(shade.colour), background, shade.contrast);
        // Replaces every occurrence; QColor::name gives the "#rrggbb" form.
        svg.replace(shade.colour.toLatin1(), readable.name().toLatin1());
    }
    return svg;
}

QPixmap renderWith(QSvgRenderer& renderer, QSize size)
{
    if (!renderer.isValid() || size.isEmpty())
        return {};
    QPixmap pixmap(size);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before the picture
    // is painted over it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return pixmap;
}

QPixmap renderSize(const QString& svgResource, QSize size, const QColor& background = {})
{
    QSvgRenderer renderer(pictureFor(svgResource, background));
    return renderWith(renderer, size);
}

QIcon iconAt(const QString& svgResource, std::initializer_list<int> sizes, const QColor& background = {})
{
    // The picture is read once for all its sizes.
    QSvgRenderer renderer(pictureFor(svgResource, background));
    QIcon icon;
    for (const int size : sizes) {
        const QPixmap pixmap = renderWith(renderer, QSize(size, size));
        // Sizes that fail are skipped, so an unreadable picture gives an empty icon.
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
    // Made on the first call and never shaded for a background; later calls return the cached
    // icon.
    static const QIcon icon = iconAt(QStringLiteral(":/icons/quillet.svg"), { 16, 22, 24, 32, 48, 64, 128, 256 });
    return icon;
}

QPixmap logo(qreal devicePixelRatio, const QColor& background)
{
    // A ratio of 0 or less counts as 1. At ratio 2 the logo is rendered at 332 by 140 pixels and
    // tagged with ratio 2, so it still lays out as 166 by 70.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QPixmap pixmap = renderSize(QStringLiteral(":/icons/logo.svg"), (QSizeF(166, 70) * ratio).toSize(), background);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QIcon tool(Tool which, const QColor& background)
{
    return iconAt(toolResource(which), { 16, 24, 32, 48 }, background);
}

} // namespace quillet::AppIcons
