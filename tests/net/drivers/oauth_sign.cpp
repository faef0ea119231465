// Signs one request, and prints the text that is signed and then the signature, each on a line of its own:
//
//     oauth_sign METHOD URL CONSUMER_KEY CONSUMER_SIGNING_KEY TOKEN TOKEN_SIGNING_KEY TIMESTAMP NONCE
#include <cstdio>

#include "net/oauth/oauth.h"

int main(int argc, char** argv) {
    if (argc != 9) return 2;
    const qm::OAuthRequest request{.Url = argv[2],
                                   .ConsumerKey = argv[3],
                                   .ConsumerSigningKey = argv[4],
                                   .Token = argv[5],
                                   .TokenSigningKey = argv[6],
                                   .Method = argv[1],
                                   .Timestamp = argv[7],
                                   .Nonce = argv[8],
                                   .SignatureMethod = "HMAC-SHA1"};
    const qm::SignatureBase base = qm::TOauth::BuildSignatureBase(request);
    std::printf("%s\n%s\n", base.Text.constData(), qm::TOauth::SignRequest(request).Signature.constData());
    return 0;
}
