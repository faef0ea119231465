"""The photo client against a service that checks its requests with code of its own."""
import json
import random

import pytest

from loopback import WebServer, make_certificate
from photo_service import PICTURE_URL, PhotoService, refusal, reply, stall
from programs import BIN, run

AWKWARD = "a&b=?#%25+\"' \r\n/z"
ACCOUNTS = {"ann": "secret", "bob": "hidden", AWKWARD: AWKWARD}
LOGIN = ("login", "ann", "secret")
DONE, FAILED = [True, "", ""], [False, "", ""]
NESTED_ENTITIES = ("<!DOCTYPE r [<!ENTITY e0 ''>" + "".join(f"<!ENTITY e{n + 1} '{f'&e{n};' * 10}'>" for n in range(12))
                   + "]><r><status>OK&e12;</status></r>")


def client(address, *steps, patience=60, env=None):
    words = [word for step in steps for word in step]
    return [json.loads(line) for line in run(BIN / "photo_client", address, patience, *words, env=env or {}).splitlines()]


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
    assert answers == [DONE, DONE, [True, "", PICTURE_URL]]
    assert service.album == (AWKWARD, "My Shots")
    assert [service.upload[name] for name in ("type", "title", "description")] == ["image", AWKWARD, "text"]
    assert service.file.get_filename() == f"{tmp_path}/a%20%23%22%0D%0AX:%20y.png"
    assert service.file.get_content_type() == "image/x-png"
    assert service.file.get_content() == file.read_bytes()
    assert {request.request_version for request in service.user_host.requests} == {"HTTP/1.0"}


def test_it_signs_in_again_for_another_account_or_after_a_lost_connection(service):
    service.answers["album"] = lambda request: request.rfile.read(int(request.headers["Content-Length"]))
    other = ("login", "bob", "hidden")
    answers = client(service.api.host, LOGIN, LOGIN, ("login", "ann", "guess"), other, ("album", "A"), other)
    assert answers == [DONE, DONE, [False, "Wrong password", ""], DONE, FAILED, DONE]
    assert service.steps == ["login", "login", "login", "album", "login"]


@pytest.mark.parametrize("step, answer, expected", [
    ("album", refusal(116, "Exists"), DONE),
    ("album", refusal(107, "No"), [False, "No", ""]),
    ("album", reply("Maybe"), FAILED),
    ("upload", refusal(107, "No", url="u"), [False, "No", ""]),
    ("upload", refusal(5, "Full"), [False, "Full", ""]),
    ("upload", refusal(5, "Scaled", url="u"), [True, "Scaled", "u"]),
    ("upload", b"<html><body>Oops<p></body></html>", FAILED),
    ("upload", b"<a>" * 10_000, FAILED),
    ("upload", reply(url="u" * 100_000), FAILED),
    ("upload", NESTED_ENTITIES.encode(), FAILED),
    ("upload", NESTED_ENTITIES.encode("utf-16"), FAILED),
], ids=range(11))
def test_replies(service, upload, step, answer, expected):
    service.answers[step] = answer
    assert client(service.api.host, LOGIN, upload if step == "upload" else ("album", "A"))[1] == expected


@pytest.mark.parametrize("change", [{"homeurl": ""}, {"subdomain": "host/path"}, {"subdomain": "ann@host"}])
def test_an_incomplete_or_steering_session_is_refused(service, change):
    service.answers["login"] = service.session(**change)
    assert client(service.api.host, LOGIN, ("album", "A")) == [FAILED, FAILED]


def test_a_reply_cannot_read_a_local_file(service, upload):
    service.answers["login"] = (f"<!DOCTYPE r [<!ENTITY e SYSTEM 'file://{upload[1]}'>]>"
                                "<r><status>Exception</status><message>[&e;]</message></r>").encode()
    assert "picture" not in client(service.api.host, LOGIN)[0][1]


def test_a_stalled_server_is_given_up(service):
    service.answers["login"] = stall
    assert client(service.api.host, LOGIN, patience=1) == [FAILED]


def test_only_the_upload_follows_a_redirect(service, upload):
    def redirect(request):
        request.rfile.read(int(request.headers["Content-Length"]))
        request.reply(status=302, headers={"Location": elsewhere.url})

    def accept(request):
        request.reply(reply(url=b"picture" in request.rfile.read(int(request.headers["Content-Length"]))))

    with WebServer(accept) as elsewhere:
        service.answers = {"album": redirect, "upload": redirect}
        assert client(service.api.host, LOGIN, ("album", "A"), upload) == [DONE, FAILED, [True, "", "True"]]


def test_https_is_verified_and_used_for_every_request(upload, tmp_path):
    certificate = make_certificate(tmp_path)
    with PhotoService(ACCOUNTS, certificate) as service:
        assert client(service.api.url, LOGIN) == [FAILED]
        assert service.steps == []
        answers = client(service.api.url, LOGIN, ("album", "A"), upload, env={"SSL_CERT_FILE": str(certificate)})
        assert answers == [DONE, DONE, [True, "", PICTURE_URL]]
