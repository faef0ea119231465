"""PSD against ImageMagick and psd-tools."""
import struct
import zlib

import numpy as np
import pytest
from PIL import Image, ImageCms
from psd_tools import PSDImage

from pictures import assert_same, convert, gray, magick, ours, photo, pillow, poster, save, with_alpha
from programs import BIN, run

MODES = {
    "bitmap": (gray(2), ["-type", "Bilevel", "-depth", 1]),
    "grey": (gray(), ["-type", "Grayscale"]),
    "deep grey": (gray(), ["-type", "Grayscale", "-depth", 16]),
    "indexed": (poster(256), ["-type", "Palette"]),
    "rgb": (poster(200), ["-type", "TrueColor"]),
    "deep rgb": (poster(200), ["-type", "TrueColor", "-depth", 16]),
    "cmyk": (photo(), ["-colorspace", "CMYK"]),
    "lab": (photo(), ["-colorspace", "Lab"]),
}


def sized(data):
    return struct.pack(">I", len(data)) + data


def resource(number, data):
    return b"8BIM" + struct.pack(">HH", number, 0) + sized(data) + b"\0" * (len(data) % 2)


def record(name, box, channels, opacity=255, flags=0, mask=None, blocks=b""):
    """A layer record and its channel data. Boxes are top, left, bottom and right."""
    extra = sized(struct.pack(">4i4x", *mask) if mask else b"") + sized(b"") + bytes([len(name)]) + name
    extra += b"\0" * (-len(extra) % 4) + blocks
    head = struct.pack(">4iH", *box, len(channels))
    head += b"".join(struct.pack(">hI", number, len(data)) for number, data in channels.items())
    return head + b"8BIMnorm" + bytes([opacity, 0, flags, 0]) + sized(extra), b"".join(channels.values())


