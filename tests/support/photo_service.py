"""A stand-in for the photo-hosting service: an API host and a user's host, which check every signature."""
import email.parser
import email.policy
from urllib.parse import parse_qsl, unquote, urlsplit

from oauthlib.oauth1 import RequestValidator, ResourceEndpoint, SignatureOnlyEndpoint

from loopback import WebServer

CONSUMER_KEY, CONSUMER_SECRET = "631704928", "c07d93a1e85b4f26d0e2a7b9f4c1836e"
# The token is signed and the secret keys the signature, so both hold what the standard escapes.
TOKEN, TOKEN_SECRET = "53.1_20+/=", "5e/0d+17 ~%*"
PICTURE_URL = "https://pictures.example/shot.png"


def reply(status="OK", code="", message="", **content):
    elements = "".join(f"<{name}>{value}</{name}>" for name, value in content.items())
    return (f"<?xml version='1.0'?><response><status>{status}</status><code>{code}</code><message>{message}</message>"
            f"<content>{elements}</content></response>").encode()


def refusal(code, message, **content):
    return reply("Exception", code, message, **content)


def stall(request):
    request.server.closing.wait()


def trickle(request):
    """Answers an upload at ten bytes a second, which keeps clear of the stall limit, and gives up after fifteen."""
    read_body(request)
    answer = reply(url=PICTURE_URL)
    request.send_response(200)
    request.send_header("Content-Length", len(answer))
    request.end_headers()
    try:
        for byte in answer[:150]:
            if request.server.closing.wait(0.1):
                return
            request.wfile.write(bytes([byte]))
            request.wfile.flush()
    except OSError:
        pass


def answering(body, status=200, length=None, headers=None):
    """An answer with any status and headers, and with a length that need not be the body's."""
    def answer(request):
        read_body(request)
        request.reply(body, status, ({"Content-Length": length} if length else {}) | (headers or {}))

    return answer


def redirect(status, location):
    def answer(request):
        read_body(request)
        request.reply(status=status, headers={"Location": location})

    return answer


def step_of(request):
    path = request.path.partition("?")[0]
    return "login" if path.startswith("/login/") else "upload" if path.endswith("/upload") else "album"


def read_body(request):
    return request.rfile.read(int(request.headers.get("Content-Length", 0)))


class Validator(RequestValidator):
    """What oauthlib asks of a service. Keys and nonces are shorter than it expects by default."""
    enforce_ssl = False
    allowed_signature_methods = ["HMAC-SHA1"]
    dummy_client = "dummy"
    dummy_access_token = "dummy"

    def check_client_key(self, client_key):
        return True

    def check_access_token(self, token):
        return True

    def check_nonce(self, nonce):
        return nonce.isdigit()

    def validate_client_key(self, client_key, request):
        return client_key == CONSUMER_KEY

    def get_client_secret(self, client_key, request):
        return CONSUMER_SECRET

    def validate_access_token(self, client_key, token, request):
        return token == TOKEN

    def get_access_token_secret(self, client_key, token, request):
        return TOKEN_SECRET

    def validate_timestamp_and_nonce(self, client_key, timestamp, nonce, request, request_token=None,
                                     access_token=None):
        return 123400 <= int(nonce) < 9999999

    def validate_realms(self, client_key, token, request, uri=None, realms=None):
        return True


SIGNED_IN, SIGNED = SignatureOnlyEndpoint(Validator()), ResourceEndpoint(Validator())


class PhotoService:
    """A context manager. `answers` replaces the answer to a step by bytes, or by a function of the Request."""

    def __init__(self, accounts, certificate=None):
        self.accounts = accounts
        self.answers = {}
        self.steps = []
        self.albums, self.uploads = [], []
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
        step = step_of(request)
        self.steps.append(step)
        answer = self.answers.get(step)
        if callable(answer):
            return answer(request)
        self.serve(request, answer)

    def serve(self, request, answer=None):
        """Answers as the service does, or with `answer` once the request has passed the checks."""
        step = step_of(request)
        fields = self._read_fields(request, step)
        right_host = request.server is (self.api if step == "login" else self.user_host)
        if not (right_host and fields is not None):
            return request.reply(refusal(7, "Bad signature"), 401)
        path = [unquote(word) for word in request.path.partition("?")[0].split("/")]
        answer = answer or getattr(self, f"_{step}")(path, fields)
        request.reply(answer, 400 if b">Exception<" in answer else 200)

    def _read_fields(self, request, step):
        """The decoded fields when oauthlib finds the request signed, else None.

        Every signature covers the address on the API host, wherever the request was sent."""
        body, content_type = read_body(request), request.headers["Content-Type"]
        uri = self.api.url + request.path
        endpoint = SIGNED_IN if step == "login" else SIGNED
        validate = endpoint.validate_request if step == "login" else endpoint.validate_protected_resource_request
        if content_type == "application/x-www-form-urlencoded":
            body = body.decode("ascii", "replace")
            valid, _ = validate(uri, "POST", body, {"Content-Type": content_type})
            return dict(parse_qsl(body, keep_blank_values=True)) if valid else None

        # A multipart body is no place of the standard's for the protocol's parameters: they are handed on as the
        # header would carry them, as they arrived. The other fields repeat the query, which the signature covers.
        parser = email.parser.BytesParser(policy=email.policy.HTTP)
        form = parser.parsebytes(f"Content-Type: {content_type}\r\n\r\n".encode() + body)
        parts = {part.get_param("name", header="Content-Disposition"): part for part in form.iter_parts()}
        file = parts.pop("uploadfile")
        sent = {name: part.get_content() for name, part in parts.items()}
        protocol = ", ".join(f'{name}="{value}"' for name, value in sent.items() if name.startswith("oauth_"))
        valid, _ = validate(uri, "POST", None, {"Authorization": "OAuth " + protocol})
        signed = dict(parse_qsl(urlsplit(request.path).query, keep_blank_values=True))
        others = {name: unquote(value) for name, value in sent.items() if not name.startswith("oauth_")}
        return signed | {"uploadfile": file} if valid and others == signed else None

    def _login(self, path, fields):
        is_known = self.accounts.get(path[3]) == fields["password"]
        return self.session() if is_known else refusal(8, "Wrong password")

    def _album(self, path, fields):
        self.albums.append((path[2], fields["name"]))
        return reply()

    def _upload(self, path, fields):
        self.uploads.append({"album": path[2]} | fields)
        return reply(url=PICTURE_URL)
