"""Frames of videos that ffmpeg made, and recordings that ffprobe reads."""
import json
import subprocess

import numpy as np
import pytest

from pictures import convert, ours, pillow
from programs import BIN, run

FRAMES = 100
OUT_OF_ORDER = [57, 3, 99, 0, 98, 12, 11, 13, 14, 74, 1, 36, 35, 34, 87, 70, 71, 72, 24]
RUST = (200, 40, 10)


def film(path, options="", count=FRAMES, rate="30000/1001", noise=0):
    """The top half of each frame shows its number in binary; `noise` columns of the bottom half make it larger."""
    frames = np.zeros((count, 48, 130, 3), np.uint8)
    for bit in range(8):
        frames[:, :24, 16 * bit:16 * bit + 16] = 255 * (np.arange(count) >> bit & 1)[:, None, None, None]
    frames[:, 24:] = RUST
    frames[:, 24:, :noise] = np.random.default_rng(7).integers(0, 256, (count, 24, noise, 3), np.uint8)
    run("ffmpeg", "-v", "error", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", "130x48", "-r", rate, "-i", "-",
        *options.split(), path, input=frames.tobytes())
    return path


def number_of(pixels):
    assert pixels.shape[:2] == (48, 130)
    assert np.abs(pixels[40, 125, :3].astype(int) - RUST).max() < 40
    return sum(1 << bit for bit in range(8) if pixels[12, 16 * bit + 8, 1] > 128)


def read(way, path, indexes):
    """The frame count, the frame delay, and the numbers on the frames that were delivered."""
    count, delay = map(int, run(BIN / "video_file", way, path, path.parent, *indexes).split())
    frames = [path.parent / f"{index}.png" for index in indexes]
    return count, delay, [number_of(pillow(frame)) for frame in frames if frame.exists()]


@pytest.mark.parametrize("way, name, options", [
    ("avi", "mpeg4.avi", "-c:v mpeg4"),
    ("avi", "b-frames.avi", "-c:v mpeg4 -bf 2"),
    ("avi", "h264.avi", "-c:v libx264 -pix_fmt yuv420p -g 30"),
    ("avi", "raw.avi", "-c:v rawvideo -pix_fmt bgr24"),
    ("avi", "16-bit.avi", "-f lavfi -i sine=d=5 -map 1 -map 0 -c:a pcm_s16le -c:v rawvideo -pix_fmt rgb555le"),
    ("avi", "sound-first.avi", "-f lavfi -i sine=d=5 -map 1 -map 0 -c:a pcm_s16le -c:v mjpeg"),
    ("media", "palettes.avi", "-vf split[a][b];[a]palettegen=stats_mode=single[p];[b][p]paletteuse=new=1 -c:v rawvideo"),
    ("media", "mpeg4.avi", "-c:v mpeg4"),
    ("media", "mpeg1.mpg", "-c:v mpeg1video"),
    ("media", "b-frames.mpg", "-c:v mpeg2video -bf 2"),
    ("media", "sound.mpg", "-f lavfi -i sine=d=5 -c:v mpeg2video -bf 2 -b:v 2M"),
    ("media", "h264 ! ü.mp4", "-c:v libx264 -pix_fmt yuv420p -g 30"),
    ("media", "bare-stream.mpg", "-c:v mpeg1video -f mpeg1video"),
    ("media", "film.mkv", "-c:v mpeg4"),
    ("media", "film.mov", "-c:v mpeg4"),
    ("media", "film.wmv", "-c:v wmv2"),
])
def test_frames_out_of_order(tmp_path, way, name, options):
    path = film(tmp_path / name, options)
    assert read(way, path, [*OUT_OF_ORDER, FRAMES, -1]) == (FRAMES, 33, OUT_OF_ORDER)