def luni(name):
    """The additional layer information that holds a layer's name in full."""
    units = name.encode("utf-16-be")
    data = struct.pack(">I", len(units) // 2) + units
    return b"8BIMluni" + sized(data + b"\0" * (-len(data) % 4))


def packed(path, pixels, mode=1, depth=8, palette=b"", resources=b"", layers=()):
    """A file of one channel and 4 x 1 pixels, which begin with their compression."""
    info = struct.pack(">h", -len(layers)) + b"".join(b"".join(parts) for parts in zip(*layers))
    path.write_bytes(b"8BPS" + struct.pack(">H6xHIIHH", 1, 1, 1, 4, depth, mode) + sized(palette) + sized(resources) +
                     sized(sized(info) + sized(b"") if layers else b"") + pixels)
    return path


def raw(*samples):
    return bytes([0, 0, *samples])


def copy_layers(source, target, status=0):
    return run(BIN / "psd_layers", source, target, status=status).decode().splitlines()


@pytest.mark.parametrize("compression", ["None", "RLE"])
@pytest.mark.parametrize("mode", MODES)
def test_every_colour_mode_in_both_directions(tmp_path, mode, compression):
    pixels, options = MODES[mode]
    theirs, again = tmp_path / "theirs.psd", tmp_path / "again.psd"
    run("convert", save(pixels, tmp_path / "in.png"), *options, "-compress", compression, theirs)
    assert_same(ours(theirs, IECmykProfileConversion=False), pixels, tolerance={"cmyk": 2, "lab": 12}.get(mode, 0))

    convert(theirs, again, NativePixelFormat=True)
    assert again.read_bytes()[22:26] == theirs.read_bytes()[22:26]
    if mode == "indexed":  # which ImageMagick writes, but does not read
        assert_same(pillow(again), pixels)
    else:
        assert_same(magick(f"{again}[0]", "-colorspace", "sRGB"), magick(f"{theirs}[0]", "-colorspace", "sRGB"))


@pytest.mark.parametrize("depth", [8, 16])
def test_layers_in_both_directions(tmp_path, depth):
    pictures = [photo(), with_alpha(poster(20, 11, 7)), with_alpha(photo(9, 12))]
    names, offsets = ["ground", "ab", "third"], [(0, 0), (5, 3), (-2, 9)]
    words = []
    for pixels, name, (x, y) in zip(pictures, names, offsets):
        words += ["(", save(pixels, tmp_path / f"{name}.png"), "-set", "label", name, "-repage", f"{x:+}{y:+}", ")"]
    theirs, again = tmp_path / "theirs.psd", tmp_path / "again.psd"
    run("convert", *words, "(", "-clone", "0-2", "-flatten", ")", "-insert", 0, "-type", "TrueColorAlpha", "-depth",
        depth, "-compress", "RLE", theirs)

    assert copy_layers(theirs, again) == [
        "ground 37x23 at 0,0 opacity 255", "ab 11x7 at 5,3 opacity 255", "third 9x12 at -2,9 opacity 255"]
    assert [(layer.name, layer.offset) for layer in PSDImage.open(again)] == list(zip(names, offsets))
    assert run("identify", "-format", "%l%O ", again).split()[1:] == [b"ground+0+0", b"ab+5+3", b"third-2+9"]
    for index, pixels in enumerate(pictures):
        assert_same(magick(f"{again}[{index + 1}]"), pixels)
        assert_same(np.asarray(PSDImage.open(again)[index].topil().convert("RGBA")), pixels, tolerance=depth // 16)
    assert_same(ours(theirs), magick(f"{theirs}[0]"), tolerance=depth // 16)


def test_masks_hidden_and_empty_layers(tmp_path):
    layers = [record(b"empty", (0, 0, 0, 0), {0: raw(), -2: raw(1)}, mask=(0, 0, 1, 1)),
              record(b"masked", (0, 1, 1, 3), {-3: b"skipped", 0: raw(7, 8), -2: raw(9)}, 100, 2, mask=(0, 2, 1, 3))]
    source = packed(tmp_path / "in.psd", raw(1, 2, 3, 4), layers=layers)
    assert copy_layers(source, tmp_path / "out.psd") == [
        "masked 2x1 at 1,0 opacity 100 hidden", "mask 1x1 at 2,0 opacity 255 hidden"]
    (layer,) = PSDImage.open(tmp_path / "out.psd")
    assert (layer.opacity, layer.visible, layer.mask.bbox) == (100, False, (2, 0, 3, 1))
    assert (layer.topil().tobytes(), layer.mask.topil().tobytes()) == (b"\7\10", b"\11")


def test_a_single_layer_lends_its_transparency_unless_it_cannot_be_decoded(tmp_path):
    source = tmp_path / "in.psd"
    packed(source, raw(1, 2, 3, 4), layers=[record(b"one", (0, -1, 1, 2), {0: raw(0, 1, 2), -1: raw(50, 60, 70)})])
    assert ours(source)[0, :, 3].tolist() == [60, 70, 0, 0]
    packed(source, raw(1, 2, 3, 4), layers=[record(b"zip", (0, 0, 1, 2), {0: b"\0\2xx"})])
    assert ours(source)[0, :, 3].tolist() == [255] * 4
    assert copy_layers(source, tmp_path / "out.psd") == []
    assert PSDImage.open(tmp_path / "out.psd").topil().tobytes() == bytes([1, 2, 3, 4])


def test_deflated_layers_leave_the_merged_picture_to_a_layered_load(tmp_path):
    theirs = tmp_path / "theirs.psd"
    run("convert", save(photo(), tmp_path / "ground.png"), "(", save(with_alpha(poster(20, 11, 7)), tmp_path / "a.png"),
        "-repage", "+5+3", ")", "(", "-clone", "0-1", "-flatten", ")", "-insert", 0, "-compress", "Zip", theirs)
    assert {channel.compression for layer in PSDImage.open(theirs) for channel in layer._channels} == {2}
    assert copy_layers(theirs, tmp_path / "out.psd") == []
    assert_same(magick(f"{tmp_path / 'out.psd'}[0]"), magick(f"{theirs}[0]"))


def test_resources_behind_an_empty_one_and_the_idle_packet(tmp_path):
    resources = resource(1000, b"") + resource(1005, struct.pack(">I4xI4x", 72 << 16, 150 << 16))
    resources += resource(1047, b"\0\xFF")
    source = packed(tmp_path / "in.psd", b"\0\1\0\6\x80\xFE\5\x80\0\xFF", 2, 8, bytes(range(256)) * 3, resources)
    assert ours(source)[0, :, 2:].tolist() == [[5, 255]] * 3 + [[255, 0]]
    assert convert(source, tmp_path / "out.psd", NativePixelFormat=True, get=["DpiX", "DpiY"]) == {
        "DpiX": 72, "DpiY": 150}
    assert 1047 in PSDImage.open(tmp_path / "out.psd").image_resources

    convert(packed(source, raw(5, 5, 5, 255), 2, 8, bytes(range(256)) * 3), tmp_path / "out.psd", NativePixelFormat=True)
    assert 1047 not in PSDImage.open(tmp_path / "out.psd").image_resources


def test_metadata_survives(tmp_path):
    profile = ImageCms.ImageCmsProfile(ImageCms.createProfile("sRGB")).tobytes()
    source = save(photo(), tmp_path / "in.jpg", icc_profile=profile, dpi=(120, 120))
    run("exiftool", "-overwrite_original", "-IPTC:Headline=Harbour", "-XMP:Title=Boats", source)
    convert(source, tmp_path / "first.psd")
    convert(tmp_path / "first.psd", tmp_path / "second.psd")
    tags = "-IPTC:Headline", "-XMP:Title", "-XResolution"
    assert run("exiftool", "-T", *tags, tmp_path / "second.psd").split() == [b"Harbour", b"Boats", b"120"]
    assert Image.open(tmp_path / "second.psd").info["icc_profile"] == profile


def test_colour_management_applies_the_embedded_profile(tmp_path):
    profile = bytearray(ImageCms.ImageCmsProfile(ImageCms.createProfile("sRGB")).tobytes())
    red, blue = profile.index(b"rXYZ"), profile.index(b"bXYZ")
    profile[red], profile[blue] = profile[blue], profile[red]
    convert(save(photo(), tmp_path / "in.jpg", icc_profile=bytes(profile)), tmp_path / "in.psd")
    assert_same(ours(tmp_path / "in.psd", IEColorManagement=True), ours(tmp_path / "in.psd")[..., 2::-1], 2)


@pytest.mark.parametrize("pixels, mode, depth", [
    (raw(1, 2), 1, 8), (b"\0\1\0\3\1\7\10", 1, 8), (b"\0\2abcd", 1, 8), (raw(*range(8)), 7, 16),
], ids=["short", "packed short", "deflated", "multichannel"])
def test_refusals(tmp_path, pixels, mode, depth):
    convert(packed(tmp_path / "in.psd", pixels, mode, depth), tmp_path / "out.png", status=1)


def test_refuses_the_large_document_format_that_imagemagick_reads(tmp_path):
    source = tmp_path / "in.psd"
    run("convert", save(photo(), tmp_path / "in.png"), f"PSB:{source}")
    assert source.read_bytes()[:6] == b"8BPS\0\2"
    assert_same(magick(f"{source}[0]"), photo())
    convert(source, tmp_path / "out.png", status=1)


@pytest.mark.parametrize("native", [False, True])
@pytest.mark.parametrize("pixels, options", [
    (with_alpha(photo()), "-type TrueColorAlpha"), (with_alpha(photo()), "-type TrueColorAlpha -depth 16"),
    (with_alpha(gray()), "-type GrayscaleAlpha")])
def test_a_copy_keeps_the_alpha_channel(tmp_path, pixels, options, native):
    theirs, again = tmp_path / "theirs.psd", tmp_path / "again.psd"
    run("convert", save(pixels, tmp_path / "in.png"), *options.split(), theirs)
    convert(theirs, again, NativePixelFormat=native)
    (layer,) = PSDImage.open(again)
    assert_same(np.asarray(layer.topil().convert("RGBA")), pixels, tolerance=1)
    assert_same(magick(f"{again}[1]"), pixels, tolerance=1)
    # The merged picture carries the alpha too. psd-tools takes its colours for mixed with white, and ImageMagick
    # does not read the alpha of a grey one back as it writes it.
    assert np.array_equal(np.asarray(PSDImage.open(again).topil().convert("RGBA"))[..., 3], pixels[..., 3])
    assert_same(ours(again), pixels, tolerance=1)


def assert_shows(actual, expected):
    """The same alpha, and colours that look alike over any background: times their alpha within a step."""
    assert np.array_equal(actual[..., 3], expected[..., 3])
    weight = expected[..., 3:] / 255
    assert np.abs((actual[..., :3] - expected[..., :3].astype(float)) * weight).max() <= 1


def palette_png(pixels, path, levels):
    Image.fromarray(pixels).convert("P", palette=Image.Palette.ADAPTIVE).save(path, transparency=bytes(levels))
    return path


def png16(pixels, path):
    run("convert", save(pixels, path.with_suffix(".8.png")), "-depth", 16, path)
    return path


# Other programs take the merged colours of an RGB document with transparency for mixed with white, those of a grey
# one as they stand.
PARTIAL = {
    "palette levels": (lambda path: palette_png(poster(4), path, [0, 85, 170, 255]), {}),
    "grey alpha": (lambda path: save(with_alpha(gray()), path), {}),
    "rgba": (lambda path: save(with_alpha(photo()), path), {}),
    "rgba 16": (lambda path: png16(with_alpha(photo()), path), {"NativePixelFormat": True}),
    "grey alpha native": (lambda path: save(with_alpha(gray())[..., [0, 3]], path, mode="LA"), {"NativePixelFormat": True}),
}


@pytest.mark.parametrize("case", PARTIAL)
def test_partial_alpha_shows_in_the_merged_picture(tmp_path, case):
    make, settings = PARTIAL[case]
    source = make(tmp_path / "in.png")
    expected = pillow(source)
    convert(source, tmp_path / "out.psd", **settings)
    document = PSDImage.open(tmp_path / "out.psd")
    assert_same(np.asarray(document[0].topil().convert("RGBA")), expected)
    assert_shows(np.asarray(document.composite().convert("RGBA")), expected)
    assert_shows(magick(f"{tmp_path / 'out.psd'}[0]"), expected)
    assert_same(ours(tmp_path / "out.psd"), expected)


def bilevel_png(path, bits, transparent):
    """Grey of one bit, with the level `transparent` made transparent, which Pillow does not read."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + np.packbits(row).tobytes() for row in bits)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">2I5B", bits.shape[1], bits.shape[0], 1, 0, 0, 0, 0)) +
                     chunk(b"tRNS", struct.pack(">H", transparent)) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
    return path


def test_a_bilevel_picture_keeps_its_transparency(tmp_path):
    """The bitmap mode has no room for alpha, so the picture is written as grey."""
    source = bilevel_png(tmp_path / "in.png", gray(2)[..., 0] // 255, 1)
    assert convert(source, tmp_path / "out.psd", get=["PixelFormat", "HasAlphaChannel"]) == {
        "PixelFormat": 1, "HasAlphaChannel": 1}
    expected = magick(source)
    assert (expected[..., 3] == 0).any()
    document = PSDImage.open(tmp_path / "out.psd")
    assert_same(np.asarray(document[0].topil().convert("RGBA")), expected)
    assert_same(np.asarray(document.composite().convert("RGBA")), expected)
    assert_same(magick(f"{tmp_path / 'out.psd'}[0]"), expected)
    assert_same(ours(tmp_path / "out.psd"), expected)



# Colours and alpha levels of translucent pixels: black, white, and levels down to 1.
TRANSLUCENT = np.array([[[255, 0, 0, 204], [0, 0, 0, 128], [100, 50, 200, 1], [10, 20, 30, 0], [77, 133, 250, 77],
                         [0, 128, 255, 255], [200, 100, 0, 3], [5, 250, 128, 160]]], np.uint8)


def samples(pixels, depth):
    """8-bit pixels at the depth, big-endian."""
    return pixels.astype(">u2") * 257 if depth == 16 else pixels


def planes(pixels):
    """The channels of an array of pixels as a PSD file holds them, one after another."""
    return [plane.tobytes() for plane in np.moveaxis(pixels, 2, 0)]


def layer(name, pixels, depth, at=(0, 0), opacity=255, flags=0):
    """A layer of RGBA pixels with raw channels, at x, y. A name beyond ASCII is given in UTF-8 and in full."""
    height, width = pixels.shape[:2]
    box = (at[1], at[0], at[1] + height, at[0] + width)
    channels = planes(samples(pixels, depth))
    blocks = b"" if name.isascii() else luni(name)
    return record(name.encode(), box, {number: b"\0\0" + channels[number] for number in (-1, 0, 1, 2)}, opacity,
                  flags, blocks=blocks)


def layer_info(layers):
    info = struct.pack(">h", -len(layers)) + b"".join(b"".join(parts) for parts in zip(*layers))
    return info + b"\0" * (-len(info) % 4)


def document(path, pixels, depth, section):
    """An RGB document whose raw merged picture is `pixels`, behind the layer and mask section given."""
    height, width, channels = pixels.shape
    header = b"8BPS" + struct.pack(">H6xHIIHH", 1, channels, height, width, depth, 3)
    path.write_bytes(header + sized(b"") + sized(b"") + sized(section) + b"\0\0" + b"".join(planes(pixels)))
    return path


def matted(depth):
    """The merged picture of TRANSLUCENT as Photoshop stores it, its colours mixed with white, behind two opaque
    layers, so that a flat load reads the merged picture."""
    def make(path):
        white = (1 << depth) - 1
        alpha = samples(TRANSLUCENT[..., 3:], depth).astype(float) / white
        colours = samples(TRANSLUCENT[..., :3], depth) * alpha + white * (1 - alpha)
        mixed = np.dstack([np.round(colours), samples(TRANSLUCENT[..., 3:], depth)])
        mixed = mixed.astype(">u2" if depth == 16 else np.uint8)
        opaque = [layer(name, np.full((1, 1, 4), 255, np.uint8), depth) for name in ("one", "two")]
        return document(path, mixed, depth, sized(layer_info(opaque)) + sized(b""))
    return make


def one_layer(opacity, flags=0):
    """Opaque red in one layer, and the merged picture that it makes at 80 % opacity, mixed with white."""
    def make(path):
        red = np.array([[[255, 0, 0, 255]] * 4], np.uint8)
        merged = np.array([[[255, 51, 51, 204]] * 4], np.uint8)
        info = layer_info([layer("red", red, 8, opacity=opacity, flags=flags)])
        return document(path, merged, 8, sized(info) + sized(b""))
    return make


LAYERS = [("ground", photo(9, 6), (0, 0)), ("ab", with_alpha(poster(20, 5, 4)), (3, 1)),
          ("third", with_alpha(photo(4, 7)), (-2, 2))]


def deep_layers(path):
    """A document of 16 bits per channel whose layers stand, as Photoshop writes them, in a tagged block behind an
    empty layer info and the global layer mask info."""
    info = layer_info([layer(name, pixels, 16, at) for name, pixels, at in LAYERS])
    merged = samples(np.dstack([photo(9, 6)[..., :3], np.full((6, 9), 255, np.uint8)]), 16)
    section = sized(b"") + sized(b"") + b"8BIMLr16" + sized(info)
    return document(path, merged, 16, section)


def named_layers(path):
    """Layers named beyond ASCII and beyond a code page."""
    names = ["Фон", "Слой 1", "漢字 ✓"]
    info = layer_info([layer(name, pixels, 8, at) for name, (_, pixels, at) in zip(names, LAYERS)])
    merged = np.dstack([photo(9, 6)[..., :3], np.full((6, 9), 255, np.uint8)])
    return document(path, merged, 8, sized(info) + sized(b""))


def flat_reads(path, tmp_path):
    """Each program's merged picture."""
    return {"ours": [ours(path)], "psd-tools": [np.asarray(PSDImage.open(path).topil().convert("RGBA"))],
            "ImageMagick": [magick(f"{path}[0]")]}


def layered_reads(path, tmp_path):
    """Each program's layers, by name; ours as psd-tools and ImageMagick read them from our copy."""
    again = tmp_path / "again.psd"
    count = len(copy_layers(path, again))
    theirs = run("identify", "-format", "%l\n", path).decode().splitlines()
    return {"ours": [layer.name for layer in PSDImage.open(again)] + [
                magick(f"{again}[{index + 1}]") for index in range(count)],
            "psd-tools": [layer.name for layer in PSDImage.open(path)] + [
                np.asarray(layer.topil().convert("RGBA")) for layer in PSDImage.open(path)],
            "ImageMagick": theirs[1:] + [magick(f"{path}[{index + 1}]") for index in range(len(theirs) - 1)]}


def within(steps):
    return lambda actual, expected: assert_same(actual, expected, tolerance=steps)


# Other programs take the merged colours of an RGB document with transparency for mixed with white, and unmix them
# rounding down: ImageMagick, in floating point, comes out one lower where the quotient is whole; psd-tools unmixes
# 16-bit colours at 8 bits, which loses most of them at the lowest levels of alpha.
AS_OTHERS_READ = {
    "translucent merged picture": (matted(8), flat_reads, {"ImageMagick": within(1)}),
    "translucent merged picture of 16 bits": (matted(16), flat_reads,
                                              {"ImageMagick": within(1), "psd-tools": assert_shows}),
    "one layer of 80 % opacity": (one_layer(204), flat_reads, {}),
    "one hidden layer": (one_layer(255, flags=2), flat_reads, {}),
    "layers of 16 bits behind the global mask": (deep_layers, layered_reads, {}),
    "layer names beyond ASCII": (named_layers, layered_reads, {}),
}


@pytest.mark.parametrize("case", AS_OTHERS_READ)
def test_read_as_other_programs_read_them(tmp_path, case):
    make, read, comparisons = AS_OTHERS_READ[case]
    reads = read(make(tmp_path / "in.psd"), tmp_path)
    ours = reads.pop("ours")
    for judge, theirs in reads.items():
        assert len(ours) == len(theirs), judge
        for mine, their in zip(ours, theirs):
            if isinstance(mine, str):
                assert mine == their, judge
            else:
                comparisons.get(judge, assert_same)(mine, their)


def test_a_name_in_full_stands_beside_the_record(tmp_path):
    """The record holds what a code page holds of the name."""
    source = packed(tmp_path / "in.psd", raw(1, 2, 3, 4), layers=[
        record(b"Fon", (0, 0, 1, 2), {0: raw(5, 6)}, blocks=luni("Фон")),
        record(b"Grid", (0, 2, 1, 4), {0: raw(7, 8)}, blocks=b"8BIMlyid" + sized(b"\0\0\0\5") + luni("Сетка"))])
    assert [layer.name for layer in PSDImage.open(source)] == ["Фон", "Сетка"]
    assert copy_layers(source, tmp_path / "out.psd") == ["Фон 2x1 at 0,0 opacity 255", "Сетка 2x1 at 2,0 opacity 255"]
