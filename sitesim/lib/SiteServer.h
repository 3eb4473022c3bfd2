#pragma once
// The simulator's HTTP server (on 127.0.0.1 unless told otherwise): site pages, faults, request log and control.
#include "Site.h"

#include <QString>

#include <memory>
#include <thread>

namespace httplib {
class Server;
}

namespace quillet::sitesim {

class SiteServer final {
public:
    explicit SiteServer(Site& site);
    ~SiteServer();
    SiteServer(const SiteServer&) = delete;
    SiteServer& operator=(const SiteServer&) = delete;

    // Binds address (an IP address, 127.0.0.1 unless given) at port (0: any free
    // port) and sets the site's own base address. Gives the bound port, or -1.
    int bind(int port, const QString& address = QStringLiteral("127.0.0.1"));
    // Serves until stop(); blocks. Gives false when the server could not run.
    bool serve();
    // bind() and serve() on a thread of its own, for tests. Gives the port, or -1.
    int start(int port);
    // Ends hung requests and stops serving; safe from any thread, more than once.
    void stop();

private:
    void handle(const void* request, void* response);

    Site& site_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
};

} // namespace quillet::sitesim
