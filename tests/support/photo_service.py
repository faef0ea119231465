"""A stand-in for the photo-hosting service: an API host and a user's host, which check every signature."""
import email.parser
import email.policy
import time
from urllib.parse import quote_plus, unquote

from oauthlib.oauth1 import Client
from oauthlib.oauth1.rfc5849.signature import sign_hmac_sha1_with_client

from loopback import WebServer

CONSUMER_KEY, CONSUMER_SECRET = "631704928", "c07d93a1e85b4f26d0e2a7b9f4c1836e"
TOKEN, TOKEN_SECRET = "53.1_20", "5e0d17"
PICTURE_URL = "https://pictures.example/shot.png"


def reply(status="OK", code="", message="", **content):
    elements = "".join(f"<{name}>{value}</{name}>" for name, value in content.items())
    return (f"<?xml version='1.0'?><response><status>{status}</status><code>{code}</code><message>{message}</message>"
            f"<content>{elements}</content></response>").encode()


def refusal(code, message, **content):
    return reply("Exception", code, message, **content)


def stall(request):
    request.server.closing.wait()


def form_encode(text):
    return quote_plus(text, safe="*@$!'()").replace("~", "%7E")


class PhotoService:
    """A context manager. `answers` replaces the answer to a step by bytes, or by a function of the Request."""

    def __init__(self, accounts, certificate=None):
        self.accounts = accounts
        self.answers = {}
        self.steps = []
        self.api = WebServer(self._respond, certificate)
        self.user_host = WebServer(self._respond, certificate)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        with self.api, self.user_host:
            pass

    def session(self, **changes):
        content = {"oauth_token": TOKEN, "oauth_token_secret": TOKEN_SECRET, "homeurl": "http://home.example/",
                   "subdomain": self.user_host.host}
        return reply(**content | changes)

    def _respond(self, request):
        step = "login" if request.path.startswith("/login/") else "upload" if "/upload?" in request.path else "album"
        self.steps.append(step)
        answer = self.answers.get(step)
        if callable(answer):
            return answer(request)
        fields = self._read_fields(request)
        right_host = request.server is (self.api if step == "login" else self.user_host)
        if not (right_host and self._is_signed(request, fields, step)):
            return request.reply(refusal(7, "Bad signature"), 401)
        answer = answer or getattr(self, f"_{step}")(request.path.partition("?")[0].split("/"), fields)
        request.reply(answer, 400 if b">Exception<" in answer else 200)

    def _read_fields(self, request):
        body = request.rfile.read(int(request.headers["Content-Length"]))
        content_type = request.headers["Content-Type"]
        if content_type == "application/x-www-form-urlencoded":
            return dict(pair.split("=", 1) for pair in body.decode().split("&"))
        parser = email.parser.BytesParser(policy=email.policy.HTTP)
        form = parser.parsebytes(f"Content-Type: {content_type}\r\n\r\n".encode() + body)
        parts = {part.get_param("name", header="Content-Disposition"): part for part in form.iter_parts()}
        self.file = parts.pop("uploadfile")
        return {name: part.get_content() for name, part in parts.items()}

    def _is_signed(self, request, fields, step):
        signature = unquote(fields.pop("oauth_signature"))
        parameters = "&".join(f"{name}={value}" for name, value in sorted(fields.items()))
        base = f"POST&{form_encode(self.api.url + request.path.partition('?')[0])}&{form_encode(parameters)}"
        token, secret = (None, "") if step == "login" else (TOKEN, TOKEN_SECRET)
        return (signature == sign_hmac_sha1_with_client(base, Client(CONSUMER_KEY, CONSUMER_SECRET, token, secret))
                and (fields["oauth_consumer_key"], fields.get("oauth_token")) == (CONSUMER_KEY, token)
                and abs(int(fields["oauth_timestamp"]) - time.time()) < 300
                and 123400 <= int(fields["oauth_nonce"]) < 9999999)

    def _login(self, path, fields):
        is_known = self.accounts.get(unquote(path[3])) == unquote(fields["password"])
        return self.session() if is_known else refusal(8, "Wrong password")

    def _album(self, path, fields):
        self.album = unquote(path[2]), unquote(fields["name"])
        return reply()

    def _upload(self, path, fields):
        self.upload = {"album": unquote(path[2])} | {name: unquote(value) for name, value in fields.items()}
        return reply(url=PICTURE_URL)
