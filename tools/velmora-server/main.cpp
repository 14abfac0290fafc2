// velmora-server: the game's web server on this machine, answering from a folder of files.
//
//   velmora-server [--data DIR] [--host ADDRESS] [--port N] [--paint]
//   velmora-server --web DIR [--host ADDRESS] [--port N]
//
// Serves GetVersion.php, GetListApp.php, the pictures and the remote-configuration document
// on 127.0.0.1:8080 by default. --paint (re)draws the sample pictures into DIR/pictures and
// exits. --web serves the browser build of the game from DIR instead (the web preset's
// build folder). See docs/promo.md for running the game against it.

#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "GameServer.h"
#include "PageServer.h"
#include "SamplePictures.h"

#ifndef VELMORA_SERVER_DATA
#define VELMORA_SERVER_DATA "data"
#endif

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: velmora-server [--data DIR] [--host ADDRESS] [--port N] [--paint]\n"
                 "       velmora-server --web DIR [--host ADDRESS] [--port N]\n");
    return 2;
}

bool ParsePort(std::string_view text, int& port) {
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value > 65535) return false;
    port = value;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path data = VELMORA_SERVER_DATA;
    std::string host = "127.0.0.1";
    int port = 8080;
    bool paint = false;
    std::filesystem::path web;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--data" && hasValue) {
            data = argv[++i];
        } else if (a == "--host" && hasValue) {
            host = argv[++i];
        } else if (a == "--port" && hasValue) {
            if (!ParsePort(argv[++i], port)) return Usage();
        } else if (a == "--web" && hasValue) {
            web = argv[++i];
        } else if (a == "--paint") {
            paint = true;
        } else {
            return Usage();
        }
    }

    if (!web.empty() && paint) return Usage();
    if (paint) {
        std::string error;
        if (!velmora::server::WriteSamplePictures(data, error)) {
            std::fprintf(stderr, "velmora-server: %s\n", error.c_str());
            return 1;
        }
        std::printf("velmora-server: sample pictures written to %s\n",
                    (data / "pictures").string().c_str());
        return 0;
    }
    if (!web.empty() && !std::filesystem::is_regular_file(web / "index.html")) {
        std::fprintf(stderr, "velmora-server: no index.html in %s (build the web preset first)\n",
                     web.string().c_str());
        return 1;
    }
    if (web.empty() && !std::filesystem::is_directory(data)) {
        std::fprintf(stderr, "velmora-server: no data folder at %s\n", data.string().c_str());
        return 1;
    }

    // Ctrl-C and kill are taken by sigwait below, on this thread, so stopping the server
    // never happens inside a signal handler. The mask is set before any thread starts,
    // so the server's threads inherit it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    auto serve = [&](auto& server, const std::filesystem::path& folder) {
        if (!server.Start(host, port)) {
            std::fprintf(stderr, "velmora-server: cannot listen on %s:%d\n", host.c_str(), port);
            return 1;
        }
        std::printf("velmora-server: serving %s at %s/\n", folder.string().c_str(),
                    server.Base().c_str());
        std::fflush(stdout);
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
        return 0;
    };
    if (!web.empty()) {
        velmora::server::PageServer page(web);
        return serve(page, web);
    }
    velmora::server::GameServer server(data);
    return serve(server, data);
}
