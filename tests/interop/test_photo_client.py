"""The photo client against a service whose signatures oauthlib checks."""
import io
import json
import random
import socket
import time
from urllib.parse import unquote

import pytest

from loopback import WebServer, make_certificate
from photo_service import PICTURE_URL, PhotoService, answering, read_body, redirect, refusal, reply, stall, trickle
from programs import BIN, run

AWKWARD = "a&b=?#%25+\"' \r\n/z"
ACCOUNTS = {"ann": "secret", "bob": "hidden", AWKWARD: AWKWARD}
LOGIN = ("login", "ann", "secret")
DONE, UPLOADED = [True, "", ""], [True, "", PICTURE_URL]
UNREADABLE = [False, "The service's answer could not be read.", ""]
NO_SESSION = [False, "The service opened no session.", ""]
TIME_RAN_OUT = [False, "The time ran out.", ""]


def failed(reason):
    return [False, reason, ""]


def refused_with(number):
    return failed(f"The server answered with HTTP status {number}.")

PRINTABLE = "".join(map(chr, range(0x20, 0x7F)))
# Each character of ASCII alone and all of them together, and text from beyond it, as names and as passwords.
TABLE = {f"u{char}": char for char in PRINTABLE} | {
    PRINTABLE: PRINTABLE, "Jürgen": "pässwörd", "日本語": "日本語",
    "ann lee": "two words", "%41": "%25", "a+b": "+ &=~", "\"Ann's\"": "'\"'"}
NESTED_ENTITIES = ("<!DOCTYPE r [<!ENTITY e0 ''>" + "".join(f"<!ENTITY e{n + 1} '{f'&e{n};' * 10}'>" for n in range(12))
                   + "]><r><status>OK&e12;</status></r>")


def client(address, *steps, patience=60, deadline=60, env=None):
    words = [word for step in steps for word in step]
    output = run(BIN / "photo_client", address, patience, deadline, *words, env=env or {}, timeout=60)
    return [json.loads(line) for line in output.splitlines()]


@pytest.fixture
def service():
    with PhotoService(ACCOUNTS) as running:
        yield running


@pytest.fixture
def upload(tmp_path):
    (tmp_path / "a.png").write_bytes(b"picture")
    return "upload", tmp_path / "a.png", "Shots", "", ""


def test_whatever_the_user_types_arrives_as_typed(service, tmp_path):
    file = tmp_path / 'a #"\r\nX: y.png'
    file.write_bytes(random.randbytes(300_000))
    answers = client(service.api.host, ("login", AWKWARD, AWKWARD), ("album", "My Shots"),
                     ("upload", file, "Shots", AWKWARD, "text"))
    assert answers == [DONE, DONE, UPLOADED]
    assert service.albums == [(AWKWARD, "My Shots")]
    [upload] = service.uploads
    assert [upload[name] for name in ("type", "title", "description")] == ["image", AWKWARD, "text"]
    assert unquote(upload["uploadfile"].get_filename()) == str(file)
    assert upload["uploadfile"].get_content_type() == "image/x-png"
    assert upload["uploadfile"].get_content() == file.read_bytes()
    assert {request.request_version for request in service.user_host.requests} == {"HTTP/1.0"}


def test_every_account_signs_in_makes_its_album_and_uploads(tmp_path):
    (tmp_path / "a.png").write_bytes(b"picture")
    steps = [step for user, password in TABLE.items() for step in (
        ("login", user, password), ("album", password), ("upload", tmp_path / "a.png", password, password, user))]
    with PhotoService(TABLE) as service:
        answers = client(service.api.host, *steps)
    results = dict(zip(TABLE, zip(*[iter(answers)] * 3)))
    assert [user for user, result in results.items() if result != (DONE, DONE, UPLOADED)] == []
    assert service.albums == list(TABLE.items())
    assert [(upload["album"], upload["title"], upload["description"]) for upload in service.uploads] == [
        (f"{user}/{password}", password, user) for user, password in TABLE.items()]


def test_the_service_refuses_a_request_that_was_changed_after_signing(service):
    def tamper(request):
        request.rfile = io.BytesIO(read_body(request).replace(b"password=secret", b"password=secreT"))
        service.serve(request)

    service.answers["login"] = tamper
    assert client(service.api.host, LOGIN) == [[False, "Bad signature", ""]]


def test_it_signs_in_again_for_another_account_or_after_a_lost_connection(service):
    service.answers["album"] = lambda request: request.rfile.read(int(request.headers["Content-Length"]))
    other = ("login", "bob", "hidden")
    answers = client(service.api.host, LOGIN, LOGIN, ("login", "ann", "guess"), other, ("album", "A"), other)
    assert answers == [DONE, DONE, [False, "Wrong password", ""], DONE,
                       failed("The server closed the connection without an answer."), DONE]
    assert service.steps == ["login", "login", "login", "album", "login"]


@pytest.mark.parametrize("step, answer, expected", [
    ("album", refusal(116, "Exists"), DONE),
    ("album", refusal(107, "No"), [False, "No", ""]),
    ("album", reply("Maybe"), UNREADABLE),
    ("upload", refusal(107, "No", url="u"), [False, "No", ""]),
    ("upload", refusal(5, "Full"), [False, "Full", ""]),
    ("upload", refusal(5, "Scaled", url="u"), [True, "Scaled", "u"]),
    ("upload", b"<html><body>Oops<p></body></html>", UNREADABLE),
    ("upload", b"<a>" * 10_000, UNREADABLE),
    ("upload", reply(url="u" * 100_000), failed("The answer is too long.")),
    ("upload", NESTED_ENTITIES.encode(), UNREADABLE),
    ("upload", NESTED_ENTITIES.encode("utf-16"), UNREADABLE),
    # A success without the picture's address, or under a status that is no success, is none.
    ("upload", reply(), failed("The service did not name the picture's address.")),
    ("upload", answering(reply(url=PICTURE_URL), 999), refused_with(999)),
    ("upload", answering(reply(url=PICTURE_URL), 500), refused_with(500)),
    ("album", answering(b"<html>Busy</html>", 503), refused_with(503)),
    ("upload", answering(reply(url=PICTURE_URL), length=len(reply(url=PICTURE_URL)) + 10),
     failed("The transfer was cut short.")),
    ("upload", answering(reply(url=PICTURE_URL), headers={"X-Large": "x" * 300_000}),
     failed("The answer is too long.")),
], ids=range(17))
def test_replies(service, upload, step, answer, expected):
    service.answers[step] = answer
    assert client(service.api.host, LOGIN, upload if step == "upload" else ("album", "A"))[1] == expected


