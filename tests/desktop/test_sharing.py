"""Upload and mail from the running program."""
import ctypes
import io
import socket
import stat
import subprocess
from pathlib import Path
from urllib.parse import parse_qs, unquote, urlsplit

import pytest
from PIL import Image

from loopback import WebServer
from photo_service import PICTURE_URL, PhotoService, answering, redirect, refusal, reply, stall, trickle
from quillomark import CANVAS_COLOR, Quillomark
from virtual_desktop import wait_for

PASSWORD = "fish&chips*ä"  # what the standard escapes, and a letter from beyond ASCII
CANVAS = (64, 48)
PROGRESS = "Uploading..."


def enciphered(password):
    judge = ctypes.CDLL("libtomcrypt.so.1")
    schedule, block = ctypes.create_string_buffer(8192), ctypes.create_string_buffer(password.encode(), 16)
    judge.rc6_setup(b"KVTRH402" * 8, 64, 20, schedule)
    judge.rc6_ecb_encrypt(block, block, schedule)
    return block.raw.hex()


class Sharing(Quillomark):
    """Its browser and mail client only note the address that they are given."""

    def __init__(self, desktop, env=None, **upload):
        account = {"PBUser": "ann", "PBPassword": enciphered(PASSWORD)}
        super().__init__(desktop, {"Upload": account | upload}, CANVAS)
        self.opened = desktop.home / "opened"
        self.opened.touch()
        handler = desktop.home / "handler"
        handler.write_text(f'#!/bin/sh\necho "$1" >> {self.opened}\n')
        handler.chmod(0o700)
        self.start(env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "BROWSER": str(handler), "MAILER": str(handler)} | (env or {}))

    def addresses(self, count):
        wait_for(lambda: self.opened.read_text().count("\n") >= count, "the handler")
        return self.opened.read_text().splitlines()

    def files(self):
        return [path for path in Path(self.desktop.env["TMPDIR"]).rglob("*") if path.is_file()]

    def focus_editor(self):
        self.desktop.xdotool("windowactivate", self.desktop.wait_for_window("^Quillomark - "))
        self.wait_until_active()

    def choose_from_end_of_file_menu(self, place):
        self.focus_editor()
        self.desktop.xdotool("key", "alt+f", "Home", *["Up"] * place, "Return")

    def upload(self):
        self.choose_from_end_of_file_menu(2)

    def exit(self):
        self.choose_from_end_of_file_menu(1)
        assert self.process.wait(timeout=20) == 0
        assert list(Path(self.desktop.env["TMPDIR"]).glob("Quillomark*")) == []

    def mail(self):
        self.wait_until_active()
        self.desktop.xdotool("key", "ctrl+e")
        self.answer("^Send picture by email$")

    def dismiss(self, text, title="^Quillomark$"):
        self.wait_for_text(text)
        self.answer(title)


@pytest.fixture
def service():
    with PhotoService({"ann": PASSWORD}) as running:
        yield running


def test_the_address_reaches_the_clipboard_and_the_balloon_opens_only_web_addresses(desktop, service):
    desktop.start("trayer", "--edge", "bottom", "--width", 10, "--align", "right", stderr=subprocess.DEVNULL)
    tray_x, tray_y, _, _ = desktop.geometry(desktop.wait_for_window("^panel$"))
    balloon = (tray_x - 60, tray_y - 50)
    app = Sharing(desktop, PBApiAddress=service.api.host, PBDefaultFileName="../escaped")

    def balloon_is_shown():
        return desktop.screenshot().getpixel(balloon)[:3] != (0, 0, 0)

    for address in ("other-program://run", PICTURE_URL):
        service.answers["upload"] = None if address == PICTURE_URL else reply(url=address)
        app.upload()
        wait_for(lambda: app.clipboard("UTF8_STRING") == address.encode(), "the address")
        wait_for(balloon_is_shown, "the balloon")
        desktop.xdotool("mousemove", *balloon, "click", 1)
        wait_for(lambda: not balloon_is_shown(), "the balloon to go")

    assert app.addresses(1) == [PICTURE_URL]
    assert service.steps == ["login", "album", "upload", "album", "upload"]
    upload = service.uploads[-1]
    assert upload["album"] == "ann/Brelvana-Quillomark"
    assert Path(unquote(upload["uploadfile"].get_filename())).name == "Screenshot.png"
    picture = Image.open(io.BytesIO(upload["uploadfile"].get_content()))
    assert (picture.format, picture.size, picture.getpixel((5, 5))) == ("PNG", CANVAS, CANVAS_COLOR)
    assert app.files() == [] and not desktop.find_windows(PROGRESS)


def keep_on_clipboard(app, text):
    path = app.desktop.home / "kept.txt"
    path.write_text(text)
    app.desktop.start("xclip", "-selection", "clipboard", "-quiet", "-in", path, stderr=subprocess.DEVNULL)
    wait_for(lambda: app.clipboard("UTF8_STRING") == text.encode(), "the clipboard")


