// libcurl unloaded between transfers against a real server: it leaves the process once nothing
// it made is alive, never under a transfer that is still running, and the next transfer loads it
// again.
#include "net/CurlOnDemand.h"

#include "CaseName.h"
#include "net/HttpGet.h"
#include "NetTestSupport.h"
#include "ProcessTools.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

using namespace vantel;
using namespace vantel::test;

namespace {

using vantel::test::PrintTo;

// Whether a file whose name begins with name is mapped into this process.
bool Mapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find('/' + name) != std::string::npos;
}

struct Fetched {
    HttpGetEnd end = HttpGetEnd::NotConnected;
    QByteArray body;
};

Fetched Get(const QString& url, const std::atomic<int>* cancel = nullptr) {
    HttpGetRequest request;
    request.url = url.toUtf8();
    request.agent = "vantel-test";
    request.cancel = cancel;
    Fetched fetched;
    HttpGetSink sink{nullptr, [&fetched](const char* data, size_t size) {
                         fetched.body.append(data, qsizetype(size));
                         return true;
                     }};
    fetched.end = HttpGet(request, sink);
    return fetched;
}

struct UnloadCase {
    const char* name;
    bool duringTransfer; // asked for while a transfer waits for its answer
};

class CurlUnloadTest : public NetworkTest, public ::testing::WithParamInterface<UnloadCase> {};

TEST_P(CurlUnloadTest, LeavesOnceIdleAndReturnsForTheNextTransfer) {
    publish("/doc.xml", "<VantelCfg/>");
    ASSERT_EQ(Get(url("/doc.xml")).end, HttpGetEnd::Complete);
    ASSERT_TRUE(Mapped("libcurl.so"));

    if (GetParam().duringTransfer) {
        server.setFault("/held", Fault([](ServerFault& f) { f.hang = true; }));
        std::atomic<int> cancel{0};
        HttpGetEnd heldEnd = HttpGetEnd::Complete;
        std::thread transfer([&] { heldEnd = Get(url("/held"), &cancel).end; });
        EXPECT_TRUE(WaitFor([&] { return server.requestCount("/held") > 0; }, 5000));
        UnloadCurlWhenIdle();
        // The transfer still polls its handles: the library must stay until it lets go.
        EXPECT_TRUE(Mapped("libcurl.so"));
        cancel.store(1);
        transfer.join();
        EXPECT_EQ(heldEnd, HttpGetEnd::Cancelled);
    } else {
        UnloadCurlWhenIdle();
    }
    EXPECT_FALSE(Mapped("libcurl.so"));

    const Fetched again = Get(url("/doc.xml"));
    EXPECT_EQ(again.end, HttpGetEnd::Complete);
    EXPECT_EQ(again.body, "<VantelCfg/>");
    EXPECT_TRUE(Mapped("libcurl.so"));
}

INSTANTIATE_TEST_SUITE_P(CurlOnDemand, CurlUnloadTest,
                         ::testing::Values(UnloadCase{"no_transfer_running", false},
                                           UnloadCase{"transfer_running", true}),
                         CaseName());

} // namespace
