"""EXIF, maker notes and other metadata in JPEG and TIFF, and the tag editor, judged by exiftool and libtiff."""
import io
import json
import struct
import subprocess

import numpy as np
import pytest
from PIL import Image, ImageCms

import tiff_packing as pack
from pictures import assert_same, convert, gray, ours, photo, pillow, save
from programs import BIN, run
from tiff_packing import ASCII, LONG, RATIONAL, SHORT, UNDEFINED

PRIMARY = {
    "ImageDescription": "Harbour", "Make": "LG", "Model": "Żubr 1", "Orientation": 3, "XResolution": 180,
    "YResolution": 240, "Software": "Darkroom", "ModifyDate": "2020:01:02 03:04:05", "Artist": "Kim",
    "WhitePoint": "0.313 0.329", "PrimaryChromaticities": "0.64 0.33 0.21 0.71 0.15 0.06",
    "YCbCrCoefficients": "0.299 0.587 0.114", "YCbCrPositioning": 2, "ReferenceBlackWhite": "0 255 128 255 128 255",
    "Copyright": "Nobody", "Rating": 4, "XPTitle": "Ω", "XPComment": "Łódź", "XPAuthor": "Lee", "XPKeywords": "a;b",
    "XPSubject": "Boats",
}
EXIF = {
    "ExposureTime": 0.004, "FNumber": 2.8, "ExposureProgram": 3, "ISO": 400, "ExifVersion": "0231",
    "DateTimeOriginal": "2019:01:02 03:04:05", "CreateDate": "2018:01:02 03:04:05", "CompressedBitsPerPixel": 1.5,
    "ShutterSpeedValue": 4, "ApertureValue": 4, "BrightnessValue": -1, "ExposureCompensation": -0.3333333333,
    "MaxApertureValue": 2, "SubjectDistance": 3.5, "MeteringMode": 5, "LightSource": 10, "Flash": 0, "FocalLength": 35,
    "UserComment": "At dawn", "SubSecTime": 1, "SubSecTimeOriginal": 22, "SubSecTimeDigitized": 33333,
    "FlashpixVersion": "0100", "ColorSpace": 65535, "ExifImageWidth": 37, "ExifImageHeight": 23,
    "RelatedSoundFile": "GULLS.WAV", "FocalPlaneXResolution": 1000.5, "FocalPlaneYResolution": 2000.25,
    "FocalPlaneResolutionUnit": 3, "ExposureIndex": 125, "SensingMethod": 2, "FileSource": 3, "SceneType": 1,
    "ExposureMode": 1, "WhiteBalance": 0, "DigitalZoomRatio": 1.25, "FocalLengthIn35mmFormat": 52,
    "SceneCaptureType": 3, "GainControl": 4, "Contrast": 2, "Saturation": 1, "Sharpness": 0, "SubjectDistanceRange": 2,
    "ImageUniqueID": "0123456789abcdef",
}
GPS = {
    "GPSVersionID": "2 3 0 0", "GPSLatitudeRef": "S", "GPSLatitude": 33.8575, "GPSLongitudeRef": "E",
    "GPSLongitude": 151.2153, "GPSAltitudeRef": 1, "GPSAltitude": 12.5, "GPSTimeStamp": "13:14:15", "GPSSatellites": 7,
    "GPSStatus": "A", "GPSMeasureMode": 3, "GPSDOP": 1.75, "GPSSpeedRef": "N", "GPSSpeed": 8.5, "GPSTrackRef": "M",
    "GPSTrack": 270.5, "GPSImgDirectionRef": "T", "GPSImgDirection": 90.25, "GPSMapDatum": "WGS-84",
    "GPSDestLatitudeRef": "N", "GPSDestLatitude": 1.5, "GPSDestLongitudeRef": "W", "GPSDestLongitude": 2.25,
    "GPSDestBearingRef": "T", "GPSDestBearing": 45.5, "GPSDestDistanceRef": "K", "GPSDestDistance": 99,
    "GPSDateStamp": "2017:01:02",
}
FIELDS = {f"{group}:{name}": value for group, fields in (("IFD0", PRIMARY), ("ExifIFD", EXIF), ("GPS", GPS))
          for name, value in fields.items()}


def put(path, fields, *options):
    assignments = [f"-{name}={value}" for name, value in fields.items()]
    run("exiftool", "-n", "-overwrite_original", *options, *assignments, path)
    return path


def read(path, names):
    found = json.loads(run("exiftool", "-j", "-n", "-a", "-G1", path))[0]
    assert not [text for name, text in found.items() if name.startswith(("ExifTool:Warning", "ExifTool:Error"))]
    return {name: found.get(name) for name in names}


