/*
 * Talks to the world top list server: it asks for the last entering score, probes whether the
 * server answers, and posts a result. Each request first passes through PrepareRequest, which
 * copies the public settings into the one shared HTTP client, and counts only when it completes
 * with a 2xx status. CheckServer and PostNewPlayer parse the body into the shared Result, so it
 * belongs to the latest such call.
 */
#include "netquill/top_list.h"

#include "netquill/text_rules.h"

namespace zorbrix::netquill {

TTopList::TTopList() : Http(std::make_unique<platform::HttpClient>()) {}

TTopList::~TTopList() {
    if (Http) {
        Http->Abort();
    }
}

void TTopList::PrepareRequest() {
    Http->SetHost(Host);
    Http->SetPort(Port);
    Http->ClearBody();
    Http->SetFileMode(false);
    Http->SetProxy(UseProxy ? ProxyHost : std::string(), UseProxy ? ProxyPort : 0);
    Http->SetTimeOutMs(TimeOut);
    // The handler captures this object, which is why the destructor aborts a request before the
    // members go away.
    Http->SetProgressHandler([this](std::int64_t) {
        if (OnIdle) {
            OnIdle();
        }
    });
}

int TTopList::GetLast() {
    if (!Http) {
        return -1;
    }
    PrepareRequest();
    URL = "http://" + Host + "/" + GetLastPath;
    auto reply = Http->get(URL);
    if (!reply.completed || reply.status < 200 || reply.status > 299 || Http->Body().empty()) {
        return -1;
    }
    auto n = toInteger(Http->Body());
    return n ? *n : -1;
}

bool TTopList::CheckServer() {
    if (!Http) {
        return false;
    }
    PrepareRequest();
    URL = "http://" + Host + "/cgi-bin/check_internet.pl";
    auto reply = Http->get(URL);
    if (!reply.completed || reply.status < 200 || reply.status > 299) {
        return false;
    }
    return ParseResult(Http->Body(), Result);
}

int TTopList::PostNewPlayer(const TNewPlayer& player) {
    if (!Http) {
        return -1;
    }
    PrepareRequest();
    std::string base = "http://" + Host + "/" + SetNewPath;
    // Every value is encoded, so no text of the player's can add or change a parameter.
    auto v = [](const std::string& s) { return encodeQueryValue(cleanBlanks(s)); };
    // Blanks are cleaned before encoding, since afterwards they would be "%20" and no longer be
    // squeezed: " A  & B " is sent as "A%20%26%20B".
    std::string query = "eml=" + v(player.Email) + "&sc=" + v(player.Score) + "&lv=" + v(player.Difficulty) +
                        "&rk=" + v(player.Rank) + "&ml=" + v(player.Medals) + "&tm=" + v(player.Subject) +
                        "&hall=rus";
    URL = base + "?" + query;
    auto reply = Http->get(URL);
    if (!reply.completed || reply.status < 200 || reply.status > 299) {
        return -1;
    }
    if (!ParseResult(Http->Body(), Result)) {
        return -1;
    }
    return Result.Value;
}

}  // namespace zorbrix::netquill
