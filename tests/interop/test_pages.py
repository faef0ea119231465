"""PostScript and PDF, as Ghostscript and Poppler render them and qpdf checks them."""
import re

import numpy as np
import pytest
from PIL import Image

from pictures import assert_same, convert, gray, photo, pillow, poster, save
from programs import BIN, run

PAPER = (120, 90)
PS_JPEG, PDF_JPEG = 3, 4


def render(document):
    """The pages at one pixel to the point."""
    run("gs", "-q", "-dSAFER", "-dPDFSTOPONERROR", "-sDEVICE=png16m", "-r72", "-g{}x{}".format(*PAPER),
        "-o", document.with_name("page%d.png"), document)
    return [pillow(page) for page in sorted(document.parent.glob("page?.png"))]


def on_paper(pixels):
    page = np.full((PAPER[1], PAPER[0], 3), 255, np.uint8)
    page[:pixels.shape[0], :pixels.shape[1]] = pixels
    return page


@pytest.mark.parametrize("extension, compression", [("ps", n) for n in range(4)] + [("pdf", n) for n in range(6)])
def test_every_compression_of_both_kinds_of_picture(tmp_path, extension, compression):
    is_jpeg = compression == (PS_JPEG if extension == "ps" else PDF_JPEG)
    bilevel = gray(2, 77, 90)
    bilevel[:20, :50] = 0
    color = photo(120, 53) if is_jpeg else poster(200, 120, 53)
    Image.fromarray(bilevel).convert("1").save(tmp_path / "bilevel.pbm")
    document = tmp_path / f"out.{extension}"
    run(BIN / "paged_document", compression, document, tmp_path / "bilevel.pbm", save(color, tmp_path / "color.png"),
        tmp_path / "bilevel.pbm")

    pages = render(document)
    assert len(pages) == 3
    assert_same(pages[0], on_paper(bilevel))
    assert_same(pages[1], on_paper(color), 12 if is_jpeg else 0)
    assert_same(pages[2], on_paper(bilevel))
    if extension == "ps":
        assert b"\r\n%%Pages: 3     \r\n%%BoundingBox: 0 0 119 89\r\n" in document.read_bytes()
        assert document.read_bytes().isascii()
    else:
        run("qpdf", "--check", document)
        run("pdfimages", "-png", document, tmp_path / "image")
        assert_same(pillow(tmp_path / "image-000.png"), bilevel)


@pytest.mark.parametrize("space", range(5))
@pytest.mark.parametrize("extension", ["ps", "pdf"])
def test_every_jpeg_colour_space_gives_a_sound_page(tmp_path, extension, space):
    pixels = photo(*PAPER)
    document = tmp_path / f"out.{extension}"
    convert(save(pixels, tmp_path / "in.png"), document, JPEGColorSpace=space, PSCompression=PS_JPEG,
            PDFCompression=PDF_JPEG, PSPaperWidth=120, PSPaperHeight=90, PDFPaperWidth=120, PDFPaperHeight=90)
    if (extension, space) == ("pdf", 1):
        pixels = np.asarray(Image.fromarray(pixels).convert("L").convert("RGB"))
    assert_same(render(document)[0], pixels, 12)


def test_postscript_layout_and_a_title_that_stays_a_comment(tmp_path):
    document = tmp_path / "out.eps"
    convert(save(photo(100, 50), tmp_path / "in.png"), document, PSTitle="Zoë\r\n\fnosuchoperator (")
    lines = document.read_bytes().decode("ascii").split("\r\n")
    assert lines[2] == r"%%Title: (Zo\353   nosuchoperator \050)"
    assert re.fullmatch(r"%%CreationDate: [A-Z][a-z]{2} [A-Z][a-z]{2} \d\d \d\d:\d\d:\d\d \d{4}", lines[3])
    assert lines[6:14] == ["%%Pages: 1     ", "%%BoundingBox: 0 0 594 841", "%%EndComments", "%%Page: 1 1",
                           "0 842 translate", "595 -297 scale", "100 50 8", "[ 100 0 0 50 0 0 ]"]
    data = "".join(lines[lines.index("colorimage") + 1:lines.index("%%EndData")]).replace("~>", "")
    assert f"%%BeginData:      {len(data)} ASCII Bytes" in lines
    assert lines[-4:] == ["showpage", "%%Trailer", "%%EOF", ""]


def test_pdf_layout_and_information(tmp_path):
    document = tmp_path / "out.pdf"
    title, author = r"a(b\c)) d", "Zoë Ĩ č 山"  # the second has the bytes of "(" and of a carriage return
    convert(save(photo(100, 50), tmp_path / "in.png"), document, PDFTitle=title, PDFAuthor=author)
    run("qpdf", "--check", document)
    info = dict(re.findall(r"(\w+): +(.*)", run("pdfinfo", document).decode()))
    assert (info["Title"], info["Author"]) == (title, author) and "Subject" not in info and "CreationDate" in info
    data = document.read_bytes()
    for text in [b"<< /Type /XObject\n/Subtype /Image\n/Length 15000\n/ColorSpace /DeviceRGB\n",
                 b"stream\nq\n595 0 0 297 0 545 cm\n/lm1 Do\nQ\nendstream", b"/MediaBox [0 0 595 842 ]",
                 b"<< /Size 8\n/Root 1 0 R\n/Info 7 0 R\n>>"]:
        assert text in data
