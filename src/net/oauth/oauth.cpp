#include "net/oauth/oauth.h"

#include <algorithm>
#include <utility>

#include "net/hash/hash_alg_unified.h"
#include "net/hash/hmac.h"
#include "net/oauth/text_encoders.h"

namespace qm {
namespace {

// A line is "name=value", with both encoded; an encoded name holds no "=".
std::pair<QByteArray, QByteArray> NameAndValue(const QByteArray& line) {
    const qsizetype equals = line.indexOf('=');
    if (equals < 0) return {line, {}};
    return {line.first(equals), line.sliced(equals + 1)};
}

// RFC 5849 3.4.1.2: the scheme and the host in lower case, without the port that the scheme implies.
QByteArray BaseStringUri(const QByteArray& url) {
    const qsizetype hostAt = url.indexOf("://") + 3;
    if (hostAt < 3) return url;
    qsizetype pathAt = url.indexOf('/', hostAt);
    if (pathAt < 0) pathAt = url.size();
    const QByteArray scheme = url.first(hostAt).toLower();
    QByteArray host = url.sliced(hostAt, pathAt - hostAt).toLower();
    const QByteArray impliedPort = scheme == "http://" ? ":80" : scheme == "https://" ? ":443" : "";
    if (!impliedPort.isEmpty() && host.endsWith(impliedPort)) host.chop(impliedPort.size());
    const QByteArray path = url.sliced(pathAt);
    return scheme + host + (path.isEmpty() ? QByteArray("/") : path);
}

// A query may write a name or a value in any form of the encoding; the parameter string has the standard's one.
QByteArray NormalizedPair(const QByteArray& item) {
    const qsizetype equals = item.indexOf('=');
    const QByteArray name = equals < 0 ? item : item.first(equals);
    const QByteArray value = equals < 0 ? QByteArray() : item.sliced(equals + 1);
    return OAuthPercentEncode(FormDecode(name)) + '=' + OAuthPercentEncode(FormDecode(value));
}

}  // namespace

SignedRequest TOauth::SignRequest(const OAuthRequest& request) {
    const SignatureBase base = BuildSignatureBase(request);
    const QByteArray key =
        OAuthPercentEncode(request.ConsumerSigningKey) + '&' + OAuthPercentEncode(request.TokenSigningKey);
    THashAlgUnified hash;
    hash.SetActiveHash(hashSHA1);
    TMACValue code;
    ComputeHMACOfString(key, base.Text, hash, code);
    return {base.NormalizedUrl, base.Parameters, Base64EncodeString(code.GetValueAsBinary())};
}

SignatureBase TOauth::BuildSignatureBase(const OAuthRequest& request) {
    ParameterList list;
    const auto set = [&](const char* name, const QByteArray& value) {
        if (!value.isEmpty()) list += name + ('=' + OAuthPercentEncode(value));
    };
    set("oauth_version", "1.0");
    set("oauth_nonce", request.Nonce);
    set("oauth_timestamp", request.Timestamp);
    set("oauth_signature_method", request.SignatureMethod);
    set("oauth_consumer_key", request.ConsumerKey);
    set("oauth_token", request.Token);

    SignatureBase base;
    base.NormalizedUrl = request.Url;
    if (request.Url.contains('?')) {
        ParameterList query;
        ParseQuery(request.Url, query);
        for (const QByteArray& item : query) list += NormalizedPair(item);
        base.NormalizedUrl.truncate(request.Url.lastIndexOf('?'));
    }
    OAuthSortParameters(list);
    base.Parameters = OAuthJoinParameters(list);
    base.Text = request.Method.toUpper() + '&' + OAuthPercentEncode(BaseStringUri(base.NormalizedUrl)) + '&' +
                OAuthPercentEncode(base.Parameters);
    return base;
}

void TOauth::ParseQuery(const QByteArray& text, ParameterList& list) {
    const QByteArray query = text.mid(text.indexOf('?') + 1);
    if (!query.contains('=')) return;

    // A quote is a byte like any other: RFC 3986 gives it no meaning in a query.
    QByteArray item;
    for (const char byte : query) {
        if (byte == '\r' || byte == '\n' || byte == '&') {
            if (!item.isEmpty()) list += std::exchange(item, {});
            continue;
        }
        if (byte != ' ' || !item.isEmpty()) item += byte;
    }
    if (!item.isEmpty()) list += item;
}

// RFC 5849 3.4.1.3.2: by name in the order of the bytes, and by value where names are alike.
void OAuthSortParameters(ParameterList& list) {
    std::ranges::sort(list, {}, NameAndValue);
}

QByteArray OAuthJoinParameters(const ParameterList& list) {
    return list.join('&');
}

}  // namespace qm