def saved_twice(source, middle, last, **settings):
    convert(source, source.with_name(f"middle.{middle}"), **settings)
    convert(source.with_name(f"middle.{middle}"), source.with_name(f"last.{last}"), **settings)
    return source.with_name(f"last.{last}")


@pytest.mark.parametrize("order, first, middle, last", [("MM", "jpg", "jpg", "jpg"), ("II", "jpg", "tif", "jpg"),
                                                        ("II", "tif", "jpg", "tif")])
def test_every_field_survives_two_loads_and_saves(tmp_path, order, first, middle, last):
    source = save(photo(), tmp_path / f"in.{first}")
    put(source, FIELDS | {"IFD0:ResolutionUnit": 2}, f"-ExifByteOrder={order}")
    assert read(source, FIELDS) == pytest.approx(FIELDS)
    assert read(saved_twice(source, middle, last), FIELDS) == pytest.approx(FIELDS)


@pytest.mark.parametrize("versions, written", [
    ({"ExifVersion": "0231", "FlashpixVersion": "0100"}, "0231"),
    ({"IFD0:Make": "Maker"}, "0220"),  # IFD0 alone, as our own RGB JPEG holds it
])
def test_libtiff_accepts_the_version_tags(tmp_path, versions, written):
    convert(put(save(photo(), tmp_path / "in.jpg"), versions), tmp_path / "out.tif")
    result = subprocess.run(["tiffinfo", tmp_path / "out.tif"], capture_output=True, check=True)
    assert b"ExifVersion:" in result.stdout and not result.stderr
    assert read(tmp_path / "out.tif", ["ExifIFD:ExifVersion"]) == {"ExifIFD:ExifVersion": written}


@pytest.mark.parametrize("last", ["tif", "jpg"])
def test_gps_gains_no_measures_that_it_lacked(tmp_path, last):
    """Zeros that a file holds stay, with the references that give them meaning; no others come in."""
    given = {"GPS:GPSLatitudeRef": "S", "GPS:GPSLatitude": 33.5, "GPS:GPSAltitudeRef": 0, "GPS:GPSAltitude": 0,
             "GPS:GPSDateStamp": "2017:01:02", "GPS:GPSTimeStamp": "00:00:00"}
    source, target = put(save(photo(), tmp_path / "in.jpg"), given), tmp_path / f"out.{last}"
    convert(source, target)
    found = json.loads(run("exiftool", "-j", "-n", "-G1", "-GPS:all", target))[0]
    assert {name: value for name, value in found.items() if name.startswith("GPS:")} == given | {
        "GPS:GPSVersionID": "2 3 0 0"}
    if last == "tif":
        assert b"Warning" not in subprocess.run(["tiffinfo", target], capture_output=True).stderr


def test_a_tiff_that_was_turned_upright_is_saved_as_upright(tmp_path):
    source = put(save(photo(), tmp_path / "in.tif"), {"Orientation": 6, "FNumber": 2.8})
    last = saved_twice(source, "tif", "tif", AutoRotate=True)
    assert read(last, ["IFD0:Orientation"]) == {"IFD0:Orientation": 1}
    assert_same(pillow(last), np.rot90(photo(), -1))


@pytest.mark.parametrize("charset, held", [("UTF8", b"desc \xc3\xa9"), ("Latin", b"desc \xe9")])
@pytest.mark.parametrize("first, last", [("jpg", "jpg"), ("jpg", "tif"), ("tif", "tif")])
def test_a_text_keeps_the_bytes_that_the_file_held(tmp_path, charset, held, first, last):
    profile = ImageCms.ImageCmsProfile(ImageCms.createProfile("sRGB")).tobytes()
    source = save(photo(), tmp_path / f"in.{first}", icc_profile=profile)
    fields = {"IFD0:ImageDescription": "desc é", "IFD0:Artist": "Zoë", "ExifIFD:ExifVersion": "0232",
              "ExifIFD:UserComment": "uc ✓ 漢字", "ExifIFD:DateTimeOriginal": "2024:01:02 03:04:05",
              "GPS:GPSLatitude": 48.5, "GPS:GPSLatitudeRef": "N", "GPS:GPSMapDatum": "Ærø"}
    texts = ["ImageDescription", "Artist", "GPSMapDatum"]
    if first == "tif":
        fields |= {"IFD0:DocumentName": "Dóc", "IFD0:PageName": "Pâge"}
        texts += ["DocumentName", "PageName"]
    put(source, fields, "-charset", f"exif={charset}")
    target = tmp_path / f"out.{last}"
    convert(source, target)
    for name in texts:
        assert run("exiftool", "-b", f"-{name}", target) == run("exiftool", "-b", f"-{name}", source)
    assert run("exiftool", "-b", "-ImageDescription", target) == held
    assert read(target, fields) == read(source, fields)
    with Image.open(target) as image:
        assert image.info["icc_profile"] == profile


