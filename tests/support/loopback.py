"""Web servers on the loopback interface, each on a thread of the test."""
import http.server
import ssl
import threading

from programs import run


def make_certificate(folder, name="IP:127.0.0.1"):
    """One file with a self-signed certificate and its key."""
    path = folder / f"{name}.pem"
    run("openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-subj", "/CN=test",
        "-addext", f"subjectAltName={name}", "-keyout", path, "-out", path)
    return path


class Request(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.server.requests.append(self)
        self.server.respond(self)

    do_POST = do_GET

    def reply(self, body=b"", status=200, headers=None):
        """A header given as None is left out."""
        self.send_response(status)
        for name, value in ({"Content-Length": len(body)} | (headers or {})).items():
            if value is not None:
                self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *_):
        pass


class WebServer(http.server.ThreadingHTTPServer):
    """A context manager. `respond` takes a Request."""

    def __init__(self, respond, certificate=None):
        super().__init__(("127.0.0.1", 0), Request)
        self.respond = respond
        self.requests = []
        self.closing = threading.Event()
        self.host = f"127.0.0.1:{self.server_port}"
        self.url = ("https://" if certificate else "http://") + self.host
        if certificate:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(certificate)
            self.socket = context.wrap_socket(self.socket, server_side=True)
        threading.Thread(target=self.serve_forever, args=(0.02,), daemon=True).start()

    def __exit__(self, *_):
        self.closing.set()
        self.shutdown()
        self.server_close()
