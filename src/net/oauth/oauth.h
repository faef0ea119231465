// Signs one HTTP request with OAuth 1.0 and HMAC-SHA1.
#pragma once

#include <QByteArray>
#include <QByteArrayList>

namespace qm {

// Lines of the form name=value.
using ParameterList = QByteArrayList;

// The values are plain UTF-8 text; an empty one is left out of the parameter string.
struct OAuthRequest {
    QByteArray Url;  // its query encoded as a form is

    QByteArray ConsumerKey;
    QByteArray ConsumerSigningKey;
    QByteArray Token;
    QByteArray TokenSigningKey;
    QByteArray Method;
    QByteArray Timestamp;
    QByteArray Nonce;
    QByteArray SignatureMethod;  // only named in the parameters; it does not choose the algorithm
};

struct SignatureBase {
    QByteArray NormalizedUrl;  // without its query
    QByteArray Parameters;     // the protocol's and the query's, encoded, sorted and joined: a form body as it is sent
    QByteArray Text;           // what is signed
};

struct SignedRequest {
    QByteArray NormalizedUrl;
    QByteArray Parameters;
    QByteArray Signature;  // Base64
};

class TOauth {
public:
    static SignedRequest SignRequest(const OAuthRequest& request);
    static SignatureBase BuildSignatureBase(const OAuthRequest& request);

    // Appends the items after the first "?", or those of the whole text when it has none, as they stand.
    static void ParseQuery(const QByteArray& text, ParameterList& list);
};

// Of encoded lines: by the bytes of the names, then of the values, as the standard orders them.
void OAuthSortParameters(ParameterList& list);
QByteArray OAuthJoinParameters(const ParameterList& list);

}  // namespace qm
