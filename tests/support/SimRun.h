#pragma once
// Runs the auction-site simulator as a child process for end-to-end tests and
// talks to its control interface.
#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

namespace quillet::test {

class SimRun final {
public:
    // Starts quillet-sitesim with the given arguments (port 0 unless given),
    // through the launcher when one is given (e.g. "ip netns exec NAME", which
    // becomes the simulator itself).
    explicit SimRun(const QStringList& arguments = {}, const QStringList& launcher = {});
    // Starts it on a seed (JSON text), written first as seed.json in folder.
    static std::unique_ptr<SimRun> seeded(const QString& folder, const QByteArray& seed);
    ~SimRun();
    SimRun(const SimRun&) = delete;
    SimRun& operator=(const SimRun&) = delete;

    bool started() const { return !m_base.isEmpty(); }
    // "http://127.0.0.1:<port>", or the address it was told to listen on.
    QString base() const { return m_base; }
    quint16 port() const;
    // Ends it with SIGTERM; true when it ended by itself.
    bool stop();

    // Control interface: GET or POST (with a JSON body) under /_sim/.
    QJsonDocument get(const QString& path) const;
    QJsonDocument post(const QString& path, const QJsonDocument& body) const;

private:
    QProcess m_process;
    QString m_base;
};

} // namespace quillet::test