def closed_port():
    with socket.socket() as closed:
        closed.bind(("127.0.0.1", 0))
        return closed.getsockname()[1]


def test_each_failure_is_explained_leaves_no_file_and_the_clipboard_as_it_was(desktop, service):
    app = Sharing(desktop, PBApiAddress=service.api.host)
    keep_on_clipboard(app, "kept")
    with WebServer(lambda request: request.reply(reply(url=PICTURE_URL))) as elsewhere:
        for password, answers, message in [
            ("another", {}, "Please check your settings!\nWrong password"),
            (PASSWORD, {"album": b"<html>Maintenance<br></html>"},
             "Please check your settings!\nThe service's answer could not be read."),
            (PASSWORD, {"upload": refusal(5, "Album is full")}, "Upload aborted!\nAlbum is full"),
            (PASSWORD, {"upload": reply()}, "Upload aborted!\nThe service did not name the picture's address."),
            (PASSWORD, {"upload": answering(reply(url=PICTURE_URL), 999)},
             "Upload aborted!\nThe server answered with HTTP status 999."),
            (PASSWORD, {"upload": redirect(302, elsewhere.url)},
             "Upload aborted!\nThe server answered with HTTP status 302."),
        ]:
            service.accounts["ann"], service.answers = password, answers
            app.upload()
            app.dismiss(message)
            assert app.files() == [] and not desktop.find_windows(PROGRESS)
        assert elsewhere.requests == []
    assert app.clipboard("UTF8_STRING") == b"kept"


def test_a_refused_connection_and_a_trickling_server_are_named(desktop, service):
    app = Sharing(desktop, PBApiAddress=f"127.0.0.1:{closed_port()}")
    app.upload()
    app.dismiss("Please check your settings!\nThe connection was refused.")
    app.exit()

    service.answers["upload"] = trickle
    app = Sharing(desktop, PBApiAddress=service.api.host, PBDeadline=2)
    app.upload()
    app.dismiss("Upload aborted!\nThe time ran out.")
    assert app.files() == [] and not desktop.find_windows(PROGRESS)


def test_a_silent_server_can_be_cancelled_or_left_by_exit(desktop, service):
    service.answers["upload"] = stall
    app = Sharing(desktop, PBApiAddress=service.api.host)
    app.upload()
    app.wait_for_text("Uploaded ")
    app.answer(PROGRESS)
    wait_for(lambda: app.files() == [], "the file to go")

    app.upload()
    wait_for(lambda: service.steps.count("upload") == 2, "the next upload")
    app.wait_until_active(PROGRESS)
    app.upload()
    app.dismiss("An upload is already in progress!")
    app.exit()


def test_a_silent_server_is_given_up(desktop, service):
    service.answers["upload"] = stall
    app = Sharing(desktop, PBApiAddress=service.api.host)
    app.upload()
    wait_for(lambda: desktop.find_windows("^Quillomark$"), "the time-out", timeout=90)
    app.dismiss("Upload aborted!")
    assert app.files() == []


def test_missing_settings_are_named(desktop):
    app = Sharing(desktop)
    app.upload()
    app.dismiss("Please set the address of the photo service's API host")
    app.exit()

    app = Sharing(desktop, PBPassword="", PBSignUpAddress="https://pictures.example/join")
    app.upload()
    app.dismiss("Please set your upload account", "Warning")
    app.wait_until_active("^Settings$")
    x, y, width, height = app.wait_for_text("Sign up")
    desktop.xdotool("mousemove", x + width // 2, y + height // 2, "click", 1)
    assert app.addresses(1) == ["https://pictures.example/join"]


def test_a_mail_client_finds_its_attachment_until_the_program_ends(desktop):
    app = Sharing(desktop)
    app.mail()
    first = parse_qs(urlsplit(app.addresses(1)[0]).query)
    assert first["subject"] == ["Screenshot"]
    assert first["body"][0].startswith("This screenshot was created using - Quillomark\r\nYou can download it free at: http")

    # Once the editor takes keys again, the command is over.
    wait_for(lambda: desktop.xdotool("key", "ctrl+e") or desktop.find_windows("^Send picture"), "the dialog")
    app.answer("^Send picture by email$", "Escape")
    attachment = Path(first["attach"][0])
    assert (attachment.name, Image.open(attachment).format, Image.open(attachment).size) == ("Image.jpg", "JPEG", CANVAS)
    assert stat.S_IMODE(attachment.parent.stat().st_mode) == 0o700
    assert app.files() == [attachment]
    app.exit()


def test_without_a_mail_client_the_user_is_told(desktop):
    app = Sharing(desktop, env={"MAILER": "false"})
    app.mail()
    app.dismiss("Error while trying to send email", "Error")
    wait_for(lambda: app.files() == [], "the file to go")
