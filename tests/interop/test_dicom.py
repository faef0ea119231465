"""DICOM files made by pydicom and recoded by dcmtk."""
import numpy as np
import pydicom
import pytest
from PIL import Image
from pydicom import encaps, uid
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.pixel_data_handlers.util import apply_color_lut, convert_color_space

from pictures import HEIGHT, WIDTH, assert_same, convert, gray, ours, photo, pillow, poster
from programs import run

SIGNED = np.random.default_rng(1).integers(-2000, 2000, (HEIGHT, WIDTH)).astype("<i2")
LOSSLESS = {
    "implicit": ["dcmconv", "+ti"],
    "explicit": ["dcmconv", "+te"],
    "big-endian": ["dcmconv", "+tb"],
    "bare": ["dcmconv", "+ti", "-F"],
    "rle": ["dcmcrle"],
    "jpeg": ["dcmcjpeg", "+e1"],
    "fragments": ["dcmcjpeg", "+e1", "+fs", 1],
    "no-table": ["dcmcjpeg", "+e1", "-ot"],
    "fragments-no-table": ["dcmcjpeg", "+e1", "+fs", 1, "-ot"],
} | {f"predictor-{n}": ["dcmcjpeg", "+el", "+sv", n] for n in range(1, 8)}


def data_set(pixels, photometric="MONOCHROME2", **elements):
    """Frames, rows, columns and samples are the axes of `pixels`; a plain grey picture may have two."""
    pixels = pixels[None, ..., None] if pixels.ndim == 2 else pixels
    result = Dataset()
    result.NumberOfFrames, result.Rows, result.Columns, result.SamplesPerPixel = pixels.shape
    result.PhotometricInterpretation = photometric
    result.BitsAllocated = result.BitsStored = 8 * pixels.itemsize
    result.PixelRepresentation = int(pixels.dtype.kind == "i")
    if pixels.shape[3] == 3:
        result.PlanarConfiguration = elements.get("PlanarConfiguration", 0)
        pixels = np.moveaxis(pixels, 3, 1) if result.PlanarConfiguration else pixels
    result.add_new("PixelData", "OB" if pixels.itemsize == 1 else "OW", pixels.tobytes() + b"\0" * (pixels.nbytes % 2))
    result.update(elements)
    result.HighBit = result.BitsStored - 1
    return result


def write(path, data, syntax=uid.ExplicitVRLittleEndian):
    data.SOPClassUID, data.SOPInstanceUID = uid.SecondaryCaptureImageStorage, "1.2.3"
    data.file_meta = FileMetaDataset()
    data.file_meta.TransferSyntaxUID = syntax
    data.is_little_endian, data.is_implicit_VR = True, syntax == uid.ImplicitVRLittleEndian
    data.save_as(path, write_like_original=False)
    return path


def recoded(source, command):
    run(*command, source, source.with_name("recoded.dcm"))
    return source.with_name("recoded.dcm")


def our_words(source):
    convert(source, f"{source}.tif", BitsPerSample=16, SamplesPerPixel=1, TIFFPhotometric=1)
    return np.asarray(Image.open(f"{source}.tif"))


def rendered(source, *options):
    run("dcmj2pnm", "+on", *options, source, f"{source}.png")
    return pillow(f"{source}.png")


def stretched(values, white=65535):
    values = values.astype(float)
    return np.trunc((values - values.min()) * white / (values.max() - values.min()))


@pytest.mark.parametrize("coding", LOSSLESS)
def test_signed_words_load_alike_in_every_coding(tmp_path, coding):
    source = write(tmp_path / "in.dcm", data_set(SIGNED, BitsStored=12))
    assert np.array_equal(our_words(recoded(source, LOSSLESS[coding])), stretched(SIGNED))


def test_point_transform(tmp_path):
    words = (SIGNED + 2000).astype("<u2")
    source = write(tmp_path / "in.dcm", data_set(words, WindowCenter=2000, WindowWidth=4000))
    shifted = our_words(recoded(source, ["dcmcjpeg", "+el", "+pt", 3]))
    assert np.array_equal(shifted, our_words(write(source, data_set(words & 0xFFF8, WindowCenter=2000, WindowWidth=4000))))


