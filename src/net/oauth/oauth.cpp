#include "net/oauth/oauth.h"

#include <algorithm>

#include "net/hash/hash_alg_unified.h"
#include "net/hash/hmac.h"
#include "net/oauth/text_encoders.h"

namespace qm {
namespace {

// Orders as a dictionary does: hyphens and apostrophes do not count, and marks come before digits and letters.
std::vector<int> CollationKey(const QByteArray& line) {
    std::vector<int> key;
    for (const std::uint8_t byte : line.toLower()) {
        if (byte == '-' || byte == '\'') continue;
        const bool isMark = byte < 0x80 && !QChar::isLetterOrNumber(byte);
        const bool isMathematical = byte == '+' || byte == '<' || byte == '=' || byte == '>';
        key.push_back(byte + (isMathematical ? 0x100 : isMark ? 0 : 0x200));
    }
    return key;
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

    QByteArray item;
    char openQuote = 0;
    for (const char byte : query) {
        if (byte == '\r' || byte == '\n' || (byte == '&' && !openQuote)) {
            if (!item.isEmpty()) list += std::exchange(item, {});
            openQuote = 0;
            continue;
        }
        if (byte == openQuote) {
            openQuote = 0;
        } else if (!openQuote && (byte == '"' || byte == '\'')) {
            openQuote = byte;
        }
        if (byte != ' ' || !item.isEmpty()) item += byte;
    }
    if (!item.isEmpty()) list += item;
}

void OAuthSortParameters(ParameterList& list) {
    std::ranges::sort(list, {}, CollationKey);
}

QByteArray OAuthJoinParameters(const ParameterList& list) {
    return list.join('&');
}

}  // namespace qm
