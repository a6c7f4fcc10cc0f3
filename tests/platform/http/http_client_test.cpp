#include "platform/http/http_client.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace zorbrix::platform {
namespace {

bool CurlLoaded() {
    void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    if (library != nullptr) {
        ::dlclose(library);
    }
    return library != nullptr;
}

// libcurl is loaded by the first transfer only: clients that are made and never used, as the
// internet library's are in most runs, cost nothing of it. The transfer that loads it runs and
// reports its outcome as any other.
TEST(HttpClient, LoadsTheTransferLibraryWithTheFirstRequestOnly) {
    ASSERT_FALSE(CurlLoaded()) << "this test program must not link libcurl";
    {
        HttpClient unused;
        unused.SetTimeOutMs(2000);
    }
    HttpClient client;
    client.SetTimeOutMs(2000);
    EXPECT_FALSE(CurlLoaded());

    // Port 1 on the loopback interface: refused at once.
    HttpClient::Result result = client.get("http://127.0.0.1:1/nothing-listens-here");
    EXPECT_TRUE(CurlLoaded());
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(result.error.empty());
    EXPECT_NE(result.error, "the HTTP library could not start");

    result = HttpClient().get("http://127.0.0.1:1/again");
    EXPECT_FALSE(result.completed);
    EXPECT_NE(result.error, "the HTTP library could not start");
}

}  // namespace
}  // namespace zorbrix::platform
