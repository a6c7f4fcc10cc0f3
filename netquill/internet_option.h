#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/system/registry.h"

namespace zorbrix::netquill {

// Where the proxy settings come from: the "Internet Settings" key of the current user's
// registry. On this system the proxy is normally set by the environment (http_proxy,
// HTTP_PROXY, https_proxy, ftp_proxy), so when the store has no such key the environment is
// presented as that key: "ProxyEnable" 1 and "ProxyServer" "http=host:port;https=..." when a
// proxy is set, "ProxyEnable" 0 otherwise.
class InternetSettings {
public:
    static constexpr const char* kKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

    // The registry key when it exists, otherwise the environment's view.
    static InternetSettings ForCurrentUser(const platform::Registry& registry);
    static InternetSettings FromEnvironment();
    static InternetSettings FromRegistry(const platform::Registry& registry);

    bool keyExists = false;
    std::optional<platform::RegistryValue> proxyEnable;
    std::optional<platform::RegistryValue> proxyServer;
};

// `TInternetOption`: reads and splits the proxy settings.
class TInternetOption {
public:
    bool UseProxy = false;
    std::string ProxyServer;
    std::vector<std::string> Entries, Schemes, Hosts, Ports;

    bool Detect(const InternetSettings& settings);

    struct Proxy {
        std::string host;
        int port = 0;
    };
    // False when no proxy applies; for several entries and no matching scheme, false with
    // 127.0.0.1:80 filled in all the same.
    bool GetProxy(const std::string& scheme, Proxy& proxy) const;
};

}  // namespace zorbrix::netquill
