"""Whether a shared picture shows one of the sharer's own windows: the part
of a viewer's received frame where the window lies on the screen, set
beside the window's own picture, both scaled down to a few pixels
(ImageMagick's convert does the scaling; the pixels are read as PPM).

A frame shows the whole screen scaled to fit its page and centred there.
"""
import subprocess

SAMPLE = (24, 8)
# Mean difference of a channel, 0 to 255, under which two samples are the
# same picture; and over which the window differs from what lies under it.
SAME_BELOW = 12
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


def window_picture(display, window):
    """A window's picture as the X server shows it (PNG bytes)."""
    result = subprocess.run(["import", "-window", window, "png:-"], capture_output=True,
                            timeout=60, env={"DISPLAY": display, "PATH": "/usr/bin:/bin:/usr/local/bin"})
    return result.stdout if result.returncode == 0 else None


def solid(colour, size=SAMPLE):
    return bytes(colour) * (size[0] * size[1])


def difference(first, second):
    return sum(abs(a - b) for a, b in zip(first, second)) / max(1, len(first))


def frame_area(screen, frame_size, window):
    """Where a window of the screen lies in a frame of that size."""
    scale = min(frame_size[0] / screen[0], frame_size[1] / screen[1])
    left = (frame_size[0] - screen[0] * scale) / 2
    top = (frame_size[1] - screen[1] * scale) / 2
    x, y, width, height = window
    area = (int(left + x * scale), int(top + y * scale), max(1, int(width * scale)),
            max(1, int(height * scale)))
    return area if area[2] >= 2 and area[3] >= 2 else None


def shows(frame_sample, window_sample, under_sample):
    """Whether the frame's area is the window rather than what lies under it."""
    return (difference(frame_sample, window_sample) < SAME_BELOW
            and difference(window_sample, under_sample) > SAME_BELOW)
