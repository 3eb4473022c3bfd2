/*
 * Turns the single-instance outcome into this launch's exit status and says why on stderr: a
 * take-over of a copy that did not answer, a hand-over to the running copy, or a reason it cannot
 * start, which is also shown in a box.
 */
#include "shell/StartRefusal.h"

#include "common/AppPaths.h"
#include "common/SingleInstance.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <cstdio>

namespace quillet {
namespace {

void say(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    // Flushed at once, since the caller may end the process right after this.
    std::fflush(stderr);
}

} // namespace

int tellInstanceOutcome(const SingleInstance& instance, QWidget* window)
{
    switch (instance.outcome()) {
    case SingleInstance::Outcome::First:
        if (instance.tookOver())
            say(QCoreApplication::translate(
                "StartRefusal", "Quillet Sniper: the copy that held %1 did not answer; this copy runs in its place.")
                    .arg(AppPaths::instanceLockFile()));
        return -1;
    case SingleInstance::Outcome::HandedOver:
        say(QCoreApplication::translate("StartRefusal", kHandedOverText));
        return 0;
    case SingleInstance::Outcome::Unavailable:
        break;
    }
    const QString text
        = QCoreApplication::translate("StartRefusal", "Quillet Sniper cannot start: %1.").arg(instance.problem());
    say(text);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Quillet Sniper"), text, QMessageBox::Ok, window);
    box.setObjectName(QStringLiteral("startRefused"));
    // Blocks until the user closes the box, so the launch ends only after the reason was seen.
    box.exec();
    return 1;
}

} // namespace quillet
