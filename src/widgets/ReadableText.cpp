#include "widgets/ReadableText.h"

#include "common/Contrast.h"

#include <QEvent>
#include <QWidget>

namespace quillet {
namespace {

const QString kName = QStringLiteral("readableText");

QColor drawnOn(const QWidget* widget)
{
    const QWidget* w = widget;
    while (!w->isWindow() && !w->autoFillBackground() && w->parentWidget())
        w = w->parentWidget();
    return w->palette().color(w->backgroundRole());
}

// Lives on the widget while it shows a colour of its own.
class TextColour final : public QObject {
public:
    TextColour(QWidget* widget, const QColor& wanted)
        : QObject(widget)
        , m_widget(widget)
    {
        setObjectName(kName);
        set(wanted);
        widget->installEventFilter(this);
    }

    void set(const QColor& wanted)
    {
        m_wanted = wanted;
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A new theme reaches the widget as a change of the palette it
        // inherits; the colour follows once the widget has taken it.
        const QEvent::Type type = event->type();
        if (watched == m_widget && (type == QEvent::PaletteChange || type == QEvent::ApplicationPaletteChange))
            QMetaObject::invokeMethod(this, &TextColour::apply, Qt::QueuedConnection);
        return false;
    }

private:
    void apply()
    {
        QPalette palette = m_widget->palette();
        const QColor shade = readableAgainst(m_wanted, drawnOn(m_widget), kComfortableContrast);
        // Setting the same colour again would only come back as another change.
        if (palette.isBrushSet(QPalette::Active, m_widget->foregroundRole())
            && palette.color(m_widget->foregroundRole()) == shade)
            return;
        palette.setColor(m_widget->foregroundRole(), shade);
        m_widget->setPalette(palette);
    }

    QWidget* m_widget;
    QColor m_wanted;
};

} // namespace

void showTextIn(QWidget* widget, const QColor& wanted)
{
    if (auto* colour = static_cast<TextColour*>(widget->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly)))
        colour->set(wanted);
    else
        new TextColour(widget, wanted);
}

void showPaletteText(QWidget* widget)
{
    delete widget->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly);
    widget->setPalette(QPalette());
}

} // namespace quillet
