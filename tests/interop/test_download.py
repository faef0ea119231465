"""Downloads from web, FTP and proxy servers on the loopback interface."""
import base64
import io
import os
import random
import subprocess
import threading
import time

import pytest
from PIL import Image
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.ioloop import IOLoop
from pyftpdlib.servers import FTPServer

from loopback import WebServer, make_certificate
from programs import BIN, measured, run

PICTURE = Image.frombytes("RGB", (300, 300), random.Random(1).randbytes(270_000))
with io.BytesIO() as file:
    PICTURE.save(file, "PNG")
    PNG = file.getvalue()
with io.BytesIO() as file:
    PICTURE.save(file, "JPEG", quality=95)
    JPEG = file.getvalue()  # a JPEG cut short still decodes


def download(*arguments, **env):
    """(content type, progress, bytes)"""
    content_type, progress, data = run(BIN / "download_url", *arguments, env=env).split(b"\n", 2)
    return content_type.decode(), [int(percent) for percent in progress.split()], data


def assert_fails(url, **env):
    run(BIN / "download_url", url, status=1, env=env)


def failure(*command, **env):
    """(the line that a failing program writes on standard error, the seconds it took)"""
    started = time.monotonic()
    result = subprocess.run([str(word) for word in command], capture_output=True, timeout=30,
                            env=os.environ | {"QT_QPA_PLATFORM": "offscreen"} | env)
    assert result.returncode == 1, result.stdout
    return result.stderr.decode().strip(), time.monotonic() - started


def quietly(write):
    """A reply for as long as the client reads it."""
    def respond(request):
        try:
            write(request)
        except OSError:
            pass

    return respond


@quietly
def trickling(request):
    """Ten bytes a second, which keeps clear of the stall limit, and gives up after fifteen seconds."""
    request.send_response(200)
    request.send_header("Content-Length", len(PNG))
    request.end_headers()
    for byte in PNG[:150]:
        if request.server.closing.wait(0.1):
            return
        request.wfile.write(bytes([byte]))
        request.wfile.flush()


@quietly
def endless(request):
    request.send_response(200)
    request.end_headers()
    while not request.server.closing.is_set():
        request.wfile.write(bytes(65536))