@pytest.mark.parametrize("coding", ["explicit", "rle", "predictor-5", "fragments", "no-table", "fragments-no-table"])
@pytest.mark.parametrize("photometric, planar", [("RGB", 0), ("RGB", 1), ("YBR_FULL", 0)])
def test_colour_frames(tmp_path, coding, photometric, planar):
    frames = np.stack([poster(256), poster(250), poster(240)])
    frames[:, 0, :2] = [[0, 128, 128], [255, 128, 128]]
    source = write(tmp_path / "in.dcm", data_set(frames, photometric, PlanarConfiguration=planar))
    target = recoded(source, LOSSLESS[coding])
    judged = target
    if coding == "fragments-no-table":  # which the judge cannot take apart; the same code with offsets it can
        judged = tmp_path / "judged.dcm"
        run(*LOSSLESS["fragments"], source, judged)
    for index, frame in (0, 1), (1, 2), (2, 3):
        assert_same(ours(target, index=index), rendered(judged, "+F", frame), tolerance=0 if photometric == "RGB" else 2)
    assert convert(target, tmp_path / "out.png", get=["ImageCount"]) == {"ImageCount": 3}


def palette_colour(pixels, count=256, first=0, bits=16, packed=False):
    """Entries of 16 bits, or of 8 bits one to a word or two to a word."""
    data = data_set(pixels, "PALETTE COLOR")
    for channel in range(3):
        data.add_new(0x00281101 + channel, "US", [count, first, bits])
        table = np.random.default_rng(channel).permutation(65536 if pixels.itemsize == 2 else 256)[:count or 65536]
        entries = table >> 8 if pixels.itemsize == 2 and bits == 8 else table
        dtype = "u1" if packed else "<u2"
        data.add_new(0x00281201 + channel, "OW", (entries * (257 if bits == 16 else 1)).astype(dtype).tobytes())
    return data


