"""JPEG, read and written, against libjpeg-turbo's tools, Pillow and exiftool."""
import io
import json
import struct

import numpy as np
import pytest
from PIL import Image, ImageCms, ImageOps

from pictures import assert_same, convert, ours, photo, pillow, save
from programs import run


def cjpeg(tmp_path, *options, pixels=photo()):
    run("cjpeg", *options, "-outfile", tmp_path / "in.jpg", save(pixels, tmp_path / "in.ppm"))
    return tmp_path / "in.jpg"


def djpeg(source, *options):
    return pillow(io.BytesIO(run("djpeg", *options, source)))


def tags(path, *names):
    return json.loads(run("exiftool", "-json", *names, path))[0]


@pytest.mark.parametrize("options, description", [
    ([], "YCbCr"),
    (["-sample", "2x1", "-restart", "1"], "YCbCr"),
    (["-progressive"], "YCbCr"),
    (["-arithmetic"], "YCbCr"),
    (["-grayscale"], "Gray level"),
    (["-rgb"], ""),
])
@pytest.mark.parametrize("native", [False, True])
def test_reads_what_djpeg_reads(tmp_path, options, description, native):
    source = cjpeg(tmp_path, *options)
    assert_same(ours(source, NativePixelFormat=native), djpeg(source))
    found = convert(source, tmp_path / "out.bmp", get=["Description", "JPEGProgressive"])
    assert found == {"Description": f"JPEG Bitmap (JPG) {description}".strip(), "JPEGProgressive": "-progressive" in options}


@pytest.mark.parametrize("native", [False, True])
def test_reads_cmyk_and_ycck(tmp_path, native):
    Image.fromarray(photo()).convert("CMYK").save(tmp_path / "cmyk.jpg", quality=95)
    run("convert", save(photo(), tmp_path / "in.png"), "-colorspace", "CMYK", tmp_path / "ycck.jpg")
    for source in tmp_path.glob("*.jpg"):
        assert_same(ours(source, IECmykProfileConversion=False, NativePixelFormat=native), pillow(source), 2)


@pytest.mark.parametrize("settings, denominator", [
    (dict(JPEGScale=2), 2),
    (dict(JPEGScale=4), 8),
    (dict(JPEGScale=0, Width=64, Height=48), 4),
    (dict(JPEGScale=0, Width=0, Height=48), 1),
])
def test_reads_at_a_reduced_scale(tmp_path, settings, denominator):
    source = cjpeg(tmp_path, pixels=photo(301, 200))
    assert_same(ours(source, **settings), djpeg(source, "-scale", f"1/{denominator}"))


def test_a_truncated_file_loads_with_what_it_has(tmp_path):
    source = cjpeg(tmp_path, "-quality", "95", pixels=photo(200, 200))
    whole = djpeg(source)
    source.write_bytes(source.read_bytes()[:-2000])
    assert convert(source, tmp_path / "out.png", get=["JPEGWarningCount"])["JPEGWarningCount"] > 0
    assert_same(pillow(tmp_path / "out.png")[:64], whole[:64])


@pytest.mark.parametrize("settings, options", [
    (dict(), ["-quality", "80"]),
    (dict(JPEGQuality=30, JPEGSubsampling=0, JPEGSmooth=40), ["-quality", "30", "-sample", "2x1", "-smooth", "40"]),
    (dict(JPEGSubsampling=2, JPEGDCTMethod=1), ["-quality", "80", "-sample", "1x1", "-dct", "fast"]),
    (dict(JPEGOptimalHuffman=True), ["-quality", "80", "-optimize"]),
    (dict(JPEGProgressive=True), ["-quality", "80", "-progressive"]),
    (dict(JPEGColorSpace=1), ["-quality", "80", "-grayscale"]),
    (dict(JPEGColorSpace=0), ["-quality", "80", "-rgb"]),
])
def test_writes_what_cjpeg_writes(tmp_path, settings, options):
    def from_the_tables_on(path):
        return path.read_bytes().partition(b"\xff\xdb")[2]

    convert(save(photo(), tmp_path / "in.png"), tmp_path / "out.JPG", **settings)
    assert from_the_tables_on(tmp_path / "out.JPG") == from_the_tables_on(cjpeg(tmp_path, "-baseline", *options))