def test_a_comment_in_unicode_does_not_grow(tmp_path):
    comment = {"ExifIFD:UserComment": "Ωμέγα"}
    last = saved_twice(put(save(photo(), tmp_path / "in.jpg"), comment, "-ExifByteOrder=II"), "jpg", "jpg")
    assert read(last, comment) == comment
    assert last.stat().st_size == pytest.approx((tmp_path / "middle.jpg").stat().st_size, abs=50)


def maker_note(kind, offset):
    """The Make, a big-endian note (but for the last kind) that lies at `offset`, and what exiftool reads in it."""
    if kind == "own header":
        entries = {2: (SHORT, [0, 200]), 4: (ASCII, b"FINE  \0"), 0x84: (RATIONAL, [18, 1, 55, 1, 7, 2, 28, 5])}
        note = b"Nikon\0\x02\x10\0\0" + pack.header(">") + pack.directory(">", 8, entries)
        return b"NIKON", note, {"Nikon:ISO": "0 200", "Nikon:Quality": "FINE  ", "Nikon:Lens": "18 55 3.5 5.6"}
    if kind == "no prefix":
        entries = {2: (SHORT, [1, 35, 900, 600]), 6: (ASCII, b"IMG:JPEG\0"), 8: (LONG, [1001234]), 0xB4: 2}
        seen = {"FocalType": 1, "CanonImageType": "IMG:JPEG", "FileNumber": 1001234, "ColorSpace": 2}
        return b"Canon", pack.directory(">", offset, entries), {f"Canon:{name}": seen[name] for name in seen}
    if kind == "always big-endian":
        note = b"QVC\0\0\0" + pack.directory(">", offset + 6, {2: (SHORT, [320, 240]), 0x1D: (RATIONAL, [71, 10])})
        return b"CASIO", note, {"Casio:PreviewImageSize": "320 240", "Casio:FocalLength": 7.1}
    note = b"FUJIFILM\x0C\0\0\0" + pack.directory("<", 12, {0x1000: (ASCII, b"NORMAL \0"), 0x1001: 3})
    return b"FUJIFILM", note, {"FujiFilm:Quality": "NORMAL ", "FujiFilm:Sharpness": 3}


@pytest.mark.parametrize("kind", ["own header", "no prefix", "always big-endian", "own offset"])
def test_a_maker_note_in_big_endian_exif_survives(tmp_path, kind):
    exif_offset = 100
    make, note, expected = maker_note(kind, exif_offset + 18)
    main = pack.header(">") + pack.directory(">", 8, {271: (ASCII, make + b"\0"), 34665: (LONG, [exif_offset])})
    block = main.ljust(exif_offset, b"\0") + pack.directory(">", exif_offset, {37500: (UNDEFINED, note)})
    source = save(photo(), tmp_path / "in.jpg", exif=b"Exif\0\0" + block)
    assert read(source, expected) == expected
    assert read(saved_twice(source, "tif", "jpg"), expected) == expected


@pytest.mark.parametrize("auto_rotate", [False, True])
def test_the_thumbnail_is_turned_once_only(tmp_path, auto_rotate):
    small = photo(48, 32)
    source = save(photo(96, 64), tmp_path / "in.jpg")
    put(source, {"Orientation": 6, "ThumbnailImage<": save(small, tmp_path / "small.jpg", quality=95)})
    upright = np.rot90(small, -1)
    assert_same(ours(source, GetThumbnail=True), upright, tolerance=8)

    last = saved_twice(source, "jpg", "jpg", AutoRotate=auto_rotate)
    assert read(last, ["IFD0:Orientation"]) == {"IFD0:Orientation": 1 if auto_rotate else 6}
    stored = pillow(io.BytesIO(run("exiftool", "-b", "-ThumbnailImage", last)))
    assert_same(stored, upright if auto_rotate else small, tolerance=16)


@pytest.mark.parametrize("tags, dpi", [({}, 96), ({282: 72, 283: 72}, 72), ({282: 299.9, 283: 299.9}, 299)])
def test_exif_replaces_the_resolution_only_when_it_has_one(tmp_path, tags, dpi):
    exif = Image.Exif()
    exif.update(tags | {271: "Maker"})
    source = save(photo(), tmp_path / "in.jpg", dpi=(96, 96), exif=exif)
    assert convert(source, tmp_path / "out.png", get=["DpiX", "ExifMake"]) == {"DpiX": dpi, "ExifMake": "Maker"}


