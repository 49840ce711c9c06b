// The one rule for which web addresses the launcher opens or fetches: what it refuses, and the
// address a download then requests.
#include "platform/WebAddressRule.h"

#include "CaseName.h"
#include "net/HttpGet.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

struct WebAddressCase {
    const char* name;
    QString address;
    QByteArray encoded; // what a download requests; empty when the address is refused
};

class WebAddressRuleTest : public ::testing::TestWithParam<WebAddressCase> {};

TEST_P(WebAddressRuleTest, OneRuleForOpeningAndFetching) {
    const WebAddressCase& row = GetParam();
    EXPECT_EQ(IsWebAddress(row.address), !row.encoded.isEmpty());
    EXPECT_EQ(EncodeWebUrl(row.address), row.encoded);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, WebAddressRuleTest,
    ::testing::Values(
        WebAddressCase{"http", "http://host/tavo/", "http://host/tavo/"},
        WebAddressCase{"https_with_port", "https://host:8443/a?b=1", "https://host:8443/a?b=1"},
        WebAddressCase{"scheme_in_capitals", "HTTP://Host/Pay", "http://host/Pay"},
        // Qt's tolerant reading takes what a page or a configuration writes loosely.
        WebAddressCase{"pipe_in_the_query", "http://host/pay?a=1|2", "http://host/pay?a=1%7C2"},
        WebAddressCase{"space_in_the_path", "http://host/pay center/", "http://host/pay%20center/"},
        WebAddressCase{"file", "file:///etc/passwd", ""}, WebAddressCase{"ftp", "ftp://host/x", ""},
        WebAddressCase{"script", "javascript:alert(1)", ""},
        WebAddressCase{"no_host", "http:///path", ""}, WebAddressCase{"relative", "/tavo/", ""},
        WebAddressCase{"empty", "", ""}),
    test::CaseName());

} // namespace