@pytest.mark.parametrize("color_space, transform", [(3, 0), (4, 2)])
def test_writes_cmyk_and_ycck(tmp_path, color_space, transform):
    target = tmp_path / "out.jpg"
    convert(save(photo(), tmp_path / "in.png"), target, JPEGColorSpace=color_space, JPEGQuality=100,
            IECmykProfileConversion=False)
    image = Image.open(target)
    assert (image.mode, image.info["adobe_transform"]) == ("CMYK", transform)
    assert_same(pillow(target), photo(), 12)


def inks_of(path):
    """The four inks of a file as ImageMagick decodes them, 0 for none."""
    width, height = map(int, run("identify", "-format", "%w %h", path).split())
    return np.frombuffer(run("convert", path, "-depth", "8", "CMYK:-"), np.uint8).reshape(height, width, 4)


def ink_psnr(path, source):
    error = np.mean((inks_of(path).astype(float) - inks_of(source)) ** 2)
    return 10 * np.log10(255 ** 2 / error)


def textured(width, height):
    """The photo with waves of every colour, which halved colours would blur."""
    y, x = np.mgrid[:height, :width]
    waves = np.dstack([40 * np.sin(x / 3), 40 * np.cos(y / 4 + x / 7), 40 * np.sin((x + y) / 5)])
    return np.clip(photo(width, height) + waves, 0, 255).astype(np.uint8)


def sampling_and_transform(path):
    sampling = run("identify", "-format", "%[jpeg:sampling-factor]", path).decode()
    return sampling, tags(path, "-Adobe:ColorTransform")["ColorTransform"]


@pytest.mark.parametrize("width, height, made_by", [
    (17, 11, ["convert", "{png}", "-colorspace", "CMYK", "{jpg}"]),
    (256, 256, ["convert", "{png}", "-colorspace", "CMYK", "{jpg}"]),
    (64, 48, ["convert", "{png}", "-colorspace", "CMYK", "-sampling-factor", "2x2", "{jpg}"]),
    (64, 48, ["pillow"]),
])
@pytest.mark.parametrize("native", [False, True])
def test_a_carried_cmyk_file_loses_no_more_than_coding_it_again(tmp_path, width, height, made_by, native):
    png, source = save(textured(width, height), tmp_path / "in.png"), tmp_path / "in.jpg"
    if made_by == ["pillow"]:
        Image.open(png).convert("CMYK").save(source, quality=92)
    else:
        run(*[word.format(png=png, jpg=source) for word in made_by])
    carried, again = tmp_path / "carried.jpg", tmp_path / "again.jpg"
    convert(source, carried, NativePixelFormat=native)  # the load's settings: quality 80
    run("convert", source, "-quality", "80", again)
    assert ink_psnr(carried, source) >= ink_psnr(again, source) - 1
    assert sampling_and_transform(carried) == sampling_and_transform(source)


def test_density_per_centimetre(tmp_path):
    source = cjpeg(tmp_path)
    data = bytearray(source.read_bytes())
    data[13:18] = [2, 0, 72, 0, 100]
    source.write_bytes(data)
    convert(source, tmp_path / "out.jpg")
    assert Image.open(tmp_path / "out.jpg").info["dpi"] == (182, 254)


@pytest.mark.parametrize("orientation", range(1, 9))
def test_auto_rotation_sets_the_picture_upright(tmp_path, orientation):
    exif = Image.Exif()
    exif[274] = orientation
    source = save(photo(), tmp_path / "in.jpg", exif=exif)
    ImageOps.exif_transpose(Image.open(source)).save(tmp_path / "upright.png")
    assert_same(ours(source, AutoRotate=True), pillow(tmp_path / "upright.png"))


def test_metadata_survives_a_copy(tmp_path):
    profile = ImageCms.ImageCmsProfile(ImageCms.createProfile("sRGB")).tobytes() + bytes(70000)  # two chunks
    source, target = save(photo(), tmp_path / "in.jpg", icc_profile=profile), tmp_path / "out.jpg"
    run("exiftool", "-IPTC:Caption-Abstract=A caption", "-XMP:Title=Žluť", "-Comment=A remark", source)
    convert(source, target)
    found = tags(target, "-Caption-Abstract", "-Title", "-Comment")
    assert (found["Caption-Abstract"], found["Title"], found["Comment"]) == ("A caption", "Žluť", "A remark")
    assert Image.open(target).info["icc_profile"] == profile


