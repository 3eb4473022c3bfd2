// The program's own pictures: every SVG reads and draws something at each
// size the desktop asks for, and the windows use them.
#include "widgets/AppIcons.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace quillet;

namespace {

// Share of pixels that are not fully transparent.
double coverage(const QImage& image)
{
    // Counts pixels whose alpha is above zero, so a pixel drawn at any opacity counts; the share
    // is taken over width times height, e.g. 400 drawn pixels of 1024 at size 32 gives about 0.39.
    qsizetype drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 0;
    return double(drawn) / double(image.width() * image.height());
}

} // namespace

TEST(AppIcons, EveryPictureDrawsAtEverySize)
{
    const char* pictures[] = { "quillet", "setup", "update", "delete", "goto", "search", "bid" };
    const int sizes[] = { 16, 24, 32, 48, 256 };
    // The contact sheet has one 64-pixel cell per picture and size: 5 columns by 7 rows, 320 by
    // 448 pixels, on white so transparent parts show.
    QImage sheet(int(std::size(sizes)) * 64, int(std::size(pictures)) * 64, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int row = 0;
    for (const char* picture : pictures) {
        const QString resource = QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(picture));
        int column = 0;
        for (const int size : sizes) {
            // Each picture is asked for at each size, and the pixmap must come back exactly that
            // many pixels square.
            const QPixmap pixmap = AppIcons::render(resource, size);
            ASSERT_FALSE(pixmap.isNull()) << picture << " at " << size;
            EXPECT_EQ(pixmap.size(), QSize(size, size));
            const double covered = coverage(pixmap.toImage());
            // Something is drawn, and not a plain filled square.
            EXPECT_GT(covered, 0.15) << picture << " at " << size;
            EXPECT_LT(covered, 0.999) << picture << " at " << size;
            // Pictures above 64 pixels, here only 256, are shrunk to fill one cell; smaller ones
            // keep their own size in the cell's top-left corner.
            painter.drawPixmap(column * 64, row * 64, pixmap.scaled(std::min(size, 64), std::min(size, 64)));
            ++column;
        }
        ++row;
    }
    painter.end();
    // The sheet is written only when the variable names a folder that exists or can be made;
    // otherwise it is drawn and dropped.
    const QString folder = qEnvironmentVariable("QUILLET_TEST_ARTIFACTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        sheet.save(folder + QStringLiteral("/icons.png"));

    // A resource that does not exist yields a null pixmap rather than a blank square.
    EXPECT_TRUE(AppIcons::render(QStringLiteral(":/icons/missing.svg"), 32).isNull());
}

TEST(AppIcons, IconsOfferTheSizesTheDesktopAsksFor)
{
    const QIcon app = AppIcons::application();
    ASSERT_FALSE(app.isNull());
    for (const int size : { 16, 22, 24, 32, 48, 64, 128, 256 })
        EXPECT_TRUE(app.availableSizes().contains(QSize(size, size))) << size;
    for (const auto which : { AppIcons::Tool::Setup, AppIcons::Tool::Update, AppIcons::Tool::Delete,
             AppIcons::Tool::GoTo, AppIcons::Tool::Search, AppIcons::Tool::Bid }) {
        const QIcon icon = AppIcons::tool(which);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(24, 24)));
    }
    const QPixmap logo = AppIcons::logo(2.0);
    // At a device pixel ratio of 2.0 the logo holds twice the pixels of its device-independent
    // size: 166 by 70 becomes 332 by 140.
    EXPECT_EQ(logo.size(), QSize(332, 140));
    EXPECT_EQ(logo.deviceIndependentSize().toSize(), QSize(166, 70));
    EXPECT_GT(coverage(logo.toImage()), 0.2);
}
