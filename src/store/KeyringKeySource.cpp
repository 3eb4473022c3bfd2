/*
 * Reads and writes the master key as one keyring entry, running each asynchronous keychain job in
 * a bounded nested event loop. Creating writes a fresh random key, then looks it up again and
 * succeeds only when the stored key equals it.
 */
#include "store/KeyringKeySource.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace quillet {
namespace {

const QString kService = QStringLiteral("Quillet Sniper");
const QString kEntry = QStringLiteral("master-key");

struct JobOutcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QByteArray data;
};

// Keychain jobs answer asynchronously: wait for one in a nested loop, bounded.
// A job that outlives the wait deletes itself when it ends.
JobOutcome runJob(QKeychain::Job* job, int timeoutMs)
{
    JobOutcome outcome;
    QEventLoop loop;
    // The connections belong to guard, which dies on return, so a late answer cannot reach the
    // locals captured by reference.
    QObject guard;
    // Auto-delete frees a job still running after the timeout; the insecure fallback is off so the
    // key is never kept outside the keyring.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QObject::connect(job, &QKeychain::Job::finished, &guard, [&](QKeychain::Job* done) {
        outcome.finished = true;
        outcome.error = done->error();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            outcome.data = read->binaryData();
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &guard, [&] { loop.quit(); });
    job->start();
    // A job that finished during start would otherwise leave the loop waiting until the timeout.
    if (!outcome.finished)
        loop.exec();
    return outcome;
}

} // namespace

KeyringKeySource::Lookup KeyringKeySource::lookup(MasterKey& key)
{
    // Keychain jobs need an application event loop; without an application the keyring counts as
    // unreachable.
    if (!QCoreApplication::instance())
        return Lookup::Unreachable;
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(kEntry);
    JobOutcome outcome = runJob(job, m_timeoutMs);
    Lookup result = Lookup::Unreachable;
    if (outcome.finished && outcome.error == QKeychain::EntryNotFound)
        result = Lookup::Missing;
    else if (outcome.finished && outcome.error == QKeychain::NoError && key.assign(outcome.data))
        result = Lookup::Found;
    MasterKey::wipe(outcome.data);
    return result;
}

bool KeyringKeySource::create(MasterKey& key)
{
    if (!QCoreApplication::instance() || !sodiumReady())
        return false;
    MasterKey fresh;
    fresh.randomize();
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(kEntry);
    QByteArray bytes = fresh.toBytes();
    job->setBinaryData(bytes);
    MasterKey::wipe(bytes);
    const JobOutcome outcome = runJob(job, m_timeoutMs);
    if (!outcome.finished || outcome.error != QKeychain::NoError)
        return false;
    return lookup(key) == Lookup::Found && key == fresh;
}

} // namespace quillet
