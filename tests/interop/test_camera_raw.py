"""Camera RAW: a colour chart goes into a synthetic file of every loader family, and must come out again."""
import struct
from dataclasses import dataclass, replace
from typing import Callable

import numpy as np
import pytest

import camera_files as pack
from camera_files import at, bits, fields, tiff, words
from pictures import convert, photo

# Two rows of three patches: what each of the four colour indexes measures, as a share of the full range.
CHART = np.array([[[.40, .40, .40, .40], [.36, .12, .08, .20], [.10, .34, .14, .25]],
                  [[.08, .16, .38, .12], [.30, .28, .06, .33], [.11, .10, .12, .09]]])

CAMERA_RAW = 20
RGGB, GRBG, BGGR = 0x94949494, 0x61616161, 0x16161616

E950 = [[-1.93628, 1.800443, -1.448486, 2.584324], [1.405365, -0.524955, -0.28909, 0.40868],
        [-1.204965, 1.082304, 2.941367, -1.818705]]
SONY = [[1.321918, 0, 0.149829, -0.471747], [-0.288764, 1.129213, -0.486517, 0.646067],
        [0.061336, -0.199343, 1.138007, 0]]
DC20 = [[1.625, 0.375, -0.875, -0.125], [-0.125, 0.625, 0.625, -0.125], [-0.125, -0.875, 0.375, 1.625]]


def four_color_matrix():
    filters = np.array([[.11, .86, .08], [.50, .29, .51], [.11, .92, .75], [.81, .98, .08]])
    total = sum(np.insert(np.linalg.inv(np.delete(filters, k, axis=0)), k, 0, axis=1) for k in range(4))
    return total / total.sum(axis=1, keepdims=True)


GMCY = four_color_matrix()


