"""Small files that claim huge pictures: each is refused before it takes the memory, with a message that names the
limit on pixels, and a user who wants the picture can raise the limit."""
import struct
import subprocess
import sys
import zlib

import numpy as np
import pytest
from PIL import Image

from pictures import convert, ours
from programs import BIN, measured, run

DEFAULT_LIMIT = 178_956_970


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def bilevel_png(path, width, height):
    """A valid two-colour palette PNG of one bit a pixel: 20000 x 20000 packs into 49 KB."""
    packer = zlib.compressobj(9)
    row = bytes(1 + (width + 7) // 8)
    data = b"".join(packer.compress(row) for _ in range(height)) + packer.flush()
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 1, 3, 0, 0, 0))
                     + png_chunk(b"PLTE", bytes([200, 30, 30, 20, 20, 160])) + png_chunk(b"IDAT", data)
                     + png_chunk(b"IEND", b""))
    return path


def one_tile_code_stream(path, width, height):
    """OpenJPEG's code stream of a small noisy picture, whose size marker then claims one tile of the given size."""
    small = path.with_suffix(".pgm")
    Image.fromarray(np.random.default_rng(1).integers(0, 256, (80, 80), np.uint8)).save(small)
    run("opj_compress", "-i", small, "-o", path)
    data = bytearray(path.read_bytes())
    assert data[:4] == b"\xff\x4f\xff\x51"
    struct.pack_into(">IIIIII", data, 8, width, height, 0, 0, width, height)  # Xsiz, Ysiz, offsets, tile size
    path.write_bytes(data)
    return path


def wide_screen_gif(path, width, height):
    """Two frames of one pixel on a logical screen of the given size, on which they are composed, and a long comment
    that makes the screen plausible."""
    comment = b"\x21\xfe" + b"".join(b"\xff" + bytes(255) for _ in range(1200)) + b"\x00"
    frame = b"\x2c" + struct.pack("<4HB", 0, 0, 1, 1, 0x80) + bytes(6) + b"\x02\x02\x44\x01\x00"
    path.write_bytes(b"GIF89a" + struct.pack("<2HBBB", width, height, 0, 0, 0) + comment + frame * 2 + b"\x3b")
    return path


def deflated_tiff(path, width, height):
    Image.new("1", (width, height)).save(path, compression="tiff_adobe_deflate")
    return path


def refusal(path, **settings):
    words = [word for name, value in settings.items() for word in ("--set", f"{name}={value}")]
    result = subprocess.run([BIN / "lumivex-convert", *words, path, path.with_suffix(".out.bmp")], capture_output=True,
                            timeout=60, env={"QT_QPA_PLATFORM": "offscreen"})
    assert result.returncode == 1
    return result.stderr.decode()


@pytest.mark.parametrize("name, make, size", [
    ("bilevel.png", bilevel_png, (20000, 20000)),
    ("one-tile.j2k", one_tile_code_stream, (16000, 16000)),
    ("wide-screen.gif", wide_screen_gif, (20000, 17500)),
    ("bilevel.tif", deflated_tiff, (20000, 20000)),
])
def test_a_small_file_cannot_claim_a_huge_picture(tmp_path, name, make, size):
    path = make(tmp_path / name, *size)
    assert path.stat().st_size < 400_000
    assert refusal(path) == (f"The picture of {size[0]} x {size[1]} pixels is larger than the limit of "
                             f"{DEFAULT_LIMIT} pixels\n")


def test_a_picture_in_the_densest_coding_of_its_format_loads(tmp_path):
    """OpenJPEG codes a black picture just below the limit in a few hundred bytes, mostly headers. It costs more than
    the default budget to decode, which is raised for it: the density rule alone must let it in."""
    source, path = tmp_path / "black.pgm", tmp_path / "black.j2k"
    with source.open("wb") as picture:
        picture.write(b"P5\n13000 13700\n255\n")
        picture.truncate(picture.tell() + 13000 * 13700)
    run("opj_compress", "-i", source, "-o", path, "-r", 2000, "-n", 6)
    assert path.stat().st_size < 1000
    assert "IEMaxLoadBytes" in refusal(path)
    convert(path, tmp_path / "ours.png", IEMaxLoadBytes=2 << 30)
    run("opj_decompress", "-i", path, "-o", tmp_path / "theirs.pgm")
    Image.MAX_IMAGE_PIXELS = None
    for judged in "ours.png", "theirs.pgm":
        with Image.open(tmp_path / judged) as picture:
            assert picture.size == (13000, 13700) and picture.getextrema() in ((0, 0), ((0, 0),) * 3)


def test_a_code_stream_too_short_for_any_coding_of_its_picture_is_damaged(tmp_path):
    """One byte for each precinct of 2^15 samples square is the least; the limit does not come into it."""
    path = one_tile_code_stream(tmp_path / "line.j2k", 1 << 30, 1)
    assert path.stat().st_size < (1 << 30) >> 15
    assert "limit" not in refusal(path, IEMaxImagePixels=1 << 31)


