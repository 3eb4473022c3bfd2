/*
 * Shows the start-up warning about unfavourable embedded-browser settings and carries out its one
 * action. The constructor builds a non-modal dialog: a bold frame listing the three settings, a
 * reassurance note and a default "Correct" button wired to correct(). checkBrowserSettings reads
 * the stored settings and shows the dialog only when they are unfavourable. correct() writes the
 * settings through the same SettingsStore the dialog was built with, waits on a restart notice,
 * then emits delayedExitRequested and closes, so the owner decides when the program actually ends.
 */
#include "upkeep/ui/BrowserSettingsWarning.h"

#include "upkeep/BrowserSettingsCheck.h"
#include "widgets/ReadableText.h"

#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillet {
namespace {

// Makes a word-wrapping label with a fixed object name, so the long texts wrap to the dialog's
// fixed width instead of widening it.
QLabel* label(const char* name, const QString& text)
{
    auto* l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    return l;
}

} // namespace

BrowserSettingsWarning::BrowserSettingsWarning(SettingsStore& store, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("IeMessage"));
    setWindowTitle(tr("Internet Options Warning "));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Non-modal: checkBrowserSettings shows it and returns at once, so start-up carries on behind
    // it.
    setModal(false);

    auto* outer = new QVBoxLayout(this);
    auto* frame = new QGroupBox(tr("Important  : "));
    frame->setObjectName(QStringLiteral("importantGroup"));
    QFont bold = frame->font();
    bold.setBold(true);
    // The frame's bold font is inherited by every child label unless a label sets its own.
    frame->setFont(bold);
    auto* inside = new QVBoxLayout(frame);

    // Set explicitly: a font equal to the default would still inherit the frame's bold.
    QFont normal = frame->font();
    normal.setBold(false);
    QLabel* found
        = label("detectedLabel", tr("One of the following internet options settings was detected on your PC:"));
    found->setFont(bold);
    // The detection line stays bold and is shown in red; the list items and the note below get the
    // normal font.
    showTextIn(found, Qt::red);
    inside->addWidget(found);
    QLabel* items[] = {
        label("redirectItemLabel", tr("a) Display message when form submission are redirected.")),
        label("zoneCrossingItemLabel", tr("b) Display message when changing between secure and non-secure  webpages.")),
        label("secureConnectionsItemLabel", tr("c) Secure connections disabled.")),
    };
    for (QLabel* item : items) {
        item->setFont(normal);
        inside->addWidget(item);
    }
    QLabel* why = label("reassuranceLabel",
        tr("Quillet Sniper needs to correct this in order to improve accuracy of the sniper function.  "
           "This will not harm your internet security."));
    why->setFont(normal);
    showTextIn(why, QColor(0, 0, 0x80));
    inside->addWidget(why);
    outer->addWidget(frame);

    m_correct = new QPushButton(tr("Correct this for me !"));
    m_correct->setObjectName(QStringLiteral("correctButton"));
    m_correct->setDefault(true);
    outer->addWidget(m_correct, 0, Qt::AlignHCenter);
    connect(m_correct, &QPushButton::clicked, this, &BrowserSettingsWarning::correct);
    // The classic width, wider with a larger font; as tall as the wrapped
    // texts need at that width.
    const int width = qMax(460, fontMetrics().averageCharWidth() * 66);
    setFixedWidth(width);
    // Word-wrapped labels report a height for a given width; the minimum height is taken from that
    // so no wrapped line is clipped.
    if (layout()->hasHeightForWidth())
        setMinimumHeight(layout()->heightForWidth(width));
}

void BrowserSettingsWarning::correct()
{
    // The settings are written before the notice appears, so they are already stored even if the
    // user dismisses it.
    correctBrowserSettings(m_store);
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quillet Sniper"),
        tr("Please start Quillet Sniper sgain to changes take effect"), QMessageBox::Ok, this);
    box.exec();
    // Emitted only after the modal notice returns, so the exit request follows the user's
    // acknowledgement; close() then hides the dialog.
    emit delayedExitRequested();
    close();
}

bool checkBrowserSettings(const SettingsStore& store, BrowserSettingsWarning& warning)
{
    // Favourable settings leave the dialog hidden and return false; nothing is written here, only
    // read.
    if (browserSettingsFavourable(readBrowserSettings(store)))
        return false;
    warning.show();
    return true;
}

} // namespace quillet
