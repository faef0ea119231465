"""A file that cannot be read is refused with the reason that its reader found first."""
import struct
import subprocess

import pytest
from pydicom import encaps, uid
from pydicom.dataset import Dataset, FileMetaDataset

from pictures import BIN, photo, poster, save
from programs import run


def save_text(path, text):
    path.write_text(text)
    return path


def cut(path):
    data = path.read_bytes()
    path.write_bytes(data[:len(data) // 2])
    return path


def cut_in_header(path):
    data = path.read_bytes()
    path.write_bytes(data[:100])
    return path


def jpeg_with_a_damaged_header(path):
    data = bytearray(save(photo(), path).read_bytes())
    data[3] = 0x02  # a marker that no JPEG file has, in place of the first segment's
    path.write_bytes(data)
    return path


def dcx_of_three_pages(path):
    run("convert", save(photo(), path.with_suffix(".png")), save(poster(4), path.with_suffix(".2.png")),
        path.with_suffix(".png"), path)
    return path


def cut_in_picture(path):
    """Two thirds in, which in a small GIF file lies in the picture's data."""
    data = path.read_bytes()
    path.write_bytes(data[:len(data) * 2 // 3])
    return path


def magick_gif(path):
    run("convert", save(photo(), path.with_suffix(".png")), path)
    return path


def hd_photo(path):
    run("JxrEncApp", "-i", save(photo(), path.with_suffix(".bmp")), "-o", path.with_suffix(".jxr"), "-c", 0)
    return path.with_suffix(".jxr").rename(path)


def png_with_a_damaged_header(path):
    data = bytearray(save(photo(), path).read_bytes())
    data[29] ^= 0xFF  # in the checksum of the header chunk
    path.write_bytes(data)
    return path


def bmp_without_width(path):
    data = bytearray(save(photo(), path).read_bytes())
    struct.pack_into("<i", data, 18, 0)
    path.write_bytes(data)
    return path


def icon_whose_picture_lies_past_the_end(path):
    save(photo(32, 32), path, sizes=[(32, 32)])
    data = bytearray(path.read_bytes())
    struct.pack_into("<I", data, 6 + 12, len(data) + 500)  # the offset in the first directory entry
    path.write_bytes(data)
    return path


def dicom_of_an_unknown_transfer_syntax(path):
    data = Dataset()
    data.Rows, data.Columns, data.SamplesPerPixel, data.PhotometricInterpretation = 10, 10, 1, "MONOCHROME2"
    data.BitsAllocated, data.BitsStored, data.HighBit, data.PixelRepresentation = 8, 8, 7, 0
    data.SOPClassUID, data.SOPInstanceUID = uid.SecondaryCaptureImageStorage, "1.2.3"
    data.add_new("PixelData", "OB", encaps.encapsulate([bytes(100)]))
    data["PixelData"].is_undefined_length = True
    data.file_meta = FileMetaDataset()
    data.file_meta.TransferSyntaxUID = "1.2.3.4.5.6.7"  # explicit VRs, little-endian, as every syntax but the first
    data.is_little_endian, data.is_implicit_VR = True, False
    data.save_as(path, write_like_original=False)
    return path


CASES = {
    "cut.png": (lambda path: cut(save(photo(), path)), "The file is cut short"),
    "cut.bmp": (lambda path: cut(save(photo(), path)), "The file is cut short"),
    "cut.gif": (lambda path: cut_in_picture(magick_gif(path)), "The file is cut short"),
    "cut.jpg": (lambda path: cut_in_header(save(photo(), path)), "The file is cut short"),
    "cut.dcx": (lambda path: cut(dcx_of_three_pages(path)), "The file is cut short"),
    "cut.jp2": (lambda path: cut_in_header(save(photo(), path)), "The file is cut short"),
    "cut.wdp": (lambda path: cut_in_header(hd_photo(path)), "The file is cut short"),
    "header.jpg": (jpeg_with_a_damaged_header, "Unsupported marker type ?"),
    "syntax.dcm": (dicom_of_an_unknown_transfer_syntax, "Unsupported DICOM transfer syntax"),
    "header.png": (png_with_a_damaged_header, "IHDR: CRC error"),
    "header.bmp": (bmp_without_width, "Impossible picture size"),
    "past.ico": (icon_whose_picture_lies_past_the_end, "The file points beyond its end"),
    "text.what": (lambda path: save_text(path, "no picture"), "The format of the file is not known"),
}


def refusal(*words):
    result = subprocess.run([BIN / "lumivex-convert", *words], capture_output=True, text=True, timeout=60)
    assert result.returncode == 1
    return result.stderr


@pytest.mark.parametrize("name", CASES)
def test_a_refused_load_says_why(tmp_path, name):
    make, reason = CASES[name]
    path = make(tmp_path / name)
    assert refusal(path, tmp_path / "out.png") == f"Cannot load {path}: {reason}\n"


def test_a_refused_save_says_why(tmp_path):
    source = save(photo(), tmp_path / "photo.png")
    target = tmp_path / "photo.what"
    assert refusal(source, target) == f"Cannot save {target}: Pictures cannot be saved in this format\n"
    assert not target.exists()
