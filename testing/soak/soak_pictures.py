"""Whether a shared picture shows one of the sharer's own windows: the part
of a viewer's received frame where the window lies on the screen, set
beside the window's own picture, both scaled down to a few pixels
(ImageMagick's convert does the scaling; the pixels are read as PPM), by
the correlation of their lightness: a dark list over a dark room window is
as dark, but its rows of text are not where the window's are.

A frame shows what is shared (the whole screen, a region of it or a
window) scaled to fit its page and centred there.
"""
import math
import subprocess

SAMPLE = (48, 24)
# The correlation over which the frame's part is the window's picture.
SAME_OVER = 0.6
# A window more even than this (the variance of its lightness) has no
# pattern to find: it is not judged.
EVEN_UNDER = 50
# Windows smaller than this are too few pixels in a scaled frame to judge.
SMALLEST = 24


def parse_ppm(data):
    """(width, height, bytes of RGB) of a binary PPM (P6, 8 bits)."""
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise ValueError("not an 8-bit P6 picture")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:at + 1 + width * height * 3]


def sample(source, crop=None, size=SAMPLE, data=None):
    """The picture (a file, or `data` when "-"), cropped to (x, y, w, h) and
    scaled to `size`, as RGB bytes."""
    arguments = ["convert", source]
    if crop is not None:
        arguments += ["-crop", "%dx%d+%d+%d" % (crop[2], crop[3], crop[0], crop[1]), "+repage"]
    arguments += ["-resize", "%dx%d!" % size, "ppm:-"]
    result = subprocess.run(arguments, input=data, capture_output=True, timeout=60)
    if result.returncode != 0:
        raise RuntimeError("convert: %s" % result.stderr.decode(errors="replace").strip())
    return parse_ppm(result.stdout)[2]


# A grab that has not ended by then (seen once beside a fully loaded
# machine) is made once more; a window not grabbed is not judged.
GRAB_TRIES = 2
GRAB_TIMEOUT_S = 30


def window_picture(display, window, tool="import", timeout=GRAB_TIMEOUT_S):
    """A window's picture as the X server shows it (PNG bytes); None where it
    could not be grabbed."""
    env = {"DISPLAY": display, "PATH": "/usr/bin:/bin:/usr/local/bin"}
    for _ in range(GRAB_TRIES):
        try:
            result = subprocess.run([tool, "-silent", "-window", window, "png:-"],
                                    capture_output=True, timeout=timeout, env=env)
        except subprocess.TimeoutExpired:
            continue
        return result.stdout if result.returncode == 0 else None
    return None


def frame_area(screen, frame_size, window):
    """Where a window of the screen lies in a frame of that size."""
    scale = min(frame_size[0] / screen[0], frame_size[1] / screen[1])
    left = (frame_size[0] - screen[0] * scale) / 2
    top = (frame_size[1] - screen[1] * scale) / 2
    x, y, width, height = window
    area = (int(left + x * scale), int(top + y * scale), max(1, int(width * scale)),
            max(1, int(height * scale)))
    return area if area[2] >= 2 and area[3] >= 2 else None


def overlap(target, window):
    """The part of a window (x, y, w, h on the screen) that lies in a shared
    target (the same): (its place in the target, its place in the window),
    or None where they do not meet."""
    left, top = max(target[0], window[0]), max(target[1], window[1])
    right = min(target[0] + target[2], window[0] + window[2])
    bottom = min(target[1] + target[3], window[1] + window[3])
    if right <= left or bottom <= top:
        return None
    width, height = right - left, bottom - top
    return ((left - target[0], top - target[1], width, height),
            (left - window[0], top - window[1], width, height))


def lightness(sample_bytes):
    return [sum(sample_bytes[i:i + 3]) / 3 for i in range(0, len(sample_bytes) - 2, 3)]


def correlation(first, second):
    """The two samples' correlation of lightness, -1 to 1 (0 when one is even)."""
    a, b = lightness(first), lightness(second)
    mean_a, mean_b = sum(a) / len(a), sum(b) / len(b)
    spread_a = sum((x - mean_a) ** 2 for x in a)
    spread_b = sum((y - mean_b) ** 2 for y in b)
    if spread_a == 0 or spread_b == 0:
        return 0.0
    return sum((x - mean_a) * (y - mean_b) for x, y in zip(a, b)) / math.sqrt(spread_a * spread_b)


def even(sample_bytes):
    values = lightness(sample_bytes)
    mean = sum(values) / len(values)
    return sum((v - mean) ** 2 for v in values) / len(values) < EVEN_UNDER


def shows(frame_sample, window_sample):
    """Whether the frame's part shows the window's picture. The correlation
    is blind to how faint a pattern is, so a frame's part with none of its
    own (a region shared over its own dark mirror, black but for a one-pixel
    edge) shows no window, however its edge lines up with the window's."""
    return (not even(window_sample) and not even(frame_sample)
            and correlation(frame_sample, window_sample) > SAME_OVER)


def frame_shows(frame, frame_size, target, window, picture):
    """Whether a viewer's frame (a picture file of frame_size) shows a window
    (x, y, w, h on the screen, its picture as PNG bytes) where it lies over
    the shared target (the same); None where the window is not judged."""
    parts_met = overlap(target, window)
    if parts_met is None or min(parts_met[0][2], parts_met[0][3]) < SMALLEST:
        return None
    in_target, in_window = parts_met
    area = frame_area(target[2:], frame_size, in_target)
    if area is None or picture is None:
        return None
    return shows(sample(frame, area), sample("-", crop=in_window, data=picture))
