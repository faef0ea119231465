"""DICOM files made by pydicom and recoded by dcmtk."""
import numpy as np
import pydicom
import pytest
from PIL import Image
from pydicom import encaps, uid
from pydicom.dataset import Dataset, FileMetaDataset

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
    data.is_little_endian, data.is_implicit_VR = True, False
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


@pytest.mark.parametrize("coding", ["explicit", "rle", "predictor-5", "fragments", "no-table"])
@pytest.mark.parametrize("photometric, planar", [("RGB", 0), ("RGB", 1), ("YBR_FULL", 0)])
def test_colour_frames(tmp_path, coding, photometric, planar):
    frames = np.stack([poster(256), poster(250), poster(240)])
    frames[:, 0, :2] = [[0, 128, 128], [255, 128, 128]]
    source = write(tmp_path / "in.dcm", data_set(frames, photometric, PlanarConfiguration=planar))
    target = recoded(source, LOSSLESS[coding])
    for index, frame in (0, 1), (1, 2), (9, 3):
        assert_same(ours(target, index=index), rendered(target, "+F", frame), tolerance=0 if photometric == "RGB" else 2)
    assert convert(target, tmp_path / "out.png", get=["ImageCount"]) == {"ImageCount": 3}


@pytest.mark.parametrize("coding", ["implicit", "rle", "jpeg"])
@pytest.mark.parametrize("dtype", ["u1", "<u2"])
def test_palette(tmp_path, coding, dtype):
    data = data_set(gray()[..., 0].astype(dtype), "PALETTE COLOR")
    for channel in range(3):
        data.add_new(0x00281101 + channel, "US", [256, 0, 16])
        table = np.random.default_rng(channel).permutation(256) * 257
        data.add_new(0x00281201 + channel, "OW", table.astype("<u2").tobytes())
    source = write(tmp_path / "in.dcm", data)
    assert_same(ours(recoded(source, LOSSLESS[coding])), rendered(source))


def test_window_slope_and_inversion(tmp_path):
    mapping = {"WindowCenter": [40, 400], "WindowWidth": [900, 10], "RescaleSlope": 0.5, "RescaleIntercept": -100}
    source = write(tmp_path / "in.dcm", data_set(SIGNED, "MONOCHROME1", **mapping))
    assert_same(ours(source), rendered(source, "+Wi", 1), tolerance=2)
    write(source, data_set(SIGNED, RescaleSlope=None, RescaleIntercept=None, WindowCenter=0, WindowWidth=10))
    assert np.array_equal(our_words(source), stretched(SIGNED))
    assert np.all(our_words(write(source, data_set(SIGNED * 0))) == 32768)


def test_native_bytes_are_shifted_but_not_windowed(tmp_path):
    levels = gray()[..., 0] >> 2
    for dtype in "u1", "<u2":
        source = write(tmp_path / "in.dcm", data_set(levels.astype(dtype), BitsStored=6, WindowCenter=9, WindowWidth=9))
        assert_same(ours(source), np.dstack([levels << 2] * 3))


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
    for coding in "explicit", "rle", "jpeg":
        whole = recoded(write(source, data_set(SIGNED)), LOSSLESS[coding]).read_bytes()
        source.write_bytes(whole[:-100])
        refused(source)