def many_components(path, count, width, height):
    """OpenJPEG's code stream of small noisy planes, whose size marker then claims the given size in one tile."""
    raw = path.with_suffix(".raw")
    np.random.default_rng(2).integers(0, 256, (count, 40, 40), np.uint8).tofile(raw)
    run("opj_compress", "-i", raw, "-o", path, "-F", f"40,40,{count},8,u")
    data = bytearray(path.read_bytes())
    struct.pack_into(">IIIIII", data, 8, width, height, 0, 0, width, height)
    path.write_bytes(data)
    return path


@pytest.mark.parametrize("count, refused", [(4, False), (16, False), (17, True), (64, True)])
def test_the_codec_takes_no_more_than_the_budget_in_components(tmp_path, count, refused):
    """The codec holds every component in memory, four bytes a sample, though only colours and opacity are read, and
    builds its code blocks and precincts: 70 blocks of 64 x 64 in six resolutions of 500 x 500, each of 352 bytes, and
    six precincts of 224."""
    path = many_components(tmp_path / "planes.j2k", count, 500, 500)
    structures = 70 * 352 + 6 * 224
    budget = 500 * 500 * 4 * (16 + 1) + 16 * structures  # sixteen components and the picture
    if refused:
        needed = -(-((count + 1) * 500 * 500 * 4 + count * structures) // 10**6)
        assert refusal(path, IEMaxLoadBytes=budget) == (
            f"The picture of 500 x 500 pixels, with the codec's {count} components of 32-bit samples, takes {needed} MB "
            f"to load, more than the budget of {budget} bytes (IEMaxLoadBytes)\n")
    else:
        assert ours(path, IEMaxLoadBytes=budget).shape[:2] == (500, 500)


def test_the_limit_is_a_setting(tmp_path):
    path = bilevel_png(tmp_path / "small.png", 100, 100)
    assert refusal(path, IEMaxImagePixels=9999) == "The picture of 100 x 100 pixels is larger than the limit of 9999 pixels\n"
    assert ours(path, IEMaxImagePixels=10000).shape == (100, 100, 4)
    assert convert(path, tmp_path / "out.png", get=["IEMaxImagePixels"]) == {"IEMaxImagePixels": DEFAULT_LIMIT}


def peak_memory(*words):
    """Standard error and the peak resident bytes of lumivex-convert, which fails."""
    status, message, peak = measured(BIN / "lumivex-convert", *words)
    assert status == 1
    return message, peak


def test_a_progressive_jpeg_is_refused_before_its_coefficients_take_memory(tmp_path):
    """libjpeg takes the memory of every coefficient of a progressive picture as it starts to decode."""
    path = tmp_path / "flat.jpg"
    subprocess.run([sys.executable, "-c", "import sys; from PIL import Image; Image.new('RGB', (15000, 15000), "
                    "(120, 30, 200)).save(sys.argv[1], progressive=True, quality=50)", path], check=True, timeout=60)
    assert path.stat().st_size < 2_000_000
    _, baseline = peak_memory(tmp_path / "missing.jpg", tmp_path / "out.bmp")
    message, peak = peak_memory(path, tmp_path / "out.bmp")
    assert message == f"The picture of 15000 x 15000 pixels is larger than the limit of {DEFAULT_LIMIT} pixels\n"
    assert peak - baseline < 100e6  # the coefficients alone would take 675 MB


@pytest.mark.parametrize("width, height, reason", [
    (16, 2_000_000_000, f"The picture of 16 x 2000000000 pixels is larger than the limit of {DEFAULT_LIMIT} pixels"),
    (65535, -65535, f"The picture of 65535 x 65535 pixels is larger than the limit of {DEFAULT_LIMIT} pixels"),
    # the decoder's frames, a converted copy and the picture, 16 bytes a pixel
    (9000, 9000, "A video of 9000 x 9000 pixels takes 1296 MB to load, more than the budget of 1073741824 bytes "
                 "(IEMaxLoadBytes)"),
    (0, 48, "Cannot load {path}: The file holds no video that can be decoded"),
])
def test_a_video_of_an_impossible_frame_size_is_refused_at_once(tmp_path, width, height, reason):
    path = tmp_path / "film.avi"
    run("ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=32x24:rate=5:duration=1", "-c:v", "mpeg4", path)
    data = bytearray(path.read_bytes())
    header = data.index(b"strf") + 8
    struct.pack_into("<ii", data, header + 4, width, height)
    path.write_bytes(data)
    # Before the graph was asked, it was left to time out.
    result = subprocess.run([BIN / "lumivex-convert", path, tmp_path / "out.bmp"], capture_output=True, timeout=5,
                            env={"QT_QPA_PLATFORM": "offscreen"})
    assert (result.returncode, result.stderr.decode()) == (1, reason.format(path=path) + "\n")