def test_a_packet_that_no_segment_can_hold_is_left_out(tmp_path):
    convert(cjpeg(tmp_path), tmp_path / "out.jpg", XMPPacket="x" * 70000)
    assert b"xxxx" not in (tmp_path / "out.jpg").read_bytes()
    assert_same(djpeg(tmp_path / "out.jpg"), photo(), 16)


def test_an_embedded_profile_is_applied_and_dropped(tmp_path):
    # With red and blue exchanged in the profile, applying it cannot go unnoticed.
    srgb = ImageCms.ImageCmsProfile(ImageCms.createProfile("sRGB")).tobytes()
    profile = srgb.replace(b"rXYZ", b"?XYZ").replace(b"bXYZ", b"rXYZ").replace(b"?XYZ", b"bXYZ")
    source = save(photo(), tmp_path / "in.jpg", icc_profile=profile)
    assert_same(ours(source), djpeg(source))
    assert_same(ours(source, IEColorManagement=True), djpeg(source)[..., 2::-1], 2)
    convert(source, tmp_path / "out.jpg", IEColorManagement=True)
    assert "icc_profile" not in Image.open(tmp_path / "out.jpg").info


@pytest.mark.parametrize("options, settings", [
    (["-rgb"], dict()), ([], dict(JPEGColorSpace=4)), ([], dict(JPEGColorSpace=3)), ([], dict()), (["-grayscale"], dict())])
def test_the_resolution_is_written_in_every_colour_space(tmp_path, options, settings):
    target = tmp_path / "out.jpg"
    convert(cjpeg(tmp_path, "-quality", "95", *options), target, DpiX=150, DpiY=120, IECmykProfileConversion=False,
            **settings)
    assert Image.open(target).info["dpi"][0] == 150  # which Pillow takes for both from EXIF
    assert run("identify", "-format", "%x %y", target) == b"150 120"
    assert_same(pillow(target), pillow(tmp_path / "in.jpg"), 12)


def with_resources(path, *resources):
    """Appends Photoshop image resources to the file's APP13 segment."""
    data = path.read_bytes()
    start = data.index(b"\xff\xed")
    end = start + 2 + struct.unpack_from(">H", data, start + 2)[0]
    segment = data[start + 4:end]
    for number, name, value in resources:
        field = bytes([len(name)]) + name + b"\0" * (1 - len(name) % 2)
        segment += b"8BIM" + struct.pack(">H", number) + field + struct.pack(">I", len(value)) + value
        segment += b"\0" * (len(value) % 2)
    path.write_bytes(data[:start] + b"\xff\xed" + struct.pack(">H", len(segment) + 2) + segment + data[end:])


def test_a_change_of_iptc_keeps_the_other_photoshop_resources(tmp_path):
    source, target = save(photo(), tmp_path / "in.jpg", dpi=(120, 120)), tmp_path / "out.jpg"
    run("exiftool", "-overwrite_original", "-IPTC:Headline=Harbour", "-Photoshop:URL=https://example.test/", source)
    path = struct.pack(">H", 6) + bytes(24)  # the record of the path's fill rule
    with_resources(source, (1005, b"", struct.pack(">IHHIHH", 120 << 16, 1, 1, 120 << 16, 1, 1)),
                   (2000, b"Path 1", path), (2999, b"", b"\6Path 1\0\1"))
    convert(source, target, IPTCChanged=True, DpiX=150, DpiY=150)

    def resources(file):
        return json.loads(run("exiftool", "-json", "-G1", "-u", "-Photoshop:All", "-IPTC:Headline", file))[0]

    expected = resources(source) | {"SourceFile": str(target), "Photoshop:XResolution": 150,
                                    "Photoshop:YResolution": 150}
    assert resources(target) == expected
    assert (expected["IPTC:Headline"], expected["Photoshop:ClippingPathName"]) == ("Harbour", "Path 1")
    assert b"8BIM\7\xd0\6Path 1\0" + struct.pack(">I", len(path)) + path in target.read_bytes()