@quietly
def endless_trailers(request):
    """A chunked body of five bytes, and then trailer lines, which libcurl would keep for as long as they came."""
    request.wfile.write(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n")
    for number in range(1_000_000):
        if request.server.closing.is_set():
            return
        request.wfile.write(b"X-Trailer-%d: %s\r\n" % (number, b"x" * 1000))


@quietly
def claiming(request):
    """Announces two gigabytes, and sends nothing."""
    request.send_response(200)
    request.send_header("Content-Length", 2 << 30)
    request.end_headers()
    request.server.closing.wait(20)


def assert_loads(url, folder):
    run(BIN / "lumivex-convert", url, folder / "loaded.bmp")
    assert Image.open(folder / "loaded.bmp").tobytes() == PICTURE.tobytes()


def serving(**options):
    return lambda request: request.reply(PNG, **options)


def redirecting(url):
    return lambda request: request.reply(b"moved", 302, {"Location": url})


def basic(login):
    return "Basic " + base64.b64encode(login.encode()).decode()


def test_a_picture_loads_by_its_content_whatever_name_type_and_status(tmp_path):
    with WebServer(serving(status=404, headers={"Content-Type": "text/html"})) as server:
        assert_loads(f"HTTP://{server.host}/a b%41.jpg?x=1&y", tmp_path)
        assert server.requests[0].requestline == "GET /a%20b%41.jpg?x=1&y HTTP/1.1"
        assert server.requests[0].headers["User-Agent"] == "Mozilla/4.*"
    with WebServer(lambda request: request.reply(b"<html>Not found</html>", 404)) as server:
        run(BIN / "lumivex-convert", server.url + "/a.png", tmp_path / "none.bmp", status=1)


def test_progress_needs_an_announced_length_and_can_stop_the_download():
    with WebServer(serving(headers={"Content-Type": "image/png"})) as server:
        content_type, progress, data = download(server.url + "/")
        assert (content_type, data) == ("png", PNG)
        assert len(progress) >= 5 and progress == sorted(progress) and progress[-1] in (99, 100)
        run(BIN / "download_url", server.url + "/", status=1, env={"STOP": "1"})
    with WebServer(serving(headers={"Content-Length": None})) as server:
        assert download(server.url + "/") == ("", [], PNG)


def test_a_stopped_download_leaves_the_picture_as_it_was(tmp_path):
    def in_two_parts(request):
        request.send_response(200)
        request.send_header("Content-Length", len(JPEG))
        request.end_headers()
        request.wfile.write(JPEG[:70_000])
        request.wfile.flush()
        request.server.closing.wait(2)
        request.wfile.write(JPEG[70_000:])

    old = tmp_path / "old.png"
    Image.new("RGB", (20, 10), (200, 40, 10)).save(old)
    with WebServer(in_two_parts) as server:
        into = [BIN / "download_url", "--into", old, server.url + "/a.jpg", tmp_path / "kept.png"]
        assert run(*into, env={"STOP": "1"}) == b"aborted\n"
        assert Image.open(tmp_path / "kept.png").tobytes() == Image.open(old).tobytes()
        assert run(*into[:-1], tmp_path / "loaded.png") == b""
        assert Image.open(tmp_path / "loaded.png").size == PICTURE.size


@pytest.mark.parametrize("respond, reason", [
    (serving(headers={"Content-Length": len(PNG) + 1}), "The transfer was cut short."),
    (lambda request: None, "The server closed the connection without an answer."),
    (redirecting("file:///etc/passwd"), "A redirect led where no request may go."),
    (redirecting("/again"), "There were too many redirects."),
    (serving(headers={"X-Large": "x" * 300_000}), "The answer is too long."),
    (serving(headers={f"X-{number}": "x" for number in range(40_000)}), "The answer is too long."),
    (endless_trailers, "The answer is too long."),
    (lambda request: request.wfile.write(b"HELLO 1\r\n\r\n"), "The server's answer could not be understood."),
], ids=["cut off", "no reply", "to a file", "endless", "huge header", "many headers", "endless trailers", "not HTTP"])
def test_a_broken_transfer_fails_and_says_why(respond, reason):
    with WebServer(respond) as server:
        assert failure(BIN / "download_url", server.url + "/a.png")[0] == reason


def test_a_download_is_refused_beyond_its_size_limit_before_the_memory_runs_out(tmp_path):
    with WebServer(claiming) as server:
        line, seconds = failure(BIN / "lumivex-convert", "--set", "DownloadMaxSize=100000", server.url + "/",
                                tmp_path / "none.png")
        assert (line, seconds < 10) == ("The download is longer than its limit of 100000 bytes.", True)
        assert failure(BIN / "download_url", server.url + "/")[0].endswith(f"limit of {512 << 20} bytes.")
    with WebServer(endless) as server:
        assert failure(BIN / "download_url", server.url + "/", MAX_SIZE="1000000")[0] == (
            "The download is longer than its limit of 1000000 bytes.")
    with WebServer(serving()) as server:
        assert download(server.url + "/", MAX_SIZE=str(len(PNG)))[2] == PNG


def test_a_trickling_server_is_given_up_at_the_deadline(tmp_path):
    with WebServer(trickling) as server:
        line, seconds = failure(BIN / "lumivex-convert", "--set", "DownloadDeadline=2", server.url + "/",
                                tmp_path / "none.png")
        assert (line, 2 <= seconds < 10) == ("The time ran out.", True)
        assert failure(BIN / "download_url", server.url + "/", DEADLINE="1")[0] == "The time ran out."


def test_ftp(tmp_path):
    (tmp_path / "sub").mkdir()
    (tmp_path / "sub" / "a #%41.JPG").write_bytes(PNG)

    class Handler(FTPHandler):
        authorizer = DummyAuthorizer()
        auth_failed_timeout = 0.01

    Handler.authorizer.add_user("ann", "secret", str(tmp_path))
    server = FTPServer(("127.0.0.1", 0), Handler, ioloop=IOLoop())
    host = f"127.0.0.1:{server.address[1]}"
    done = threading.Event()

    def serve():
        while not done.is_set():
            server.ioloop.loop(0.02, blocking=False)
        server.close_all()

    threading.Thread(target=serve, daemon=True).start()
    try:
        assert download(f"ftp://ann:secret@{host}/sub/a #%41.JPG") == ("jpg", [], PNG)
        assert_loads(f"ftp://ann:secret@{host}/sub/a #%41.JPG", tmp_path)
        assert_fails(f"ftp://ann:guess@{host}/sub/a #%41.JPG")
        assert_fails(f"ftp://ann:secret\r\nNOOP@{host}/sub/a #%41.JPG")
        assert_fails(f"ftp://ann:secret@{host}/missing")
    finally:
        done.set()


def test_https_needs_a_trusted_certificate_for_that_host(tmp_path):
    right, wrong = make_certificate(tmp_path), make_certificate(tmp_path, "DNS:other.example")
    with WebServer(serving(), right) as server, WebServer(serving(), wrong) as impostor:
        assert failure(BIN / "download_url", server.url + "/")[0] == "The server's certificate is not trusted."
        assert failure(BIN / "download_url", impostor.url + "/", SSL_CERT_FILE=str(wrong))[0] == (
            "The server's certificate names another host.")
        assert download(server.url + "/", SSL_CERT_FILE=str(right))[2] == PNG


def test_no_redirect_leads_away_from_https(tmp_path):
    certificate = make_certificate(tmp_path)
    with (WebServer(serving()) as plain, WebServer(redirecting(plain.url), certificate) as secure,
          WebServer(redirecting(secure.url)) as first, WebServer(redirecting(plain.url)) as harmless):
        assert_fails(secure.url + "/", SSL_CERT_FILE=str(certificate))
        assert_fails(first.url + "/", SSL_CERT_FILE=str(certificate))
        assert (len(secure.requests), plain.requests) == (2, [])
        assert download(harmless.url + "/")[2] == PNG


def test_each_password_goes_only_where_it_belongs():
    def proxy_and_host(request):
        if request.headers["Proxy-Authorization"] != basic("gate:key"):
            request.reply(status=407, headers={"Proxy-Authenticate": 'Basic realm="proxy"'})
        elif request.headers["Authorization"] != basic("ann:secret"):
            request.reply(b"Who?", 401, {"WWW-Authenticate": 'Basic realm="host"'})
        else:
            request.reply(PNG)

    with WebServer(proxy_and_host) as proxy:
        assert download("http://ann:secret@pictures.example/a", proxy.host, "gate", "key")[2] == PNG
        assert download("http://pictures.example/a", proxy.host, "gate", "key")[2] == b"Who?"
        assert basic("gate:key") not in [request.headers["Authorization"] for request in proxy.requests]
        with WebServer(serving()) as host:
            download(host.url + "/", "", "gate", "key", http_proxy=proxy.url)
            assert [name for name in host.requests[0].headers if "Authorization" in name] == []


def test_an_endless_body_takes_about_the_size_limit_of_memory():
    """The buffer never moves: while it doubled, its old bytes and their copy were held together, 108 MB more for a
    limit of 70 MB, which the buffer reached as it grew from 64 MiB to 128."""
    def peak(limit):
        status, _, peak = measured(BIN / "lumivex-convert", "--set", f"DownloadMaxSize={limit}", server.url + "/", "-")
        assert status == 1
        return peak

    limit = 70_000_000
    with WebServer(endless) as server:
        assert peak(limit) - peak(1 << 20) < limit * 1.3
