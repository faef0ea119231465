#include "platform/http/redirects.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

constexpr auto kAny = RedirectScope::AnyOrigin;
constexpr auto kSame = RedirectScope::SameOrigin;

struct Case {
    long Status;
    const char* Location;
    RedirectScope Scope;
    const char* Expected;  // "POST", "GET" or "none"
};

TEST(Redirects, CarryABodyOnItsOwnOriginAloneAndALoginNowhereElse) {
    const Case cases[] = {
        // On the same origin, however the address is written, the POST is repeated; 303 asks for a GET.
        {301, "http://Host.Example:80/b", kSame, "POST"},
        {302, "http://host.example/b", kSame, "POST"},
        {307, "http://host.example/b", kSame, "POST"},
        {308, "http://host.example/b", kSame, "POST"},
        {303, "http://host.example/b", kAny, "GET"},
        // Elsewhere the body would go to another server, or be lost and another server's answer be taken for the reply.
        {301, "http://other.example/b", kAny, "none"},
        {302, "http://host.example:8080/b", kAny, "none"},
        {303, "http://other.example/b", kAny, "none"},
        {307, "http://other.example/b", kAny, "none"},
        {308, "http://host.example:81/b", kAny, "none"},
        // A login goes to no other scheme, host or port at all.
        {301, "https://host.example/b", kSame, "none"},
        {302, "http://other.example/b", kSame, "none"},
        {303, "http://host.example:8080/b", kSame, "none"},
        {307, "http://127.0.0.1/b", kSame, "none"},
        // What is no redirect, or leads nowhere that a request may go.
        {300, "http://host.example/b", kAny, "none"},
        {304, "http://host.example/b", kAny, "none"},
        {302, "ftp://host.example/b", kAny, "none"},
        {302, "file:///etc/passwd", kAny, "none"},
        {302, "", kAny, "none"},
    };
    for (const auto& [status, location, scope, expected] : cases) {
        const std::optional<HttpHop> next = FollowRedirect({"http://host.example/a"}, status, location, scope);
        EXPECT_EQ(next ? next->SendsBody ? "POST" : "GET" : "none", std::string(expected)) << status << " " << location;
        if (next) {
            EXPECT_EQ(next->Url, location);
        }
    }
}

TEST(Redirects, NeverLeaveTlsAndKeepAGetAGet) {
    EXPECT_FALSE(FollowRedirect({"https://host.example/a"}, 302, "http://host.example/a", kAny));
    EXPECT_TRUE(FollowRedirect({"http://host.example/a", false}, 302, "https://other.example/a", kAny));
    EXPECT_FALSE(FollowRedirect({"http://host.example/a", false}, 302, "https://other.example/a", kSame));
    const auto next = FollowRedirect({"http://host.example/a", false}, 307, "http://other.example/b", kAny);
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->SendsBody);
}

}  // namespace
}  // namespace qm
