/*
 * Implements the modal setup dialog: sign-in fields and a lead time in minutes and seconds, each a
 * read-only box driven by a spin control. run() points m_values at the caller's values, fills the
 * fields and waits; save() gathers the field texts, hands them to saveSetup with the store and
 * copies the result back only on success. Each spin's valueChanged rewrites its box, so the boxes
 * show the spin values; an event filter repairs a non-numeric minutes text when the box loses
 * focus. Outside run() m_values is null and a save starts from default values.
 */
#include "upkeep/ui/SetupDialog.h"

#include "widgets/UpDownControl.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillet {
namespace {

// Marked for translation under this class's context, then translated at use by tr(kHint), which
// looks it up in the same context.
const char* const kHint = QT_TRANSLATE_NOOP("quillet::SetupDialog",
    "Adjust to fit your connection speed, if your conection is too slow avoid bid too close to the end.");

QLabel* label(const char* name, const QString& text)
{
    auto* l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Line edits carry object names so each field can be found by name.
QLineEdit* box(const char* name)
{
    auto* b = new QLineEdit;
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

SetupDialog::SetupDialog(SettingsStore& store, QWidget* owner)
    : QDialog(owner)
    , m_store(store)
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(tr("Setup / Options"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    buildControls();
}

void SetupDialog::buildControls()
{
    auto* outer = new QVBoxLayout(this);

    auto* login = new QGroupBox(tr("Login Setup "));
    login->setObjectName(QStringLiteral("loginGroup"));
    auto* loginGrid = new QGridLayout(login);
    m_userName = box("userNameBox");
    m_password = box("passwordBox");
    m_confirmation = box("confirmationBox");
    // The password and its confirmation both hide their text; the user name stays visible.
    for (QLineEdit* hidden : { m_password, m_confirmation }) {
        hidden->setEchoMode(QLineEdit::Password);
        // Every character shows as "*".
        hidden->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    }
    loginGrid->addWidget(label("userNameLabel", tr("eBay Login:")), 0, 0);
    loginGrid->addWidget(m_userName, 0, 1);
    loginGrid->addWidget(label("passwordLabel", tr("eBay Password:")), 1, 0);
    loginGrid->addWidget(m_password, 1, 1);
    loginGrid->addWidget(label("confirmationLabel", tr("Confirm Password:")), 2, 0);
    loginGrid->addWidget(m_confirmation, 2, 1);
    outer->addWidget(login);
    m_userName->setAccessibleName(tr("eBay Login"));
    m_password->setAccessibleName(tr("eBay Password"));
    m_confirmation->setAccessibleName(tr("Confirm Password"));

    auto* lead = new QGroupBox(tr("Snipper - Autobid Setup "));
    lead->setObjectName(QStringLiteral("leadTimeGroup"));
    lead->setToolTip(tr(kHint));
    auto* leadLayout = new QVBoxLayout(lead);
    auto* row = new QHBoxLayout;
    auto leadBox = [](const char* name) {
        QLineEdit* b = box(name);
        // Only the spin controls change the lead time.
        b->setReadOnly(true);
        // Two digits with room to spare, at whatever font the desktop uses.
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("888")) + 16);
        b->setAlignment(Qt::AlignRight);
        return b;
    };
    m_minutes = leadBox("minutesBox");
    m_seconds = leadBox("secondsBox");
    // For "minutesSpin", chopped(4) drops "Spin", so the arrows are named "minutesUp" and
    // "minutesDown".
    auto spin = [](const char* name, int maximum) {
        auto* control = new UpDownControl(0, maximum);
        const QString objectName = QString::fromLatin1(name);
        control->setObjectName(objectName);
        control->upButton()->setObjectName(objectName.chopped(4) + QStringLiteral("Up"));
        control->downButton()->setObjectName(objectName.chopped(4) + QStringLiteral("Down"));
        return control;
    };
    // Each spin is limited to 0 up to its maximum lead constant.
    m_minutesSpin = spin("minutesSpin", kMaxLeadMinutes);
    m_secondsSpin = spin("secondsSpin", kMaxLeadSeconds);
    row->addWidget(label("autoBidLabel", tr("Auto Bid")));
    row->addWidget(m_minutes);
    row->addWidget(m_minutesSpin);
    row->addWidget(label("minutesLabel", tr("Minute(s) ")));
    row->addWidget(m_seconds);
    row->addWidget(m_secondsSpin);
    row->addWidget(label("secondsLabel", tr("Second(s)")));
    row->addStretch();
    leadLayout->addLayout(row);
    QLabel* note = label("leadTimeNote", tr("Before Auction End. ( Allow a +/- 5 Secs Error )"));
    note->setToolTip(tr(kHint));
    leadLayout->addWidget(note);
    outer->addWidget(lead);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_save = new QPushButton(tr("Save"));
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setDefault(true);
    m_cancel = new QPushButton(tr("Cancel"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    outer->addLayout(buttons);

    // Keys typed in the read-only boxes are passed to their spin controls, since the boxes cannot
    // be edited directly.
    m_minutesSpin->takeKeysFrom(m_minutes);
    m_secondsSpin->takeKeysFrom(m_seconds);
    m_minutes->setAccessibleName(tr("Auto bid minutes before auction end"));
    m_seconds->setAccessibleName(tr("Auto bid seconds before auction end"));

    // Keeps each box in step with its spin: every value change writes the number as plain text.
    connect(m_minutesSpin, &UpDownControl::valueChanged, this,
        [this](int value) { m_minutes->setText(QString::number(value)); });
    connect(m_secondsSpin, &UpDownControl::valueChanged, this,
        [this](int value) { m_seconds->setText(QString::number(value)); });
    // Only the minutes box is watched; the seconds text is not repaired on leaving the box.
    m_minutes->installEventFilter(this);
    connect(m_save, &QPushButton::clicked, this, &SetupDialog::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool SetupDialog::run(SetupValues& values)
{
    // m_values is valid only while exec() runs and is cleared afterwards, so save() outside run()
    // never writes through a stale pointer.
    m_values = &values;
    fillFrom(values);
    m_userName->setFocus();
    const bool saved = exec() == QDialog::Accepted;
    m_values = nullptr;
    return saved;
}

void SetupDialog::fillFrom(const SetupValues& values)
{
    m_userName->setText(values.userName);
    m_password->setText(values.password);
    // The confirmation is filled with the stored password as well, so saving without retyping
    // passes the matching check.
    m_confirmation->setText(values.password);
    m_minutes->setText(leadTimeText(values.leadMinutes));
    m_seconds->setText(leadTimeText(values.leadSeconds));
    // The spin controls rewrite their box when their value changes; a stored
    // lead outside their range is shown as the limit it was brought to.
    const auto place = [](UpDownControl* spin, QLineEdit* box, float value, int maximum) {
        const int start = spinValueFor(value, maximum);
        spin->setValue(start);
        // The box text is set directly here because setting the spin does not necessarily rewrite
        // it, for example when the spin already holds that value.
        if (value < 0.0f || value > static_cast<float>(maximum))
            box->setText(QString::number(start));
    };
    place(m_minutesSpin, m_minutes, values.leadMinutes, kMaxLeadMinutes);
    place(m_secondsSpin, m_seconds, values.leadSeconds, kMaxLeadSeconds);
}

bool SetupDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_minutes && event->type() == QEvent::FocusOut)
        repairMinutes();
    // The event is passed on, never consumed, so focus leaves the box as usual.
    return QDialog::eventFilter(watched, event);
}

void SetupDialog::repairMinutes()
{
    if (isNumberText(m_minutes->text()))
        return;
    // The box and the spin are set together so both show 1 even when the spin already held 1 and
    // emits no change.
    m_minutes->setText(QStringLiteral("1"));
    m_minutesSpin->setValue(1);
}

void SetupDialog::save()
{
    const SetupEntries entries {
        m_userName->text(),
        m_password->text(),
        m_confirmation->text(),
        m_minutes->text(),
        m_seconds->text(),
    };
    // Starts from the current values so anything the fields don't cover is carried into the save.
    SetupValues saved = m_values ? *m_values : SetupValues {};
    switch (saveSetup(m_store, entries, saved)) {
    case SetupSaveOutcome::NotMatching:
        // Both refusals show a notice and leave the dialog open with m_values unchanged, so the
        // user can correct the fields.
        message(tr(kNotSavedMessage));
        return;
    case SetupSaveOutcome::PasswordNotProtectable:
        message(tr(kNotProtectedMessage));
        return;
    case SetupSaveOutcome::Saved:
        break;
    }
    // Copied back before accept(), so run() returns true with the caller's values already updated.
    if (m_values)
        *m_values = saved;
    accept();
}

void SetupDialog::message(const QString& text)
{
    // Modal to the dialog: save() does not return until the notice is dismissed.
    QMessageBox box(QMessageBox::NoIcon, tr("Quillet Sniper"), text, QMessageBox::Ok, this);
    box.exec();
}

} // namespace quillet
