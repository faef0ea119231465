"""The signer against oauthlib, on queries whose names sort differently as bytes than in a dictionary."""
from urllib.parse import urlsplit

import pytest
from oauthlib.oauth1 import Client
from oauthlib.oauth1.rfc5849 import signature

from programs import BIN, run

KEYS = ("631704928", "c07d93a1e85b4f26d0e2a7b9f4c1836e", "53.1_20+/=", "5e/0d+17 ~%*", "1700000000", "4242424")


def judged(url):
    """(base string, signature) as oauthlib makes them."""
    consumer_key, consumer_secret, token, token_secret, timestamp, nonce = KEYS
    parameters = signature.collect_parameters(uri_query=urlsplit(url).query, headers={}, exclude_oauth_signature=False)
    parameters += [("oauth_consumer_key", consumer_key), ("oauth_token", token), ("oauth_timestamp", timestamp),
                   ("oauth_nonce", nonce), ("oauth_signature_method", "HMAC-SHA1"), ("oauth_version", "1.0")]
    base = signature.signature_base_string("POST", signature.base_string_uri(url),
                                           signature.normalize_parameters(parameters))
    client = Client(consumer_key, client_secret=consumer_secret, resource_owner_secret=token_secret)
    return base, signature.sign_hmac_sha1_with_client(base, client)


@pytest.mark.parametrize("query", [
    "a=1&A=2&b=0&B=3",                  # case
    "a-b=1&ab=2&a-=3&a=4&-a=5",         # hyphens
    "z'=1&z=2&'z=3&y'=4&x=5'&x=5",      # quotes, which are no quotes
    "a.b=1&ab=2&a.=3&a=4&.a=5&a_b=6",   # dots and underlines
    "n=b&n=a&n=B&n=10&n=9&n=",          # one name, many values
    "Oauth_x=1&oauth-x=2&p%2Dq=3&p%2eq=4&p%27q=5&p.q=6",
])
def test_parameters_sort_by_their_bytes_as_oauthlib_sorts_them(query):
    url = f"http://api.example/album/ann?{query}"
    text, signed = run(BIN / "oauth_sign", "POST", url, *KEYS).decode().splitlines()
    assert (text, signed) == judged(url)
