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

TEST(Oauth, LeavesOutEmptyValuesAndEncodesTheQueryASecondTime) {
    const SignatureBase base = TOauth::BuildSignatureBase({.Url = "http://h/p?Z=a b&a=%2F", .Method = "POST"});
    EXPECT_EQ(base.Parameters, "a=%2F&oauth_version=1.0&Z=a b");
    EXPECT_EQ(base.Text, "POST&http%3A%2F%2Fh%2Fp&a%3D%252F%26oauth_version%3D1.0%26Z%3Da+b");
}

TEST(Oauth, SplitsAQuery) {
    const std::pair<QByteArray, ParameterList> cases[] = {
        {"http://h/p?flag&other", {}},
        {"a=1&&  b &c=?", {}},
        {"a=1&&  b \r\nc=", {"a=1", "b ", "c="}},
        {"p?a='x&\"y'&b=?", {"a='x&\"y'", "b=?"}},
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
    EXPECT_EQ(OAuthPercentEncode(text), "aZ9%2A@._-$!'()%20%23%25%3C%3E&=+/:?\"~\n%E9" + text.last(2));
    for (int length = 0; length <= text.size(); ++length) {
        EXPECT_EQ(Base64EncodeString(text.last(length)), text.last(length).toBase64());
    }
}

}  // namespace
}  // namespace qm