@dataclass
class Camera:
    name: str
    pack: Callable  # from the frame's samples to the file
    shape: tuple = (48, 80)  # visible
    depth: int = 12
    pattern: int = RGGB
    balance: tuple = (1, 1, 1, 1)
    matrix: object = None
    margins: tuple = ((0, 0), (0, 0))
    black: int = 0
    white: int = 0x4000
    tolerance: int = 2

    def patches(self):
        return np.round(CHART * 2**self.depth).astype(int)

    def layers(self):
        y, x = np.ogrid[:self.shape[0], :self.shape[1]]
        return self.patches().astype(np.int32)[y * 2 // self.shape[0], x * 3 // self.shape[1]]

    def file(self):
        y, x = np.ogrid[:self.shape[0], :self.shape[1]]
        colors = self.pattern >> (y[:8] * 4 + x % 2 * 2) & 3
        tiles = self.patches().astype(np.int32)[:, x * 3 // self.shape[1], colors]
        mosaic = tiles[y[:, 0] * 2 // self.shape[0], y[:, 0] % 8]
        return self.pack(np.pad(mosaic, self.margins) + self.black)

    def linear(self):
        values = np.minimum(self.patches() * 2**(14 - self.depth) * np.array(self.balance), self.white)
        return values[..., :3] if self.matrix is None else np.clip(values @ np.transpose(self.matrix), 0, self.white)


def developed(linear, gamma=0.6, brightness=1):
    """The brightest patch sets the white point, and the curve works on the length of a colour."""
    length = np.linalg.norm(linear, axis=2, keepdims=True)
    return np.minimum(linear / length * (length / length.max())**gamma * 442 * brightness, 255)


def load(tmp_path, file, **options):
    """The camera's name, and the picture on a scale up to 255."""
    source, target = tmp_path / "photo.raw", tmp_path / "photo.ppm"
    source.write_bytes(file)
    format_id = CAMERA_RAW if file.startswith(b"BM") else None  # detection would take it for a BMP file
    name = convert(source, target, format_id=format_id, get=["RAWCamera"], **options)["RAWCamera"]
    data = target.read_bytes()
    width, height, top = map(int, data[:100].split()[1:4])
    assert top == (65535 if options.get("NativePixelFormat") else 255)
    kind = np.dtype(">u2" if top > 255 else "u1")
    pixels = np.frombuffer(data[-width * height * 3 * kind.itemsize:], kind).reshape(height, width, 3)
    return name, pixels if top == 255 else pixels >> 8


def assert_chart(picture, expected, tolerance=2):
    height, width, _ = picture.shape
    centres = picture[np.ix_([height // 4, height * 3 // 4], [width // 6, width // 2, width * 5 // 6])]
    assert np.abs(centres - expected).max() <= tolerance, (centres, expected)


def refuses(tmp_path, file):
    (tmp_path / "bad.raw").write_bytes(file)
    convert(tmp_path / "bad.raw", tmp_path / "bad.ppm", format_id=CAMERA_RAW, status=1)


def in_tiff(maker, model, encode, **tags):
    return lambda samples: tiff(maker, model, samples.shape, encode(samples), **tags)


def powershot_600(samples):
    groups = fields(samples).reshape(-1, 8)
    low = groups & 3
    packed = np.insert(groups >> 2, [1, 8], np.stack([low[:, :4] @ [64, 16, 4, 1], low[:, 4:] @ [1, 4, 16, 64]], 1), 1)
    return pack.ciff("PowerShot 600", packed.astype(np.uint8).tobytes())


def nikon_halves(size):
    return lambda s: at((0, bits(s[0::2], 12)), (size // 2, bits(s[1::2], 12)), (size, b""))


def nikon_e990(samples):
    return at((0, nikon_halves(4771840)(samples)), (2383920, b"\x55" * 2000))


def nikon_swapped(size, gap):
    def encode(samples):
        even, odd = (pack.swapped(bits(field | 3, 12), 4) for field in (samples[0::2], samples[1::2]))
        return (even + bytes(gap) + odd).ljust(size, b"\1")
    return encode


def nikon_d100(samples, raw={}):
    data = pack.padded_rows(bits(samples, 12), 15, 1)
    return tiff("NIKON TEST", "NIKON D100 ", (48, 74), data, raw={259: 34713} | raw, order=">")


def nikon_d70(samples, note={}, raw={}):
    curve = bytes(2) + words([300] * 4 + [2048]) + words(np.arange(2048) * 2)
    return tiff("NIKON TEST", "NIKON D70", samples.shape, pack.nikon_compressed(samples // 2, 300),
                raw={259: 34713} | raw, main=pack.nikon_note({150: curve} | note), order=">")


def olympus(model, encode, main={}):
    return lambda s: tiff("OLYMPUS TEST", model, (0, 0), encode(s), main={256: s.shape[1], 257: len(s)} | main)


def sliced(samples):
    return pack.lossless_jpeg(np.concatenate([s.ravel() for s in np.hsplit(samples, [1680, 3360])]).reshape(-1, 5108))


def nucore(signature, prefix=0, width=None):
    def encode(samples):
        sizes = struct.pack("<IIII", 54, 40, width or samples.shape[1], len(samples))
        return at((0, signature), (10, sizes), (38, struct.pack("<II", 2834, 2834)), (54 + prefix, words(samples, "<")))
    return encode


def nucore_fields(samples):
    rows = np.stack(np.split(samples[::-1], 2), axis=1).reshape(samples.shape)
    return nucore(b"BM", width=2597)(rows)


def rollei(samples):
    direct, spare = np.split(samples.ravel(), [samples.size * 5 // 8])
    spare = spare.reshape(-1, 3) @ [1 << 20, 1 << 10, 1]
    lines = ["DSC-Image", "HDR=1024", "X  =80", "Y  =48", "TX =4", "TY =3", "EOHD"]
    return at((0, "".join(line.ljust(128, "\0") for line in lines).encode()),
              (1048, words(direct.reshape(-1, 5) | (spare[:, None] >> [24, 18, 12, 6, 0] & 63) << 10)))


def phase_one(samples):
    first, second = samples[:, 0::2], samples[:, 1::2]
    pairs = np.dstack([(first & 0x5555 | second & 0xAAAA) ^ 0x1234, (first & 0xAAAA | second & 0x5555) ^ 0xBEEF])
    data = words(pairs)
    return at((0, b"MMMMRawT" + struct.pack(">I", len(data)) + data),
              (len(data) + 148, struct.pack(">I12xI", samples.shape[1], len(samples))),
              (len(data) + 308, words([0x1234, 0xBEEF])))


def ixpress(samples):
    head = pack.tiff_head({256: 680, 257: 680, 330: {256: samples.shape[1], 257: len(samples)}})
    return at((0, head), (49384, words(np.pad(samples[::-1, ::-1], ((0, 0), (0, 4090 - samples.shape[1]))))))


def sony(samples):
    return at((0, pack.tiff_head({271: "Test", 272: "DSC-F828"})), (200896, b"\2"), (200903, struct.pack(">I", 77)),
              (164600, pack.sony_cipher(at((22, struct.pack("<I", 0xC0FFEE42)), (40, b"")), 77)),
              (862144, pack.sony_cipher(words(samples), 0xC0FFEE42)))


def kodak_65000(samples):
    def block(values, uncoded):
        if not uncoded:
            return pack.nibble_block(values - np.pad(values[:-2], (2, 0)))
        groups = values.reshape(-1, 8)
        tops = np.stack([groups[:, i % 2] >> 8 - i // 2 * 4 & 15 for i in range(6)], axis=1)
        return words(groups[:, 2:] | tops << 12)

    # Row 36 begins with samples that hold the nibble 15, which no length can be; so it may go uncoded.
    rows = [block(row[:256], y == 36) + block(row[256:], False) for y, row in enumerate(samples)]
    return tiff("Kodak", "DCS760C", samples.shape, b"".join(rows), raw={259: 65000, 262: 32803})


def dc120_rotated(samples):
    return np.array([np.roll(row, y * [162, 192, 187, 92][y % 4] + [0, 636, 424, 212][y % 4])
                     for y, row in enumerate(samples)], np.uint8).tobytes()


def dc120_jpeg(samples):
    red, green, blue = samples[0::2, 1::2], samples[0::2, 0::2], samples[1::2, 0::2]
    return pack.swapped(pack.jpeg(np.dstack([red, green, blue]).repeat(2, axis=1)))


def as_bytes(samples):
    return samples.astype(np.uint8).tobytes()


def right(columns):
    return (0, 0), (0, columns)


MINOLTA = (1.42, 1, 1.25, 1)
D70 = Camera("NIKON D70", nikon_d70)
LEAF = Camera("Leaf Test", in_tiff("", "Test", words, main={256: 80, 257: 48, 324: pack.SENSOR_OFFSET}), depth=14)
A5 = Camera("Canon PowerShot A5", lambda s: pack.ciff("PowerShot A5", pack.swapped(bits(s, 10))), (776, 960), 10,
            0x1E4E1E4E, (1.5842, 1.2966, 1.0419, 1), GMCY, right(32), black=40)

CAMERAS = [
    Camera("Canon PowerShot 600", powershot_600, (613, 854), 10, 0xE1E4E1E4, (1.137, 1.257, 1, 1), GMCY, right(42), 30),
    A5,
    Camera("Canon EOS 20D", in_tiff("Canon", "Canon EOS 20D", pack.lossless_jpeg), (2348, 3522),
           balance=(1.95, 1, 1.36, 1), margins=((12, 0), (74, 0)), black=128),
    Camera("Canon EOS-1Ds Mark II", in_tiff("Canon", "Canon EOS-1Ds Mark II", sliced), (24, 5108), pattern=GRBG),
    Camera("Canon EOS 350D DIGITAL", lambda s: pack.cr2("Canon EOS 350D DIGITAL", pack.lossless_jpeg(s)), pattern=GRBG),
    Camera("Canon EOS-1Ds Mark II", lambda s: pack.cr2("Canon EOS-1Ds Mark II", sliced(s)), (24, 5108), pattern=GRBG),
    D70,
    Camera("NIKON D100", nikon_d100, (48, 77), 12, GRBG, (2.374, 1, 1.677, 1), margins=right(3), white=15632),
    Camera("NIKON E990", nikon_e990, (1540, 2064), 12, 0xB4B4B4B4, (1.196, 1.246, 1.018, 1), E950),
    Camera("NIKON E995", lambda s: at((0, nikon_halves(4771840)(s)), (2383920, bytes(range(250)) * 8)),
           (1540, 2064), 12, 0xE1E1E1E1, (1.253, 1.178, 1, 1.035), GMCY),
    Camera("NIKON E2100", nikon_swapped(2940928, 8792), (1206, 1616), balance=(1.945, 1, 1.04, 1)),
    Camera("NIKON E2500", nikon_halves(2940928), (1204, 1616), 12, 0x4B4B4B4B, (1.3, 1.3, 1, 1.148), GMCY),
    Camera("NIKON E4300", nikon_halves(5869568), (1710, 2288), pattern=BGGR),
    Camera("Minolta DiMAGE Z2", nikon_swapped(5869568, 424), (1710, 2288), pattern=BGGR),
    Camera("NIKON E950", in_tiff("NIKON", "E950", lambda s: pack.padded_rows(bits(fields(s), 10), 100, 28)),
           (49, 80), 10, matrix=np.array(E950) * [1, 1, 1, 0]),
    Camera("Minolta Test", lambda s: pack.minolta("Test", s.shape, words(s)), balance=MINOLTA),
    Camera("Minolta DiMAGE A1", lambda s: pack.minolta("DiMAGE A1", s.shape, bits(s, 12)), balance=MINOLTA),
    Camera("Minolta DiMAGE G5",
           lambda s: at((0, pack.tiff_head({271: "Minolta", 272: "DiMAGE G5"})), (4016, words(s))),
           (1956, 2607), 10, GRBG, MINOLTA, margins=right(17)),
    Camera("OLYMPUS E-1", olympus("E-1", lambda s: words(s << 4, "<"))),
    Camera("OLYMPUS E-20 TEST", olympus("E-20 TEST", lambda s: words(s << 4))),
    Camera("OLYMPUS C5050Z", olympus("C5050Z", lambda s: at((0, bits(s[0::2], 12)), (4096, bits(s[1::2], 12))))),
    LEAF,
    Camera("Casio QV-2000UX", in_tiff("Casio", "QV-2000UX", as_bytes), depth=8),
    Camera("Casio QV-5700", in_tiff("Casio", "QV-5700", lambda s: pack.padded_rows(bits(s, 10), 100, 3132)), depth=10),
    Camera("Nucore RAW", nucore(b"BR")),
    Camera("Nucore BMQ", nucore(b"BM", prefix=4096)),
    Camera("Nucore BMQ", nucore_fields, (48, 2598)),
    Camera("Rollei d530flex", rollei, depth=10),
    Camera("Phase One LightPhase", phase_one, (2048, 3080), 14, balance=(1.331, 1, 1.154, 1),
           margins=((5, 7), (22, 2))),
    Camera("Imacon Ixpress", ixpress, depth=14),
    Camera("Test DSC-F828", sony, (2460, 3288), 14, 0xB4B4B4B4, (1.512, 1.02, 1.405, 1), SONY, ((0, 0), (5, 67)), 500),
    Camera("Kodak DC20", lambda s: (bytes(257) + as_bytes(s)).ljust(62464, b"\0"), (242, 249), 8, 0x8D8D8D8D,
           np.array([1, 1.179, 1.209, 1.036]), DC20, right(7)),
    Camera("Kodak DCS620C", in_tiff("Kodak", "DCS620C", as_bytes, raw={291: list(range(0, 4096, 16))}), depth=8,
           pattern=GRBG, balance=(1, 1.002, 1.818, 1), black=11),
    Camera("Kodak DCS760M", in_tiff("Kodak", "DCS760M", as_bytes, raw={291: list(range(0, 4096, 16))}), depth=8,
           pattern=0, matrix=[[1, 0, 0, 0]] * 3),
    Camera("Kodak DCS760C", kodak_65000, (48, 300), pattern=GRBG),
    Camera("Kodak DC120", in_tiff("Kodak", "DC120 TEST", dc120_rotated), (976, 848), 8, GRBG),
    Camera("Kodak DC120", in_tiff("Kodak", "DC120 TEST", dc120_jpeg, raw={259: 7}), (976, 848), 8, GRBG, tolerance=5),
]


@pytest.mark.parametrize("camera", CAMERAS, ids=lambda camera: camera.name)
def test_the_chart_comes_back(tmp_path, camera):
    file, expected = camera.file(), developed(camera.linear())
    height, width = camera.shape
    trimmed, halved = (height - 2, width - 2), ((height + 1) // 2, (width + 1) // 2)
    if camera.pattern == 0:
        trimmed = halved = camera.shape
    for options, shape in ({}, trimmed), ({"NativePixelFormat": True}, trimmed), ({"RAWHalfSize": True}, halved):
        name, picture = load(tmp_path, file, **options)
        assert (name, picture.shape[:2]) == (camera.name + " ", shape)
        assert_chart(picture, expected, camera.tolerance)
        if shape == trimmed:  # a wrong margin shows in the corners
            assert np.abs(picture[np.ix_([0, -1], [0, -1])] - expected[:, ::2]).max() <= camera.tolerance
    refuses(tmp_path, file[:len(file) * 9 // 10])


# The directory of the sensor data may name its compression, bits per sample, sample format (339) and fill order (266),
# in the raw sub-directory or, for Canon and Olympus, in the main chain. A coding that the camera's loader does not decode is refused; those that it
# does still load.
@pytest.mark.parametrize("name, packing, decoded, refused", [
    ("NIKON D100", lambda tags: lambda s: nikon_d100(s, tags), [{258: 12}], [{259: 8}, {259: 5}, {258: 16}, {339: 2}]),
    ("NIKON D70", lambda tags: lambda s: nikon_d70(s, raw=tags), [{258: 12}], [{259: 8}, {259: 7}, {258: 14}]),
    ("OLYMPUS E-1", lambda tags: olympus("E-1", lambda s: words(s << 4, "<"), tags),
     [{259: 1, 258: 12, 339: 1, 266: 1}], [{259: 8}, {259: 7}, {259: 34713}, {258: 8}, {339: 3}, {266: 2}]),
    ("Canon EOS 20D", lambda tags: in_tiff("Canon", "Canon EOS 20D", pack.lossless_jpeg, main=tags), [{259: 6}],
     [{259: 8}, {259: 34713}, {259: 1}]),
    ("Casio QV-5700", lambda tags: in_tiff("Casio", "QV-5700", lambda s: pack.padded_rows(bits(s, 10), 100, 3132),
                                           raw=tags), [{259: 1, 258: 10}], [{259: 5}, {258: 12}]),
    ("Casio QV-2000UX", lambda tags: in_tiff("Casio", "QV-2000UX", as_bytes, raw=tags), [{258: 8}],
     [{258: 16}, {259: 32773}, {266: 2}]),
])
def test_a_coding_that_the_loader_does_not_decode_is_refused(tmp_path, name, packing, decoded, refused):
    camera = next(camera for camera in CAMERAS if camera.name == name)
    for tags in decoded:
        assert_chart(load(tmp_path, replace(camera, pack=packing(tags)).file())[1], developed(camera.linear()),
                     camera.tolerance)
    for tags in refused:
        refuses(tmp_path, replace(camera, pack=packing(tags)).file())


def test_a_sensor_with_tall_pixels_has_its_rows_doubled(tmp_path):
    camera = Camera("", in_tiff("NIKON", "NIKON D1X", lambda s: bits(s, 12)), (24, 4024), 12, BGGR, (1.91, 1, 1.22, 1),
                    margins=right(4))
    _, picture = load(tmp_path, camera.file())
    assert picture.shape[:2] == (44, 4022) and (picture[0::2] == picture[1::2]).all()
    assert_chart(picture, developed(camera.linear()))


def test_kodak_lossless_takes_its_darkest_sample_as_black(tmp_path):
    def encode(samples):
        samples[0, 0] = 200
        return pack.lossless_jpeg(samples)

    camera = Camera("", in_tiff("KODAK", "DCS520C", encode, raw={259: 7}), pattern=GRBG, black=200)
    assert_chart(load(tmp_path, camera.file())[1], developed(camera.linear()))


def test_kodak_luminance_and_chrominance(tmp_path):
    camera = Camera("", None, (48, 150))
    blocks = []
    for row in camera.layers()[::2, ::2]:
        for red, green, blue, _ in (row[:64].T, row[64:].T):
            luma, cb, cr = (np.diff(values, prepend=0) for values in (green, blue - green, red - green))
            deltas = np.stack([luma, 0 * luma, luma, 0 * luma, cb, cr], axis=1).ravel()
            blocks.append(pack.nibble_block(np.pad(deltas, (0, len(deltas) % 4))))
    file = tiff("Kodak", "ProBack", (47, 149), b"".join(blocks), raw={259: 65000})
    _, picture = load(tmp_path, file, RAWHalfSize=True)
    assert picture.shape[:2] == (48, 150)
    assert_chart(picture, developed(camera.linear()))


def diagonal(camera, last_column, block, site):
    """The rows of a sensor that stands on a corner. site(row, column) is where a sample lies in the turned frame."""
    row, column = np.ogrid[:block[0], :last_column + 1]
    y, x = site(row, column)
    patch = (row * 2 // block[0], column * 3 // (last_column + 1))
    return camera.patches()[(*patch, camera.pattern >> (y % 8 * 4 + x % 2 * 2) & 3)] + camera.black


@pytest.mark.parametrize("model, skip, block, first, last, shift", [
    ("FinePix S5000", 11824, (2152, 1472), 0, 1423, 0),
    ("FinePix S7000", 0, (3080, 2048), 0, 2047, 0),
    ("FinePix F700", 0, (2168, 2944), 16, 1439, 2),
])
def test_diagonal_sensors_are_turned(tmp_path, model, skip, block, first, last, shift):
    camera = Camera("", None)
    rows = diagonal(camera, last, block, lambda r, c: (last - c + r // 2, c + (r + 1) // 2)) << shift
    data = bytes(skip) + words(np.pad(rows, ((0, 0), (first, block[1] - first - last - 1))))
    name, picture = load(tmp_path, pack.fujifilm(model, data), RAWHalfSize=True)
    assert name == f"FUJIFILM {model} "
    assert_chart(picture, developed(camera.linear()))


def test_the_s2_pro_comes_out_upright(tmp_path):
    camera = Camera("", None, pattern=GRBG, balance=(1.424, 1, 1.718, 1), black=128)
    rows = diagonal(camera, 2879, (2144, 2944), lambda r, c: (r + (c + 1) // 2, 2143 - r + c // 2))
    file = pack.fujifilm("FinePixS2Pro", bytes(141376) + words(np.pad(rows, right(64))))
    for options, shape in ({"NativePixelFormat": True}, (2880, 4288)), ({"RAWHalfSize": True}, (1440, 2144)):
        name, picture = load(tmp_path, file, **options)
        assert name == "FUJIFILM FinePixS2Pro " and np.abs(np.subtract(picture.shape[:2], shape)).max() <= 8
        assert_chart(np.rot90(picture), developed(camera.linear()))


def test_three_layers(tmp_path):
    layers = np.array([[[1900, 2000, 1900], [1500, 1200, 900], [900, 1250, 1150]],
                       [[600, 800, 1100], [1500, 1600, 1200], [500, 520, 500]]])
    visible = layers.repeat(378, axis=0).repeat(379, axis=1)[:, :1136]
    file = pack.foveon("Test", np.pad(visible, ((2, 5), (8, 8), (0, 0))))
    name, picture = load(tmp_path, file, RAWHalfSize=True)
    assert (name, picture.shape[:2]) == ("SIGMA Test ", (756, 1136))

    # Inside a patch nothing is sharpened or smoothed, and only the corrections of colour are left.
    weights = np.array([[4141, 37726, 11265, -30437, 16066, -41102, 326, -413, 362],
                        [1770, -1316, 3480, -2139, 213, -4998, -2381, 3496, -2008],
                        [-3838, -24025, -12968, 20144, -12195, 30272, -631, -2025, 822]])
    x = layers / 2**14
    terms = np.dstack([x**2, x[..., [0, 0, 1]] * x[..., [1, 2, 2]], x**3])
    linear = (layers + terms @ weights.T) * [1.0321, 1, 1.1124] - [21, 22, 21]
    linear = linear - np.clip(linear - linear @ [[.25], [.5], [.25]], -8, 8)
    linear = np.maximum(linear @ np.transpose([[7576, -2933, 1279], [-11594, 29911, -12394], [4000, -18850, 20772]]), 0)
    matrix = [[2.034395, -0.727533, -0.3067457], [-0.2287194, 1.231793, -0.0028293], [-0.0086152, -0.153336, 1.161781]]
    assert_chart(picture, developed(np.clip(linear / 2**13 @ np.transpose(matrix) * [1.179, 1, 0.713], 0, 5600)), 4)
    refuses(tmp_path, at((0, file), (252, struct.pack("<I", 800))))


def test_exposure_and_colour_options(tmp_path):
    options = {"RAWRedMultiplier": 0.5, "RAWBlueMultiplier": 1.2, "RAWGamma": 1, "RAWBright": 0.8}
    for camera in LEAF, A5:
        _, picture = load(tmp_path, camera.file(), RAWFourColorRGB=True, RAWQuickInterpolate=False, **options)
        assert_chart(picture, developed(np.minimum(camera.linear() * [0.5, 1, 1.2], 0x4000), 1, 0.8))


def test_white_balance_by_the_average(tmp_path):
    camera = Camera("", nucore(b"BR"), (48, 96))
    means = camera.linear().mean(axis=(0, 1))
    assert_chart(load(tmp_path, camera.file(), RAWUseAutoWB=True)[1], developed(camera.linear() / means))


def a5_with(records):
    return replace(A5, pack=lambda s: pack.ciff("PowerShot A5", pack.swapped(bits(s, 10)), records))


def white_sample(camera, levels):
    y, x = np.ogrid[:8, :8]
    values = np.array(levels)[camera.pattern >> (y * 4 + x % 2 * 2) & 3] + camera.black
    masked = np.frombuffer(bits(values, 10), ">u2") ^ np.resize([0x6B2D, 0x1C58], 40)
    return struct.pack("<HIIH", 0, 0x80008, 1, 10) + words(masked, "<")


def shot(balance):
    return {0x102A: words([0] * 7 + [balance], "<")}


@pytest.mark.parametrize("camera", [
    replace(D70, pack=lambda s: nikon_d70(s, {151: bytes(20) + words([300, 200, 100, 200])})),
    replace(D70, pack=lambda s: nikon_d70(s, {12: struct.pack(">4I", 3, 2, 1, 2)})),
    replace(LEAF, pack=lambda s: pack.minolta("Test", s.shape, words(s >> 2), (300, 200, 100, 50))),
    replace(LEAF, pack=in_tiff("Test", "DIGILUX 2", lambda s: words(s << 2, "<"), main={17: [384], 18: [128]})),
    a5_with(shot(2) | {0x0032: bytes(104) + words([200, 300, 100, 200], "<")}),
    a5_with(shot(2) | {0x10A9: bytes(18) + words([300, 200, 200, 100], "<")}),
])
def test_white_balance_as_recorded(tmp_path, camera):
    expected = replace(camera, balance=(1.5, 1, 0.5, 1)).linear()
    assert_chart(load(tmp_path, camera.file(), RAWUseCameraWB=True)[1], developed(expected))


def test_canon_white_sample_and_automatic_balance(tmp_path):
    sampled = a5_with(shot(6) | {0x102C: bytes(128), 0x1030: white_sample(A5, [400, 600, 500, 300])})
    assert_chart(load(tmp_path, sampled.file(), RAWUseCameraWB=True)[1],
                 developed(replace(A5, balance=(1.5, 1, 1.2, 2)).linear()))
    automatic = a5_with(shot(0)).file()
    assert (load(tmp_path, automatic, RAWUseCameraWB=True)[1] == load(tmp_path, automatic, RAWUseAutoWB=True)[1]).all()


def test_the_smallest_thumbnail_loads_where_the_sensor_data_cannot(tmp_path):
    records = {0x1031: words([0, 2144, 1560], "<"), 0x1835: bytes(4), 0x2007: pack.jpeg(photo(64, 48)),
               0x2008: pack.jpeg(photo(32, 24))}
    file = pack.ciff("PowerShot G1", bytes(10**6), records)
    name, picture = load(tmp_path, file, RAWGetExifThumbnail=True)
    assert name == "Canon PowerShot G1 " and np.abs(picture - photo(32, 24).astype(int)).max() <= 4
    refuses(tmp_path, file)


def test_without_a_thumbnail_the_sensor_data_is_decoded(tmp_path):
    for camera in A5, D70:
        _, picture = load(tmp_path, camera.file(), RAWGetExifThumbnail=True, RAWAutoAdjustColors=True)
        assert_chart(picture, developed(camera.linear()))


def test_colours_are_matched_to_the_thumbnail_of_a_tiff(tmp_path):
    thumbnail = {256: 4, 257: 4, 258: [8, 8, 8], 259: [1], 262: [2], 273: 16000, 277: [3], 278: 4, 279: 48}
    file = replace(D70, pack=in_tiff("NIKON", "NIKON D1", lambda s: bits(s, 12), main=thumbnail)).file()
    file = at((0, file), (16000, bytes([200, 100, 50] * 16)))
    assert load(tmp_path, file, RAWGetExifThumbnail=True)[1].tolist() == [[[200, 100, 50]] * 4] * 4
    _, picture = load(tmp_path, file, RAWAutoAdjustColors=True)
    assert picture.shape[:2] == (46, 78) and np.abs(picture[12, 12] - [200, 100, 50]).max() <= 1


@pytest.mark.parametrize("file", [
    tiff("NIKON", "NIKON D1", (48, 80), bytes(9000), main={305: "Adobe Test"}),
    tiff("NIKON", "NIKON D1", (48, 0), bytes(9000)),
    tiff("NIKON", "NIKON D1", (60000, 60000), bytes(9000)),
    tiff("Kodak", "DCS760C", (48, 80), bytes(9000), raw={259: 5}),
    tiff("Canon", "Canon EOS-1D", (48, 80), b"\xFF\xD8" + bytes(9000)),
    tiff("Canon", "Canon EOS-1D", (48, 80), bytes(9000)),
    pack.cr2("Canon EOS 350D DIGITAL", bytes(9000)),
    tiff("Canon", "Canon EOS 350D DIGITAL", (96, 80), pack.lossless_jpeg(np.full((48, 80), 2048))),
    tiff("Kodak", "DC50", (48, 80), bytes(90000)),
    tiff("Kodak", "DC120", (48, 80), pack.swapped(pack.jpeg(photo())), raw={259: 7}),
    bytes(2465792),
], ids=["edited", "no sensor", "huge", "unknown compression", "no marker", "no JPEG", "no size, no JPEG",
        "frame larger than its data", "no token trees", "small JPEG", "size unknown"])
def test_what_cannot_be_decoded_is_refused(tmp_path, file):
    refuses(tmp_path, file)
