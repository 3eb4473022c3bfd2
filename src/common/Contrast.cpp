/*
 * Computes relative luminance from sRGB channels run through the sRGB transfer curve, the contrast
 * ratio of two luminances with 0.05 added to each, and a readable shade found by mixing a colour
 * in 40 even steps towards whichever of black or white contrasts more with the other colour.
 */
#include "common/Contrast.h"

#include <algorithm>
#include <cmath>

namespace quillet {
namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor mix(const QColor& from, const QColor& to, double share)
{
    // A share of 0 gives from, 1 gives to; each RGB channel moves linearly.
    const auto channel = [share](double a, double b) { return a + (b - a) * share; };
    return QColor::fromRgbF(static_cast<float>(channel(from.redF(), to.redF())),
        static_cast<float>(channel(from.greenF(), to.greenF())), static_cast<float>(channel(from.blueF(), to.blueF())));
}

} // namespace

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // For example, white (1.0) against black (0.0) gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isDarkTheme(const QColor& base, const QColor& text)
{
    return relativeLuminance(base) < relativeLuminance(text);
}

QColor readableAgainst(const QColor& wanted, const QColor& other, double ratio)
{
    if (contrastRatio(wanted, other) >= ratio)
        return wanted;
    const QColor end
        = contrastRatio(Qt::white, other) >= contrastRatio(Qt::black, other) ? QColor(Qt::white) : QColor(Qt::black);
    constexpr int kSteps = 40;
    for (int step = 1; step < kSteps; ++step) {
        const QColor shade = mix(wanted, end, static_cast<double>(step) / kSteps).toRgb();
        if (contrastRatio(shade, other) >= ratio)
            return shade;
    }
    // No intermediate shade reached the ratio, so the pure end colour is used.
    return end;
}

} // namespace quillet