def test_colours_keep_their_range_in_every_coding(tmp_path):
    source = write(tmp_path / "in.dcm", data_set(photo()[None] // 2 + 20, "RGB"))
    for coding in "explicit", "rle", "predictor-1":
        assert_same(ours(recoded(source, LOSSLESS[coding])), rendered(source))


@pytest.mark.parametrize("dtype, high_bit", [("u1", 5), ("u1", 7), ("<u2", 11)])
@pytest.mark.parametrize("coding", ["explicit", "rle", "predictor-1"])
def test_colours_of_fewer_bits_reach_the_whole_range(tmp_path, dtype, high_bit, coding):
    data = data_set(((photo() >> 2).astype(dtype) << (high_bit - 5))[None], "RGB", BitsStored=6)
    data.HighBit = high_bit
    source = recoded(write(tmp_path / "in.dcm", data), LOSSLESS[coding])
    assert_same(ours(source), rendered(source))


@pytest.mark.parametrize("coding", ["implicit", "rle", "jpeg"])
@pytest.mark.parametrize("dtype", ["u1", "<u2"])
@pytest.mark.parametrize("count, first, bits, packed", [(256, 0, 16, False), (200, 50, 16, False),
                                                        (256, 0, 8, False), (256, 0, 8, True)])
def test_palette(tmp_path, coding, dtype, count, first, bits, packed):
    pixels = gray()[..., 0].astype(dtype)
    source = write(tmp_path / "in.dcm", palette_colour(pixels, count, first, bits, packed))
    judged = pydicom.dcmread(source)
    expected = apply_color_lut(judged.pixel_array, judged)
    expected = expected >> 8 if expected.dtype == np.uint16 and bits == 16 else expected
    assert_same(ours(recoded(source, LOSSLESS[coding])), expected.astype(np.uint8))
    if dtype == "u1":
        assert_same(ours(source), rendered(source))


def test_window_slope_and_inversion(tmp_path):
    mapping = {"WindowCenter": [40, 400], "WindowWidth": [900, 10], "RescaleSlope": 0.5, "RescaleIntercept": -100}
    source = write(tmp_path / "in.dcm", data_set(SIGNED, "MONOCHROME1", **mapping))
    assert_same(ours(source), rendered(source, "+Wi", 1), tolerance=2)
    write(source, data_set(SIGNED, WindowCenter=0, WindowWidth=1000))  # 0 is a common centre for CT
    assert_same(ours(source), rendered(source, "+Wi", 1), tolerance=2)
    write(source, data_set(SIGNED))
    assert np.array_equal(our_words(source), stretched(SIGNED))
    assert np.all(our_words(write(source, data_set(SIGNED * 0))) == 32768)


# A window that lies wholly above or below the samples makes them black or white, one that holds a flat picture gives
# it its level, and a slope of 0, which would make any picture flat, rescales nothing.
@pytest.mark.parametrize("flat, mapping", [
    (False, {"WindowCenter": 6000, "WindowWidth": 200}),
    (False, {"WindowCenter": -3000, "WindowWidth": 200}),
    (True, {"WindowCenter": 500, "WindowWidth": 201}),
    (True, {"WindowCenter": 300, "WindowWidth": 100}),
    (False, {"WindowCenter": 500, "WindowWidth": 200, "RescaleSlope": 0, "RescaleIntercept": 1000}),
])
def test_windows_that_leave_no_range_to_stretch(tmp_path, flat, mapping):
    words = np.full((HEIGHT, WIDTH), 500) if flat else np.linspace(0, 944, HEIGHT * WIDTH).reshape(HEIGHT, WIDTH)
    source = write(tmp_path / "in.dcm", data_set(words.astype("<u2"), **mapping))
    assert_same(ours(source), rendered(source, "+Wi", 1), tolerance=1)


# A window 1 wide splits the values at its centre less a half, which lies below 0 where the centre is 0 or less.
@pytest.mark.parametrize("centre", [0, -100, 101])
def test_a_window_1_wide_splits_the_values_at_its_centre(tmp_path, centre):
    words = np.linspace(0, 944, HEIGHT * WIDTH).reshape(HEIGHT, WIDTH).astype("<u2")
    mapping = {"WindowCenter": centre, "WindowWidth": 1, "RescaleSlope": 1, "RescaleIntercept": -500}
    source = write(tmp_path / "in.dcm", data_set(words, **mapping))
    assert_same(ours(source), rendered(source, "+Wi", 1), tolerance=0)


def test_a_slope_of_0_rescales_nothing(tmp_path):
    source = write(tmp_path / "in.dcm", data_set(SIGNED, RescaleSlope=0, RescaleIntercept=-100))
    assert np.array_equal(our_words(source), stretched(SIGNED))


@pytest.mark.parametrize("dtype", ["u1", "<u2"])
def test_native_and_coded_bytes_are_windowed_alike(tmp_path, dtype):
    levels = (gray()[..., 0] >> 2).astype(dtype)
    source = write(tmp_path / "in.dcm", data_set(levels, BitsStored=6, WindowCenter=20, WindowWidth=30))
    expected = rendered(source, "+Wi", 1)
    for coding in "explicit", "rle", "predictor-1":
        assert_same(ours(recoded(source, LOSSLESS[coding])), expected, tolerance=1)


@pytest.mark.parametrize("high_bit, signed, coding", [(11, 0, "explicit"), (11, 0, "rle"), (15, 1, "explicit"),
                                                     (13, 1, "big-endian")])
def test_only_the_bits_stored_count(tmp_path, high_bit, signed, coding):
    # What lies around the stored bits, such as an overlay in the bits above them, is not part of the value.
    values = SIGNED if signed else SIGNED + 2000
    low = high_bit - 11
    overlay = np.random.default_rng(2).integers(0, 1 << (4 - low), SIGNED.shape) << (high_bit + 1)
    words = ((values.astype("<i2").view("<u2") & 0xFFF) << low | overlay | (1 << low) - 1).astype("<u2")
    data = data_set(words, BitsStored=12, PixelRepresentation=signed, WindowCenter=int(values.mean()), WindowWidth=3000)
    data.HighBit = high_bit
    source = recoded(write(tmp_path / "in.dcm", data), LOSSLESS[coding])
    assert_same(ours(source), rendered(source, "+Wi", 1), tolerance=1)
    data.WindowCenter = data.WindowWidth = None
    assert np.array_equal(our_words(recoded(write(tmp_path / "in.dcm", data), LOSSLESS[coding])), stretched(values))


def test_byte_samples_in_big_endian_words(tmp_path):
    # Other writers state 8-bit pixel data as OW, whose bytes then change places in pairs; frames of an odd size
    # begin in the middle of a pair.
    for pixels, photometric in (np.stack([gray()[..., :1], gray(5)[..., :1], gray(9)[..., :1]]), "MONOCHROME2"), \
                               (poster(200)[None], "RGB"):
        whole = recoded(write(tmp_path / "in.dcm", data_set(pixels, photometric)), LOSSLESS["big-endian"]).read_bytes()
        start = whole.index(b"\x7f\xe0\x00\x10OB\0\0") + 8
        value = bytearray(whole[start + 4:])
        value[0::2], value[1::2] = value[1::2], value[0::2]
        source = tmp_path / "words.dcm"
        source.write_bytes(whole[:start - 4] + b"OW\0\0" + whole[start:start + 4] + value)
        for index in range(len(pixels)):
            assert_same(ours(source, index=index), rendered(source, "+F", index + 1))


def test_implicit_lengths_that_read_as_letters(tmp_path):
    # The low bytes of a length of 0x4142 are the letters "BA".
    data = data_set(SIGNED, BitsStored=12, ImageComments="A" * 0x4142)
    source = write(tmp_path / "in.dcm", data, uid.ImplicitVRLittleEndian)
    assert b"BA\0\0AAAA" in source.read_bytes()
    assert np.array_equal(our_words(source), stretched(SIGNED))


def test_baseline_jpeg(tmp_path):
    for pixels, photometric in (photo()[None], "RGB"), (gray()[..., 0], "MONOCHROME1"):
        target = recoded(write(tmp_path / "in.dcm", data_set(pixels, photometric)), ["dcmcjpeg", "+eb", "+n1"])
        assert_same(ours(target), rendered(target), tolerance=3)


def test_jpeg_2000_grey_keeps_depth_and_sign(tmp_path):
    SIGNED.tofile(tmp_path / "in.rawl")
    run("opj_compress", "-i", tmp_path / "in.rawl", "-o", tmp_path / "in.j2k", "-n", 2, "-F", f"{WIDTH},{HEIGHT},1,12,s")
    fragments = encaps.encapsulate([(tmp_path / "in.j2k").read_bytes()], fragments_per_frame=3, has_bot=False)
    source = write(tmp_path / "in.dcm", data_set(SIGNED, BitsStored=12, PixelData=fragments), uid.JPEG2000)
    assert np.array_equal(our_words(source), stretched(SIGNED))


def test_frames_without_offsets_are_found_by_their_start(tmp_path):
    frames = np.stack([SIGNED, SIGNED[::-1], SIGNED[:, ::-1]])
    coded = []
    for frame in frames:
        frame.tofile(tmp_path / "in.rawl")
        run("opj_compress", "-i", tmp_path / "in.rawl", "-o", tmp_path / "in.j2k", "-n", 2, "-F", f"{WIDTH},{HEIGHT},1,12,s")
        coded.append((tmp_path / "in.j2k").read_bytes())
    fragments = encaps.encapsulate(coded, fragments_per_frame=3, has_bot=False)
    source = write(tmp_path / "in.dcm", data_set(frames[..., None], BitsStored=12, PixelData=fragments), uid.JPEG2000)
    for index, frame in enumerate(frames):
        convert(source, tmp_path / "out.tif", index=index, BitsPerSample=16, SamplesPerPixel=1, TIFFPhotometric=1)
        assert np.array_equal(np.asarray(Image.open(tmp_path / "out.tif")), stretched(frame))

    # Run-length frames have no mark of their start, so each must be a single fragment.
    rle = pydicom.dcmread(recoded(write(source, data_set(frames[..., None], BitsStored=12)), ["dcmcrle"]))
    split = encaps.encapsulate(list(encaps.generate_pixel_data_frame(rle.PixelData, 3)), 2, has_bot=False)
    rle.PixelData = split
    rle.save_as(source)
    convert(source, tmp_path / "out.png", status=1)
    rle.NumberOfFrames = 2
    rle.PixelData = encaps.encapsulate(coded, 3, has_bot=False)
    write(source, rle, uid.JPEG2000)
    convert(source, tmp_path / "out.png", status=1)


@pytest.mark.parametrize("command", [["dcmconv", "-e"], ["dcmconv", "-e", "+ti"], ["dcmconv", "+e"], ["dcmcrle", "-e"]])
def test_icons_and_long_texts_do_not_derail_the_parse(tmp_path, command):
    data = data_set(SIGNED, IconImageSequence=[data_set(photo(4, 4)[None], "RGB")], TextValue="some text")
    assert np.array_equal(our_words(recoded(write(tmp_path / "in.dcm", data), command)), stretched(SIGNED))


def test_refusals(tmp_path):
    def refused(source):
        convert(source, tmp_path / "out.png", status=1)

    source = tmp_path / "in.dcm"
    refused(write(source, data_set(photo()[None], "YBR_FULL_422")))
    refused(write(source, data_set(photo()[None].astype("<u2"), "RGB")))
    refused(write(source, data_set(gray()[..., 0], "PALETTE COLOR")))
    refused(write(source, data_set(SIGNED, Rows=60000, Columns=60000)))
    refused(write(source, Dataset()))
    baseline = pydicom.dcmread(recoded(write(source, data_set(gray()[..., 0])), ["dcmcjpeg", "+eb"]))
    for syntax in uid.JPEGLosslessSV1, uid.JPEGLSLossless, uid.MPEG2MPML:
        refused(write(source, baseline, syntax))
    # Run-length segments that end before their samples do, whole items each.
    coded = pydicom.dcmread(recoded(write(source, data_set(SIGNED)), LOSSLESS["rle"]))
    frame = next(encaps.generate_pixel_data_frame(coded.PixelData, 1))
    second = int.from_bytes(frame[8:12], "little")
    for shortened in frame[:-100], frame[:8] + (second - 100).to_bytes(4, "little") + frame[12:second - 100] + frame[second:]:
        coded.PixelData = encaps.encapsulate([shortened + bytes(len(shortened) % 2)])
        coded.save_as(source)
        refused(source)
    for coding in "explicit", "rle", "jpeg":
        whole = recoded(write(source, data_set(SIGNED)), LOSSLESS[coding]).read_bytes()
        for cut in (1, 2, 100) if coding == "explicit" else (9, 100):  # behind the fragments, 8 bytes end the sequence
            source.write_bytes(whole[:-cut])
            refused(source)


def test_refuses_deflated_data_sets_and_samples_of_one_bit_that_dcmtk_reads(tmp_path):
    deflated = recoded(write(tmp_path / "in.dcm", data_set(gray()[..., 0])), ["dcmconv", "+td"])
    bits = np.random.default_rng(4).integers(0, 2, (HEIGHT, WIDTH), np.uint8)
    one_bit = data_set(bits, BitsAllocated=1, BitsStored=1)
    one_bit.PixelData = np.packbits(bits, bitorder="little").tobytes()
    one_bit = write(tmp_path / "bits.dcm", one_bit)
    assert pydicom.dcmread(deflated).file_meta.TransferSyntaxUID == uid.DeflatedExplicitVRLittleEndian
    assert_same(rendered(deflated), gray())
    assert_same(rendered(one_bit, "+Wm"), np.dstack([bits * 255] * 3))
    for source in deflated, one_bit:
        convert(source, tmp_path / "out.png", status=1)


@pytest.mark.parametrize("high_bit", [15, 11, 7])
@pytest.mark.parametrize("coding", ["explicit", "big-endian", "rle", "predictor-1"])
@pytest.mark.parametrize("bits, signed", [(8, 0), (6, 1), (1, 0)])
def test_bytes_in_words_come_down_from_their_high_bit(tmp_path, high_bit, coding, bits, signed):
    lowest = -(1 << (bits - 1)) if signed else 0
    levels = np.random.default_rng(bits).integers(lowest, lowest + (1 << bits), (HEIGHT, WIDTH))
    levels[0, :2] = lowest, lowest + (1 << bits) - 1
    mask, shift = (1 << bits) - 1, high_bit + 1 - bits
    around = np.random.default_rng(3).integers(0, 1 << 16, levels.shape) & ~(mask << shift)  # overlays, or noise
    data = data_set(((levels & mask) << shift | around).astype("<u2"), BitsStored=bits, PixelRepresentation=signed)
    data.HighBit = high_bit
    source = recoded(write(tmp_path / "in.dcm", data), LOSSLESS[coding])
    assert_same(ours(source), rendered(source, "+Wm"))  # from the lowest value to the highest, as ours


def encapsulated(frames, photometric, syntax, path, **elements):
    data = data_set(np.zeros((len(frames), HEIGHT, WIDTH, 3 if photometric.startswith(("RGB", "YBR")) else 1),
                             np.uint8), photometric, **elements)
    data.PixelData = encaps.encapsulate(frames)
    return write(path, data, syntax)


def j2k(tmp_path, pixels, *options):
    Image.fromarray(pixels).save(tmp_path / "in.ppm" if pixels.ndim == 3 else tmp_path / "in.pgm")
    run("opj_compress", "-i", tmp_path / ("in.ppm" if pixels.ndim == 3 else "in.pgm"), "-o", tmp_path / "in.j2k", "-n", 2,
        *options)
    return (tmp_path / "in.j2k").read_bytes()


@pytest.mark.parametrize("syntax", [uid.JPEG2000, uid.JPEGBaseline8Bit], ids=["jpeg-2000", "baseline"])
def test_palette_indexes_in_pictures_of_other_codecs(tmp_path, syntax):
    indexes = photo()[..., 1]
    if syntax == uid.JPEG2000:
        frame = j2k(tmp_path, indexes)
    else:
        Image.fromarray(indexes).save(tmp_path / "in.jpg", quality=95)
        frame = (tmp_path / "in.jpg").read_bytes()
    source = tmp_path / "in.dcm"
    data = palette_colour(indexes)
    data.PixelData = encaps.encapsulate([frame])
    write(source, data, syntax)
    judged = pydicom.dcmread(source)
    assert_same(ours(source), (apply_color_lut(judged.pixel_array, judged) >> 8).astype(np.uint8))


def test_signed_palette_indexes(tmp_path):
    values = (photo()[..., 1].astype("<i2") - 400)
    data = data_set(values, "PALETTE COLOR")
    table = np.random.default_rng(5).permutation(256).astype("<u2")
    for channel in range(3):
        data.add_new(0x00281101 + channel, "SS", [256, -400, 16])
        data.add_new(0x00281201 + channel, "OW", (np.roll(table, channel) * 257).astype("<u2").tobytes())
    source = write(tmp_path / "in.dcm", data)
    expected = np.stack([np.roll(table, channel)[values + 400] for channel in range(3)], axis=-1).astype(np.uint8)
    assert_same(ours(source), expected)


def test_luma_and_chroma_of_a_jpeg_2000_code_stream_without_its_colour_transform(tmp_path):
    colors = photo()
    ycc = convert_color_space(colors, "RGB", "YBR_FULL")
    source = encapsulated([j2k(tmp_path, ycc, "-mct", 0)], "YBR_FULL", uid.JPEG2000, tmp_path / "in.dcm")
    assert_same(ours(source), convert_color_space(ycc, "YBR_FULL", "RGB"), tolerance=2)
    # With the transform, the codec gives the colours itself.
    source = encapsulated([j2k(tmp_path, colors)], "YBR_RCT", uid.JPEG2000, tmp_path / "in.dcm")
    assert_same(ours(source), colors)


def test_baseline_rgb_without_a_marker_that_names_it(tmp_path):
    # Photometric RGB says the components are not transformed, whatever the markers say or leave out.
    marked = recoded(write(tmp_path / "in.dcm", data_set(photo()[None], "RGB")), ["dcmcjpeg", "+eb", "+cr"])
    data = pydicom.dcmread(marked)
    frame = next(encaps.generate_pixel_data_frame(data.PixelData))
    start = frame.index(b"\xff\xee")
    unmarked = frame[:start] + frame[start + 2 + int.from_bytes(frame[start + 2:start + 4], "big"):]
    for marker, step in (b"\xff\xc0", 3), (b"\xff\xda", 2):  # the components' names R, G and B become 1, 2 and 3
        first = unmarked.index(marker) + (10 if marker == b"\xff\xc0" else 5)
        for number in range(3):
            unmarked = unmarked[:first + step * number] + bytes([number + 1]) + unmarked[first + step * number + 1:]
    data.PixelData = encaps.encapsulate([unmarked + bytes(len(unmarked) % 2)])
    data.save_as(tmp_path / "unmarked.dcm")
    assert_same(ours(tmp_path / "unmarked.dcm"), rendered(marked))
