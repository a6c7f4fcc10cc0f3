/*
 * Works out which proxy, if any, a request should go through. The settings are first copied into
 * one small record, from the registry key or from environment variables rewritten in the same
 * form, so that Detect has a single format to parse. Detect splits the server text into parallel
 * vectors, where one index stands for one entry, and GetProxy then looks an entry up by scheme.
 * Detect has to run before GetProxy, since the vectors start empty.
 */
#include "netquill/internet_option.h"

#include <cstdlib>

#include "netquill/text_rules.h"

namespace zorbrix::netquill {
namespace {

// "http://user@host:port/" as the environment writes it, reduced to "host:port".
std::string hostAndPort(std::string value) {
    if (auto scheme = value.find("://"); scheme != std::string::npos) {
        value = value.substr(scheme + 3);
    }
    // Searching from the right keeps a user part that itself contains '@' from leaking into the
    // host.
    if (auto at = value.rfind('@'); at != std::string::npos) {
        value = value.substr(at + 1);
    }
    if (auto slash = value.find('/'); slash != std::string::npos) {
        value = value.substr(0, slash);
    }
    return value;
}

// A variable set to an empty text counts as unset, so the upper-case name still gets its turn.
const char* environment(const char* lower, const char* upper) {
    const char* v = std::getenv(lower);
    if (!v || !*v) {
        v = upper ? std::getenv(upper) : nullptr;
    }
    return v && *v ? v : nullptr;
}

// Text that is not a number from 1 to 65535 falls back to 80: "3128" gives 3128, "70000" gives 80.
int portOf(const std::string& text) {
    auto n = toInteger(text);
    return n && *n > 0 && *n < 65536 ? *n : 80;
}

}  // namespace

InternetSettings InternetSettings::FromEnvironment() {
    InternetSettings s;
    // Set even when no proxy variable exists, so that Detect reports readable settings without a
    // proxy instead of a failure.
    s.keyExists = true;
    std::string server;
    struct Var {
        const char* scheme;
        const char* lower;
        const char* upper;
    };
    // HTTPS_PROXY is read in upper case too; HTTP_PROXY in upper case is honoured as well,
    // since the game is not a CGI program.
    for (Var v : {Var{"http", "http_proxy", "HTTP_PROXY"}, Var{"https", "https_proxy", "HTTPS_PROXY"},
                  Var{"ftp", "ftp_proxy", "FTP_PROXY"}}) {
        if (const char* value = environment(v.lower, v.upper)) {
            if (!server.empty()) {
                server += ';';
            }
            server += std::string(v.scheme) + "=" + hostAndPort(value);
        }
    }
    s.proxyEnable = platform::RegistryValue::Integer(server.empty() ? 0 : 1);
    if (!server.empty()) {
        s.proxyServer = platform::RegistryValue::String(server);
    }
    return s;
}

InternetSettings InternetSettings::FromRegistry(const platform::Registry& registry) {
    InternetSettings s;
    s.keyExists = registry.KeyExists(kKey);
    if (s.keyExists) {
        s.proxyEnable = registry.ReadValue(kKey, "ProxyEnable");
        s.proxyServer = registry.ReadValue(kKey, "ProxyServer");
    }
    return s;
}

InternetSettings InternetSettings::ForCurrentUser(const platform::Registry& registry) {
    InternetSettings s = FromRegistry(registry);
    // Only the key's existence decides: a key that switches the proxy off still hides the
    // environment.
    return s.keyExists ? s : FromEnvironment();
}

// The result says whether the settings could be read, not whether a proxy is in use; that is
// UseProxy.
bool TInternetOption::Detect(const InternetSettings& settings) {
    UseProxy = false;
    ProxyServer.clear();
    Entries.clear();
    Schemes.clear();
    Hosts.clear();
    Ports.clear();
    if (!settings.keyExists) {
        return false;
    }
    std::int32_t enable = 0;
    if (settings.proxyEnable) {
        const auto& v = *settings.proxyEnable;
        if (v.type == platform::RegistryValueType::Integer) {
            enable = v.number;
        } else if (v.type == platform::RegistryValueType::Binary && v.bytes.size() >= 4) {
            // The flag may be stored as raw bytes, lowest first: 01 00 00 00 gives 1. The top byte
            // is widened as unsigned so that shifting it cannot overflow a signed int.
            enable = static_cast<std::int32_t>(v.bytes[0] | (v.bytes[1] << 8) | (v.bytes[2] << 16) |
                                               (static_cast<std::uint32_t>(v.bytes[3]) << 24));
        }
    }
    UseProxy = enable == 1;
    if (!UseProxy) {
        return true;
    }
    if (!settings.proxyServer || settings.proxyServer->type != platform::RegistryValueType::String) {
        UseProxy = false;
        return false;
    }
    ProxyServer = settings.proxyServer->text;
    std::size_t start = 0;
    while (start <= ProxyServer.size()) {
        std::size_t semi = ProxyServer.find(';', start);
        std::string entry =
            ProxyServer.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
        if (!entry.empty()) {
            std::string scheme;
            std::string rest = entry;
            if (auto eq = entry.find('='); eq != std::string::npos) {
                scheme = entry.substr(0, eq);
                rest = entry.substr(eq + 1);
            }
            auto colon = rest.find(':');
            Entries.push_back(entry);
            Schemes.push_back(scheme);
            Hosts.push_back(rest.substr(0, colon));
            Ports.push_back(colon == std::string::npos ? std::string() : rest.substr(colon + 1));
        }
        if (semi == std::string::npos) {
            break;
        }
        start = semi + 1;
    }
    if (Entries.size() == 1) {
        // A lone entry serves every scheme, even if it was written as "http=host:port".
        Schemes = {"all"};
    }
    return true;
}

bool TInternetOption::GetProxy(const std::string& scheme, Proxy& proxy) const {
    if (!UseProxy || Entries.empty()) {
        return false;
    }
    if (Entries.size() == 1) {
        proxy = {Hosts[0], portOf(Ports[0])};
        return true;
    }
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        if (equalsIgnoringCase(Schemes[i], scheme)) {
            proxy = {Hosts[i], portOf(Ports[i])};
            return true;
        }
    }
    proxy = {"127.0.0.1", 80};
    return false;
}

}  // namespace zorbrix::netquill
