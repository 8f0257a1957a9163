"""The files the soak's teacher shares from its cloud disk: a deck of
pages of one colour each (a PDF as the document tests write theirs,
docsview/tests/shared/generated_pdf.h) and a short video (FFmpeg's own test
sources), made once a run."""
import subprocess

# RGB of each page in turn, 0 to 1.
DECK_COLOURS = ((0, 0.6, 0), (0.8, 0, 0), (0, 0, 0.8), (0.8, 0.8, 0), (0, 0.8, 0.8))
PAGE_SIZE = (400, 300)
MEDIA_SECONDS = 20


def deck_pdf(pages):
    """A PDF of that many pages, each filled with one colour."""
    width, height = PAGE_SIZE
    objects = ["<< /Type /Catalog /Pages 2 0 R >>", ""]
    kids = []
    for index in range(pages):
        page = 3 + 2 * index
        kids.append("%d 0 R" % page)
        content = "%.3f %.3f %.3f rg 0 0 %d %d re f\n" % (
            DECK_COLOURS[index % len(DECK_COLOURS)] + (width, height))
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Contents %d 0 R >>"
                       % (width, height, page + 1))
        objects.append("<< /Length %d >>\nstream\n%sendstream" % (len(content), content))
    objects[1] = "<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join(kids), pages)
    pdf = "%PDF-1.4\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(pdf))
        pdf += "%d 0 obj\n%s\nendobj\n" % (number, body)
    xref = len(pdf)
    pdf += "xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    pdf += "".join("%010d 00000 n \n" % offset for offset in offsets)
    pdf += "trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, xref)
    return pdf.encode("ascii")


def write_deck(path, pages):
    with open(path, "wb") as f:
        f.write(deck_pdf(pages))
    return path


def write_media(path, seconds=MEDIA_SECONDS):
    """A moving test picture with a tone, long enough to seek in."""
    subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y",
                    "-f", "lavfi", "-i", "testsrc=size=640x360:rate=25:duration=%d" % seconds,
                    "-f", "lavfi", "-i", "sine=frequency=440:duration=%d" % seconds,
                    "-pix_fmt", "yuv420p", "-shortest", path],
                   check=True, capture_output=True, timeout=300)
    return path