def counted_frames(path):
    report = json.loads(run("ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                            "-show_entries", "stream=nb_read_frames", "-of", "json", path))
    return int(report["streams"][0]["nb_read_frames"])


EVERY_300_MS = "setpts=N*0.3/TB"  # too few frames to show that the rate of 25 that the container names is wrong


# Their announced lengths are guesses, or missing, and the first time of a transport stream is not 0; the last frame of
# an ASF file is said to last 40 ms at any rate, and MPEG-2 at 5, 10 or 12 frames a second is announced at 25, 50 or
# 24, while in a program stream only a few of its frames carry a time. A stream of one frame has no spacing to measure,
# and a transport stream sent to its first frame's time may pass it over. The last frame of a program stream may be
# given the time of the one before. GStreamer's own JPEG decoder squeezes 4:2:2 and 4:4:4 into 4:2:0.
# AV1 keeps RGB pictures as planes of green, blue and red, which its decoder delivers as if they were YUV.
@pytest.mark.parametrize("name, count, rate, options", [
    ("h264.ts", 75, 25, "-c:v libx264 -pix_fmt yuv420p -bf 2"),
    ("mpeg2.ts", 75, 25, "-c:v mpeg2video -bf 2"),
    ("short.ts", 50, 25, "-c:v libx264 -pix_fmt yuv420p"),
    ("5 fps.ts", 15, 5, "-c:v mpeg2video -bf 2"),
    ("10 fps.ts", 30, 10, "-c:v mpeg2video"),
    ("2 s at 5 fps.ts", 10, 5, "-c:v mpeg2video -bf 2"),  # of one key frame, which a seek to the end passed
    ("2 s at 3 fps.ts", 6, 3, "-c:v mpeg2video"),
    ("one frame.ts", 1, 2, "-c:v libx264 -pix_fmt yuv420p"),
    ("one frame.m2ts", 1, 2, "-c:v mpeg2video"),
    ("60 fps.mpg", 180, 60, "-c:v mpeg2video -bf 2"),
    ("5 fps.mpg", 15, 5, "-c:v mpeg2video"),
    ("10 fps.mpg", 30, 10, "-c:v mpeg2video"),
    ("12 fps.mpg", 36, 12, "-c:v mpeg2video -bf 2"),
    ("5 fps.wmv", 15, 5, "-c:v wmv2"),
    ("10 fps.wmv", 120, 10, "-c:v wmv2"),
    ("50 fps.wmv", 150, 50, "-c:v wmv2"),
    ("one frame.wmv", 1, 2, "-c:v wmv2"),
    ("4-4-4.mkv", 30, 25, "-c:v mjpeg -pix_fmt yuvj444p"),
    ("4-2-2.mov", 30, 25, "-c:v mjpeg -pix_fmt yuvj422p"),
    ("rgb planes.mkv", 30, 25, "-c:v libaom-av1 -cpu-used 8 -pix_fmt gbrp"),
    ("rgb planes.mp4", 30, 25, "-c:v libaom-av1 -cpu-used 8 -pix_fmt gbrp"),
    ("two frames 300 ms apart.mp4", 2, 25, f"-vf {EVERY_300_MS} -fps_mode vfr -c:v libx264 -pix_fmt yuv420p"),
    ("three frames 300 ms apart.mkv", 3, 25, f"-vf {EVERY_300_MS} -c:v mpeg4"),
    ("two frames 300 ms apart.webm", 2, 25, f"-vf {EVERY_300_MS} -c:v libvpx"),
])
def test_the_last_frames_of_a_short_stream(tmp_path, name, count, rate, options):
    path = film(tmp_path / name, options, count, str(rate))
    assert counted_frames(path) == count
    indexes = list(dict.fromkeys(index for index in [count - 1, 0, count - 2, count // 2] if index >= 0))
    assert read("media", path, indexes)[0] == count
    for index in indexes:
        theirs = ffmpeg_frame(path, index).reshape(48, 130, 3)
        mine = pillow(path.parent / f"{index}.png")[..., :3]
        assert (number_of(mine), number_of(theirs)) == (index, index)
        assert np.abs(mine.astype(int) - theirs).mean() <= 2


SLOW_THEN_FAST = "setpts='if(lt(N,10),N*0.2,2+(N-10)*0.04)/TB'"
FAST_THEN_SLOW = "setpts='if(lt(N,10),N*0.04,0.4+(N-10)*0.2)/TB'"


# Frame n is the nth frame that ffmpeg decodes. Ten frames of 200 ms and ten of 40 ms are twenty, not as many as their
# average rate would make them. In a program stream, some frames carry no time, the last among them; its decoder gives
# such frames a later frame's time the first time that it meets them, and may place the last one frames too late.
@pytest.mark.parametrize("name, options, noise", [
    ("slow, then fast.mkv", f"-vf {SLOW_THEN_FAST} -c:v mpeg4", 0),
    ("fast, then slow.mkv", f"-vf {FAST_THEN_SLOW} -c:v libx264 -pix_fmt yuv420p -bf 2", 0),
    ("slow, then fast.mp4", f"-vf {SLOW_THEN_FAST} -fps_mode vfr -c:v libx264 -pix_fmt yuv420p", 0),
    ("fast, then slow.mp4", f"-vf {FAST_THEN_SLOW} -fps_mode vfr -c:v mpeg4", 0),
    ("slow, then fast.ts", f"-vf {SLOW_THEN_FAST} -fps_mode vfr -c:v libx264 -pix_fmt yuv420p", 0),
    ("fast, then slow.ts", f"-vf {FAST_THEN_SLOW} -fps_mode vfr -c:v mpeg2video -bf 2", 0),
    ("slow, then fast.wmv", f"-vf {SLOW_THEN_FAST} -fps_mode vfr -c:v wmv2", 0),
    ("fast, then slow.wmv", f"-vf {FAST_THEN_SLOW} -fps_mode vfr -c:v wmv2", 0),
    ("b-frames.vob", "-c:v mpeg2video -bf 2 -f vob", 30),
    ("last frame without a time.vob", "-c:v mpeg2video -bf 2 -f vob", 80),
])
def test_frames_are_counted_one_by_one(tmp_path, name, options, noise):
    path = film(tmp_path / name, options, 20, "25", noise)
    indexes = [19, 0, 18, 9, 10, 11, 3, 15]
    assert counted_frames(path) == 20
    assert [number_of(ffmpeg_frame(path, index).reshape(48, 130, 3)) for index in indexes] == indexes
    count, _, numbers = read("media", path, [*indexes, 20])
    assert (count, numbers) == (20, indexes)


def test_a_dropped_frame_repeats_the_one_before(tmp_path):
    path = film(tmp_path / "gap.avi", "-vf select=not(between(n\\,20\\,22)) -fps_mode passthrough -c:v mjpeg")
    assert read("avi", path, [23, 21, 19])[2] == [23, 19, 19]


@pytest.mark.parametrize("way", ["avi", "media"])
@pytest.mark.parametrize("options", ["-c:v mjpeg", "-c:v mpeg4 -bf 2", "-c:v rawvideo -pix_fmt bgr24",
                                     "-c:v rawvideo -pix_fmt rgb555le"])
def test_a_cut_file_shows_no_frame_that_it_lost(tmp_path, way, options):
    whole = film(tmp_path / "whole.avi", options).read_bytes()
    (tmp_path / "cut.avi").write_bytes(whole[:len(whole) // 2])
    assert read(way, tmp_path / "cut.avi", [10, 99, 70])[2] == [10]


def test_an_avi_file_loads_like_a_picture(tmp_path):
    path = film(tmp_path / "film.AVI", "-c:v mjpeg")
    assert number_of(ours(path, index=42)) == 42
    assert convert(path, tmp_path / "out.png", get=["FileType", "Width"]) == {"FileType": 15, "Width": 130}
    for index in [FRAMES, FRAMES + 7, -1]:
        failed = subprocess.run([BIN / "lumivex-convert", "--index", str(index), path, tmp_path / "out.bmp"],
                                capture_output=True, env={"QT_QPA_PLATFORM": "offscreen"})
        reason = f"The file holds no picture {index}"
        assert (failed.returncode, failed.stderr) == (1, f"Cannot load {path}: {reason}\n".encode())


def ramps(path, width, height, options):
    """60 frames of smooth ramps that move from frame to frame, with none of the edges that subsampling blurs."""
    n, y, x = np.mgrid[:60, :height, :width]
    red, green, blue = x * 200 // (width - 1) + n, y * 255 // (height - 1), (x + y) * 150 // (width + height - 2) + 2 * n
    frames = np.stack([red, green, blue], axis=-1).astype(np.uint8)
    run("ffmpeg", "-v", "error", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", f"{width}x{height}", "-r", "25",
        "-i", "-", *options.split(), path, input=frames.tobytes())
    return path


def ffmpeg_frame(path, index):
    raw = run("ffmpeg", "-v", "error", "-i", path, "-vf", f"select=eq(n\\,{index})", "-frames:v", "1", "-f", "rawvideo",
              "-pix_fmt", "rgb24", "-")
    return np.frombuffer(raw, np.uint8)


# A display matrix turns or mirrors the frames, as ffmpeg and players show them.
@pytest.mark.parametrize("rotation", ["90", "270", "180"])
def test_frames_are_turned_as_the_file_asks(tmp_path, rotation):
    plain = film(tmp_path / "plain.mp4", "-c:v mpeg4 -q:v 2", 20, "25")
    path = tmp_path / f"turned {rotation}.mov"
    run("ffmpeg", "-v", "error", "-i", plain, "-c", "copy", "-metadata:s:v", f"rotate={rotation}", path)
    theirs = ffmpeg_frame(path, 7).reshape((48, 130, 3) if rotation == "180" else (130, 48, 3))
    assert run(BIN / "video_file", "media", path, tmp_path, 7).split() == [b"20", b"40"]
    mine = pillow(tmp_path / "7.png")[..., :3]
    assert mine.shape == theirs.shape
    assert np.abs(mine.astype(int) - theirs).mean() <= 2


# A lossy codec's decoders may differ by a few levels, and subsampled chroma is filled in differently at an odd edge;
# so each band of eight rows is judged by its mean difference.
@pytest.mark.parametrize("size, options, tolerance", [
    ((33, 17), "-c:v rawvideo -pix_fmt gray", 0),
    ((130, 48), "-c:v rawvideo -pix_fmt gray", 0),
    ((65, 33), "-c:v rawvideo -pix_fmt gray -vf vflip", 0),
    ((64, 48), "-c:v mjpeg -pix_fmt yuvj444p", 1),
    ((33, 17), "-c:v mjpeg -pix_fmt yuvj444p", 1),
    ((33, 17), "-c:v mjpeg -pix_fmt yuvj422p", 3),
    ((65, 33), "-c:v mjpeg -pix_fmt yuvj422p", 3),
    ((65, 33), "-c:v mjpeg -pix_fmt yuvj420p", 4),
    ((40, 18), "-c:v rawvideo -pix_fmt yuv420p", 3),
    ((33, 17), "-c:v rawvideo -pix_fmt yuyv422", 5),
    ((33, 17), "-c:v rawvideo -pix_fmt bgr24", 0),
    ((33, 17), "-c:v rawvideo -pix_fmt bgra", 0),
    ((33, 17), "-c:v rawvideo -pix_fmt pal8", 0),
    ((33, 17), "-c:v rawvideo -pix_fmt rgb555le", 7),  # five bits widened by a shift, not by repeating them
])
def test_a_frame_is_shown_as_ffmpeg_decodes_it(tmp_path, size, options, tolerance):
    path = ramps(tmp_path / "film.avi", *size, options)
    theirs = ffmpeg_frame(path, 42).reshape(size[1], size[0], 3)
    difference = np.abs(ours(path, index=42)[..., :3].astype(int) - theirs)
    assert max(band.mean() for band in np.array_split(difference, range(8, size[1], 8))) <= tolerance


# GStreamer takes such rows to be padded, and no frame of theirs can be shown right.
@pytest.mark.parametrize("size", [(33, 17), (36, 18), (40, 17)])
def test_planes_of_odd_rows_are_refused(tmp_path, size):
    path = ramps(tmp_path / "film.avi", *size, "-c:v rawvideo -pix_fmt yuv420p")
    convert(path, tmp_path / "out.png", index=42, status=1)
    run(BIN / "video_file", "media", path, tmp_path, 42, status=1)


@pytest.mark.parametrize("way", ["avi", "media"])
def test_files_without_readable_video_are_refused(tmp_path, way):
    whole = film(tmp_path / "whole.avi", "-c:v mpeg4").read_bytes()
    run("ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=d=1", tmp_path / "sound.avi")
    damaged = {"empty": b"", "cut": whole[:150], "unknown codec": whole.replace(b"FMP4", b"QQQQ"), "text": b"word " * 999}
    for name, data in damaged.items():
        (tmp_path / f"{name}.avi").write_bytes(data)
    for name in [*damaged, "sound", "missing"]:
        run(BIN / "video_file", way, tmp_path / f"{name}.avi", tmp_path, status=1)


def streams_of(path):
    report = json.loads(run("ffprobe", "-v", "error", "-count_frames", "-show_streams", "-of", "json", path))
    return {stream["codec_type"]: stream for stream in report["streams"]}


@pytest.mark.parametrize("name, codec, expected", [
    ("plain.avi", [], "rawvideo"), ("packed.AVI", ["jpegenc"], "mjpeg"), ("film.asf", [], "wmv2")])
def test_recording(tmp_path, name, codec, expected):
    run(BIN / "video_file", "record", tmp_path / name, 25, *codec)
    streams = streams_of(tmp_path / name)
    assert (streams["video"]["codec_name"], streams["video"]["nb_read_frames"]) == (expected, "25")
    assert int(streams["audio"]["nb_read_frames"]) > 0


def test_closing_completes_a_live_recording(tmp_path):
    run(BIN / "video_file", "record", tmp_path / "live.avi", 0)
    video = streams_of(tmp_path / "live.avi")["video"]
    assert int(video["nb_frames"]) >= int(video["nb_read_frames"]) >= 5


def test_other_extensions_are_not_recorded(tmp_path):
    run(BIN / "video_file", "record", tmp_path / "film.mp4", 3)
    assert not (tmp_path / "film.mp4").exists()
