// Reads the input as a reply of the photo service, and signs a request with what it hands out.

#include <QUrl>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "net/oauth/oauth.h"
#include "net/photohost/service_reply.h"
#include "platform/bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    const ServiceReply reply = ServiceReply::Parse(ToByteArray({data, size}));

    // The host that a reply names must not reach into any other part of an address.
    const QUrl album("http://" + reply.Subdomain + "/album");
    if (album.isValid() && (album.path() != "/album" || !album.userInfo().isEmpty())) std::abort();

    const SignedRequest request = TOauth::SignRequest({.Url = "http://host/album?type=image",
                                                       .Token = reply.Token.toUtf8(),
                                                       .TokenSigningKey = reply.TokenSigningKey.toUtf8()});
    ParameterList pairs;
    TOauth::ParseQuery(request.Parameters, pairs);
    OAuthSortParameters(pairs);
    return 0;
}
