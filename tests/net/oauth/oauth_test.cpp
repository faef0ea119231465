#include "net/oauth/oauth.h"

#include <gtest/gtest.h>

#include "net/oauth/text_encoders.h"

namespace qm {
namespace {

TEST(Oauth, ReproducesTheExampleOfTheStandard) {
    const SignedRequest request = TOauth::SignRequest(
        {"http://photos.example.net/photos?file=vacation.jpg&size=original", "dpf43f3p2l4k3l03", "kd94hf93k423kf44",
         "nnch734d00sl2jdk", "pfkkdhi9sl3r4s00", "get", "1191242096", "kllo9940pd9333jh", "HMAC-SHA1"});
    EXPECT_EQ(request.NormalizedUrl, "http://photos.example.net/photos");
    EXPECT_EQ(request.Signature, "tR3+Ty81lMeYAr/Fid0kMTYa/WM=");
}

// RFC 5849 3.4.1.1, with all of its parameters in the query, and the version, which the example leaves out, at the end.
TEST(Oauth, ReproducesTheBaseStringOfTheStandard) {
    const SignatureBase base =
        TOauth::BuildSignatureBase({.Url = "HTTP://EXAMPLE.COM:80/request?b5=%3D%253D&a3=a&c%40=&a2=r%20b&c2&a3=2+q",
                                    .ConsumerKey = "9djdj82h48djs9d2",
                                    .Token = "kkk9d7dh3k39sjv7",
                                    .Method = "post",
                                    .Timestamp = "137131201",
                                    .Nonce = "7d8f3e4a",
                                    .SignatureMethod = "HMAC-SHA1"});
    EXPECT_EQ(base.NormalizedUrl, "HTTP://EXAMPLE.COM:80/request");
    EXPECT_EQ(
        base.Text,
        "POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%3Da%26b5%3D%253D%25253D%26c%2540%3D"
        "%26c2%3D%26oauth_consumer_key%3D9djdj82h48djs9d2%26oauth_nonce%3D7d8f3e4a%26oauth_signature_method%3DHMAC-"
        "SHA1%26oauth_timestamp%3D137131201%26oauth_token%3Dkkk9d7dh3k39sjv7%26oauth_version%3D1.0");
}

// A value travels in the form in which it is signed.
TEST(Oauth, EncodesEveryValueOnceAndLeavesOutEmptyOnes) {
    const SignatureBase base =
        TOauth::BuildSignatureBase({.Url = "https://h:443?p=%2A%7e+&n=", .Method = "POST", .Nonce = "\xC3\xA4 *"});
    EXPECT_EQ(base.Parameters, "n=&oauth_nonce=%C3%A4%20%2A&oauth_version=1.0&p=%2A~%20");
    EXPECT_EQ(base.Text.first(base.Text.indexOf("&n")), "POST&https%3A%2F%2Fh%2F");
}

TEST(Oauth, SplitsAQuery) {
    const std::pair<QByteArray, ParameterList> cases[] = {
        {"http://h/p?flag&other", {}},
        {"a=1&&  b &c=?", {}},
        {"a=1&&  b \r\nc=", {"a=1", "b ", "c="}},
        {"p?a='x&\"y'&b=?", {"a='x", "\"y'", "b=?"}},
    };
    for (const auto& [text, expected] : cases) {
        ParameterList list;
        TOauth::ParseQuery(text, list);
        EXPECT_EQ(list, expected) << text.data();
    }
}

TEST(TextEncoders, ChangeExactlyTheirOwnBytes) {
    const QByteArray text("aZ9*@._-$!'() #%<>&=+/:?\"~\n\xE9\0z", 30);
    EXPECT_EQ(HttpFormEncode(text), "aZ9*@._-$!'()+%23%25%3C%3E%26%3D%2B%2F%3A%3F%22%7E%0A%E9");
    EXPECT_EQ(OAuthPercentEncode(text), "aZ9%2A%40._-%24%21%27%28%29%20%23%25%3C%3E%26%3D%2B%2F%3A%3F%22~%0A%E9%00z");
    EXPECT_EQ(OAuthPercentEncode(QString("p\u00E4\u65E5").toUtf8()), "p%C3%A4%E6%97%A5");
    EXPECT_EQ(FormDecode("a+b%2B%7e"), "a b+~");
    for (int length = 0; length <= text.size(); ++length) {
        EXPECT_EQ(Base64EncodeString(text.last(length)), text.last(length).toBase64());
    }
}

}  // namespace
}  // namespace qm