def test_iptc_xmp_and_the_profile_survive_from_a_big_endian_tiff(tmp_path):
    source, target = tmp_path / "in.tif", tmp_path / "out.tif"
    profile = ImageCms.ImageCmsProfile(ImageCms.createProfile("sRGB")).tobytes()
    run("tiffcp", "-B", save(photo(), tmp_path / "little.tif", icc_profile=profile), source)
    fields = {"IPTC:Caption-Abstract": "Quay", "IPTC:City": "Kiel", "XMP-dc:Title": "Żagle"}
    convert(put(source, fields), target)
    assert read(target, fields) == fields
    with Image.open(target) as image:
        assert image.info["icc_profile"] == profile


@pytest.mark.parametrize("first, last, settings", [
    ("tif", "tif", {}), ("psd", "psd", {}), ("tif", "jpg", {}), ("jpg", "tif", {}), ("jpg", "psd", {}),
    ("psd", "tif", {}), ("jpg", "jpg", {}), ("jpg", "jpg", {"IPTCChanged": True}), ("tif", "tif", {"IPTCChanged": True}),
])
def test_photoshop_resources_and_the_iptc_version_survive(tmp_path, first, last, settings):
    source, target = tmp_path / f"in.{first}", tmp_path / f"out.{last}"
    run("convert", save(photo(), tmp_path / "in.png"), source)
    fields = {"Photoshop:CopyrightFlag": 1, "Photoshop:URL": "https://example.test/", "IPTC:Headline": "Harbour",
              "IPTC:ApplicationRecordVersion": 4}
    assert read(put(source, fields), fields) == fields
    convert(source, target, **settings)
    assert read(target, fields) == fields


def test_iptc_among_the_image_resources_of_a_tiff_is_read(tmp_path):
    records = b"\x1c\x02\x00\x00\x02\x00\x04\x1c\x02\x69\x00\x07Harbour\x00"
    resources = b"8BIM\x04\x04\0\0" + struct.pack(">I", len(records) - 1) + records
    source = pack.page(tmp_path / "in.tif", 2, 1, bytes(2), {258: 8, 262: 1, 34377: (UNDEFINED, list(resources))})
    convert(source, tmp_path / "out.jpg")
    assert read(tmp_path / "out.jpg", ["IPTC:Headline"]) == {"IPTC:Headline": "Harbour"}


def edit(source, *page):
    target = source.with_name("edited.tif")
    run(BIN / "tiff_tags", source, target, "An artist", *page)
    assert read(target, ["IFD0:Artist"]) == {"IFD0:Artist": "An artist"}
    return target


@pytest.mark.parametrize("storage", ["-B -c lzw -r 3", "-L -c zip -t -w 16 -l 16", "-B -p separate -c packbits"])
def test_the_tag_editor_keeps_pixels_and_sub_directories(tmp_path, storage):
    first, second, book = save(photo(), tmp_path / "1.tif"), save(gray(), tmp_path / "2.tif"), tmp_path / "book.tif"
    run("tiffcp", *storage.split(), first, second, book)
    fields = {"ExifIFD:FNumber": 2.8, "GPS:GPSAltitude": 12.5, "InteropIFD:InteropIndex": "R98"}
    target = edit(put(book, fields))
    assert target.read_bytes()[:2] == book.read_bytes()[:2]
    assert read(target, fields) == fields
    for name in book, target:  # tiffcmp cannot look into tiles
        run("tiffcp", "-s", "-c", "none", name, name.with_suffix(".strips"))
    run("tiffcmp", "-t", book.with_suffix(".strips"), target.with_suffix(".strips"))

    with Image.open(edit(book, 1)) as single:
        assert single.n_frames == 1
        assert_same(np.asarray(single), gray())


@pytest.mark.parametrize("scan_lies_apart", [False, True])
def test_the_tag_editor_keeps_old_style_jpeg(tmp_path, scan_lies_apart):
    jpeg = save(photo(), tmp_path / "in.jpg").read_bytes()
    scan = jpeg.index(b"\xFF\xDA")
    tags = {258: 8, 259: 6, 262: 6, 277: 3, 273: (LONG, [8 + scan]), 279: (LONG, [len(jpeg) - scan]),
            513: (LONG, [8]), 514: (LONG, [scan if scan_lies_apart else len(jpeg)])}
    target = edit(pack.page(tmp_path / "in.tif", 37, 23, jpeg, tags, order=">"))
    data = target.read_bytes()
    assert data.count(jpeg[scan:]) == 1
    assert data.count(struct.pack(">HHII", 273, LONG, 1, data.index(jpeg[scan:]))) == 1
    assert_same(ours(target), pillow(tmp_path / "in.jpg"))