@pytest.mark.parametrize("change", [{"homeurl": ""}, {"subdomain": "host/path"}, {"subdomain": "ann@host"}])
def test_an_incomplete_or_steering_session_is_refused(service, change):
    service.answers["login"] = service.session(**change)
    assert client(service.api.host, LOGIN, ("album", "A")) == [NO_SESSION, NO_SESSION]


def test_a_reply_cannot_read_a_local_file(service, upload):
    service.answers["login"] = (f"<!DOCTYPE r [<!ENTITY e SYSTEM 'file://{upload[1]}'>]>"
                                "<r><status>Exception</status><message>[&e;]</message></r>").encode()
    assert "picture" not in client(service.api.host, LOGIN)[0][1]


def test_a_stalled_server_is_given_up(service):
    service.answers["login"] = stall
    assert client(service.api.host, LOGIN, patience=1) == [TIME_RAN_OUT]


def test_a_trickling_server_is_given_up_at_the_deadline(service, upload):
    service.answers["upload"] = trickle
    started = time.monotonic()
    assert client(service.api.host, LOGIN, upload, deadline=2) == [DONE, TIME_RAN_OUT]
    assert time.monotonic() - started < 10


def test_a_refused_connection_is_named():
    with socket.socket() as closed:
        closed.bind(("127.0.0.1", 0))
        port = closed.getsockname()[1]
    assert client(f"127.0.0.1:{port}", LOGIN) == [failed("The connection was refused.")]


@pytest.mark.parametrize("status", [301, 302, 307, 308])
def test_a_login_redirected_to_another_host_sends_it_nothing_before_or_after_an_upload(service, upload, status):
    eve = ("login", "eve", "her password")
    with WebServer(lambda request: request.reply(service.session())) as elsewhere:
        def login(request):
            if request.path.startswith("/login/direct/eve"):
                return redirect(status, elsewhere.url + request.path)(request)
            service.serve(request)

        service.answers["login"] = login
        assert client(service.api.host, eve, LOGIN, upload, eve) == [refused_with(status), DONE, UPLOADED, refused_with(status)]
        assert elsewhere.requests == []


@pytest.mark.parametrize("status", [301, 302, 307, 308])
def test_after_an_upload_a_login_redirected_on_its_own_host_is_followed_with_its_password(service, upload, status):
    def login(request):
        if request.path.startswith("/login/direct/bob") and service.steps.count("login") == 2:
            return redirect(status, service.api.url + request.path)(request)
        service.serve(request)

    service.answers["login"] = login
    assert client(service.api.host, LOGIN, upload, ("login", "bob", "hidden")) == [DONE, UPLOADED, DONE]
    assert service.steps == ["login", "upload", "login", "login"]


@pytest.mark.parametrize("code", [301, 302, 303, 307])
def test_no_request_follows_a_redirect_to_another_host_nor_takes_its_answer_for_an_upload(service, upload, code):
    def accept(request):
        request.reply(reply(url=request.command + read_body(request).decode()))

    with WebServer(accept) as elsewhere:
        service.answers = {"album": redirect(code, elsewhere.url), "upload": redirect(code, elsewhere.url)}
        assert client(service.api.host, LOGIN, ("album", "A"), upload) == [DONE, refused_with(code), refused_with(code)]
        assert elsewhere.requests == []


@pytest.mark.parametrize("status", [301, 303, 307])
@pytest.mark.parametrize("hops, answer", [(5, UPLOADED), (6, failed("There were too many redirects.")),
                                          (1000, failed("There were too many redirects."))])
def test_an_upload_follows_five_redirects_and_a_longer_chain_or_a_loop_fails(service, upload, status, hops, answer):
    def accept(request):
        read_body(request)
        request.reply(reply(url=PICTURE_URL))

    def moved(request):
        if len(service.user_host.requests) > hops:
            return accept(request)
        redirect(status, "/album/ann%2FShots/upload?type=image")(request)

    service.answers["upload"] = moved
    assert client(service.api.host, LOGIN, upload)[1] == answer
    assert len(service.user_host.requests) == min(hops + 1, 6)


def test_https_is_verified_and_used_for_every_request(upload, tmp_path):
    certificate, other = make_certificate(tmp_path), make_certificate(tmp_path, "DNS:other.example")
    with PhotoService(ACCOUNTS, certificate) as service:
        assert client(service.api.url, LOGIN) == [failed("The server's certificate is not trusted.")]
        with PhotoService(ACCOUNTS, other) as impostor:
            assert client(impostor.api.url, LOGIN, env={"SSL_CERT_FILE": str(other)}) == [
                failed("The server's certificate names another host.")]
            assert impostor.steps == []
        assert service.steps == []
        answers = client(service.api.url, LOGIN, ("album", "A"), upload, env={"SSL_CERT_FILE": str(certificate)})
        assert answers == [DONE, DONE, UPLOADED]
