#include <gtest/gtest.h>

#include "imageio/download/url_address.h"

namespace qm {
namespace {

std::string Parts(const QString& url) {
    const std::optional<RemoteResource> parsed = ParseUrl(url);
    if (!parsed) return "refused";
    const auto& [scheme, host, port, path, login] = *parsed;
    return QStringList{scheme, login.User, login.Password, host, QString::number(port), path}.join('|').toStdString();
}

TEST(ParseUrl, TakesAnAddressApart) {
    EXPECT_EQ(Parts("HTTP://host/a?b=http://c@d"), "http|||host|80|/a?b=http://c@d");
    EXPECT_EQ(Parts("https://host/"), "https|||host|443|/");
    EXPECT_EQ(Parts("https://host:x/"), "https|||host|80|/");
    EXPECT_EQ(Parts("ftp://ann:a:b%20@host/f"), "ftp|ann|a:b%20|host|21|/f");
    EXPECT_EQ(Parts("http://ann:@host:8080/"), "http|ann||host|8080|/");
    for (const char* url : {"http://host", "http://ann@host/", "file:///etc/passwd", ""})
        EXPECT_EQ(Parts(url), "refused");
}

}  // namespace
}  // namespace qm
