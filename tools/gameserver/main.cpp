// rally-gameserver: the game server on 127.0.0.1 for trying the game by hand.
//   rally-gameserver --dir STATE [--port N] [--key-file FILE] [--delay-ms N]
// The signing key comes from FILE (its text, or the member "key" of a JSON object), else from
// RALLY_SERVER_KEY or the game's own config file, so the game and the server share it. Runs
// until interrupted (Ctrl-C or SIGTERM); prints its address, then one line per request.
// --delay-ms holds every reply that long, to try the game against a slow network.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/net/ServerKey.h"
#include "tests/support/LoopbackGameServer.h"

namespace {

int Usage() {
    std::cerr << "usage: rally-gameserver --dir STATE [--port N] [--key-file FILE] [--delay-ms N]\n";
    return 2;
}

std::optional<std::string> KeyFromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_object() && j.contains("key") && j["key"].is_string()) return j["key"].get<std::string>();
    std::string key = text.str();
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r' || key.back() == ' ')) key.pop_back();
    return key;
}

}  // namespace

int main(int argc, char** argv) {
    LoopbackGameServer::Options options;
    std::optional<std::filesystem::path> keyFile;
    long delayMs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        if (arg == "--dir") {
            options.stateDir = value;
        } else if (arg == "--port") {
            char* end = nullptr;
            const long port = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || port < 0 || port > 65535) return Usage();
            options.port = static_cast<int>(port);
        } else if (arg == "--key-file") {
            keyFile = value;
        } else if (arg == "--delay-ms") {
            char* end = nullptr;
            delayMs = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || delayMs < 0 || delayMs > 600000) return Usage();
        } else {
            return Usage();
        }
    }
    if (options.stateDir.empty()) return Usage();
    const std::optional<std::string> key = keyFile ? KeyFromFile(*keyFile) : ServerKey::Read();
    if (!key || key->empty()) {
        std::cerr << "rally-gameserver: no signing key (give --key-file, or set RALLY_SERVER_KEY)\n";
        return 2;
    }
    options.signingKey = *key;
    std::mutex printing;
    options.onRequest = [&printing](const std::string& line) {
        std::lock_guard lock(printing);
        std::cout << "rally-gameserver: " << line << std::endl;
    };

    // Signals are taken by this thread only, so the server's threads never see them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    try {
        LoopbackGameServer server(options);
        if (delayMs > 0)
            for (const char* path : {"/Profile/user_login.php", "/Profile/user_sync.php", "/Message/server_msg.php",
                                     "/Ads/oyunlarimiz.php", "/Ads/ad_list.php", "/Rewards/daily_rewards_new.php",
                                     "/Rewards/claim_daily_rewards_new.php"})
                server.ScriptReply(path, LoopbackReply::Delay(static_cast<int>(delayMs)), -1);
        std::cout << "rally-gameserver: listening on " << server.baseUrl() << ", state in "
                  << std::filesystem::absolute(options.stateDir).string() << std::endl;
        int signal = 0;
        sigwait(&stop, &signal);
        server.Stop();
        std::cout << "rally-gameserver: stopped" << std::endl;
    } catch (const std::exception& e) {
        std::cerr << "rally-gameserver: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
