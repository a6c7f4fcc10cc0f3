/*
 * Declares the COM object that clients use for scores, updates and the local top list, together
 * with the error details of its last failed call. A client gets it from the class factory, reaches
 * both interfaces through QueryInterface and ends its use with Release. When a call returns
 * E_FAIL, the client should read GetDescription on the same object before making another guarded
 * call, which would replace or clear the message.
 */
#pragma once

#include <atomic>
#include <string>

#include "netquill/internet_game_interface.h"

namespace zorbrix::netquill {

// `TInternetGame`: the component object. It holds no state of its own beyond its reference
// count and the message of its last failure; everything else is the library's (LibraryState).
class TInternetGame final : public IInternetGame, public IErrorInfo {
public:
    TInternetGame();
    // A copy would carry a second count and upset the library's count of live objects.
    TInternetGame(const TInternetGame&) = delete;
    TInternetGame& operator=(const TInternetGame&) = delete;

    // IUnknown, shared by both interfaces.
    HRESULT QueryInterface(platform::REFIID iid, void** object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    // Apart from SetIdleHandler, the methods from here to GetLocalPlayer report exceptions as
    // E_FAIL.
    HRESULT Initialize(WordBool* online) override;
    HRESULT Finalize() override;
    HRESULT GetInternetSetup(TInternetSetup* setup) override;
    HRESULT SetInternetSetup(const TInternetSetup* setup) override;
    HRESULT GetVersion(BSTR* version) override;
    HRESULT CheckInternet(WordBool* answers) override;
    HRESULT GetLastWorldScore(std::int32_t* score) override;
    HRESULT PostScore(const TPlayer* player, std::int32_t* place) override;
    HRESULT ShowWorldTopList() override;
    HRESULT CheckForUpdates(std::int32_t* count) override;
    HRESULT GetUpdateList(TUpdateFilter filter, BSTR* list, std::int32_t* count) override;
    HRESULT DownloadOfferedUpdates(WordBool skipInstalled, std::int32_t* done) override;
    HRESULT DownloadUpdates(BSTR displayLines, std::int32_t* done) override;
    HRESULT GetCurrentDownloadStatus(TCurrentDownloadStatus* status) override;
    HRESULT AbortDownload(WordBool stopRun) override;
    HRESULT LoadExistList(BSTR fileName) override;
    HRESULT AddExistComponent(BSTR name, BSTR version) override;
    HRESULT GetExistList(BSTR* names, BSTR* versions) override;
    HRESULT GetLocalTopListSetup(TLocalTopListSetup* setup) override;
    HRESULT SetLocalTopListSetup(const TLocalTopListSetup* setup) override;
    HRESULT GetLastScore(std::int32_t* score) override;
    HRESULT AddLocalPlayer(const TPlayer* player) override;
    HRESULT WriteLocalTopListPage() override;
    HRESULT ShowLocalTopList() override;
    HRESULT GetLocalBestPlayer(TPlayer* player, WordBool* found) override;
    HRESULT IsLocalTopListScore(std::int32_t score, WordBool* enters) override;
    HRESULT GetLocalTopListCount(std::int32_t* count) override;
    HRESULT GetLocalPlayer(std::int32_t index, TPlayer* player, WordBool* found) override;
    HRESULT SetIdleHandler(IdleHandler handler, void* context) override;

    // The IErrorInfo part, which leaves the stored message unchanged.
    HRESULT GetGUID(GUID* iid) override;
    HRESULT GetSource(BSTR* source) override;
    HRESULT GetDescription(BSTR* description) override;
    HRESULT GetHelpFile(BSTR* file) override;
    HRESULT GetHelpContext(std::uint32_t* context) override;

    // Public because the std::unique_ptr in the factory and in Release must be able to delete the
    // object; clients use Release.
    ~TInternetGame();

private:
    // Runs `body`; an exception becomes E_FAIL with its message kept for IErrorInfo.
    template <typename Body>
    HRESULT Guarded(Body body);

    // Starts at 1 for the creator, who must release that reference after handing out its own.
    std::atomic<std::uint32_t> refs_{1};
    // Unlike the count, this is a plain string without a lock, so calls on one object must not
    // overlap.
    std::string lastError_;
};

}  // namespace zorbrix::netquill
