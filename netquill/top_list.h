#pragma once

#include <functional>
#include <memory>
#include <string>

#include "netquill/http_result.h"
#include "platform/http/http_client.h"

namespace zorbrix::netquill {

// What is posted for one result. The player's name is never among it.
struct TNewPlayer {
    std::string Email, Difficulty, Score, Rank, Medals, Subject;
};

// `TTopList`: the world top list client.
class TTopList {
public:
    TTopList();
    ~TTopList();

    std::unique_ptr<platform::HttpClient> Http;
    std::string Host;
    std::string GetLastPath = "cgi-bin/get_last.pl";
    std::string SetNewPath = "cgi-bin/set_new.pl";
    std::string URL;
    int Port = 80;
    int TimeOut = 5000;
    bool UseProxy = false;
    std::string ProxyHost;
    int ProxyPort = 0;
    THTTPResult Result;
    // Run while a request waits (the caller's pending work).
    std::function<void()> OnIdle;

    void PrepareRequest();
    // The lowest score that still enters the world list; -1 on any failure.
    int GetLast();
    // True when the server answers with a result line.
    bool CheckServer();
    // The place the result took; -1 on any failure.
    int PostNewPlayer(const TNewPlayer& player);
};

}  // namespace zorbrix::netquill
