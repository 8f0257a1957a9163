"""Writes the PDF page files the document library's tests read.

usage: page_files.py OUTDIR KEYHEX IVHEX
       page_files.py --deck OUTDIR KEYHEX IVHEX

The second form writes deck.pdf (enciphered head) and deck-plain.pdf: twelve
960 x 540 pages of text, vector drawing and an image, for benchmarks.

Every file but tiny.pdf is longer than 1024 bytes and has its first 1024 bytes enciphered
with AES-128-CBC under the given key and IV, as the document service serves
them. Files (pages in points, y downwards in the descriptions):
  sub/1.pdf      page 0: 200 x 400, top half red (left) and green (right),
                         bottom half blue
                 page 1: 640 x 2000, bands red 0-667, green 667-1334, blue 1334-2000
                 page 2: 200 x 100 with /Rotate 90, black
                 page 3: 100 x 100 transparency group, red at alpha 0.5
  sub/2.pdf      page 0: 300 x 300, green
  truncated.pdf  sub/1.pdf cut short after 1100 bytes
  plain/1.pdf    sub/1.pdf without the enciphered head
  pageless.pdf   a well-formed file without pages
  text.pdf       page 0: 300 x 100, black Helvetica text on the page
  tiny.pdf       page 0: 100 x 100, blue; under 1024 bytes, the first 256
                 enciphered
"""
import os
import sys

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

HEAD = 1024


def fill(rgb, x, y, w, h, page_h):
    """A filled rectangle given top-down, in PDF's bottom-up space."""
    r, g, b = rgb
    return "%g %g %g rg %g %g %g %g re f\n" % (r, g, b, x, page_h - y - h, w, h)


def serialise(objects, catalog):
    """A whole file of the object bodies (object n at index n - 1)."""
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, catalog, xref)
    return bytes(out)


def build_pdf(pages, pad=True):
    objects = []  # bodies, object n at index n - 1

    def add(body):
        objects.append(body)
        return len(objects)

    catalog = add(None)
    pages_obj = add(None)
    kids = []
    for page in pages:
        content = page["content"].encode()
        content_obj = add(b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream")
        extra = ""
        if page.get("rotate"):
            extra += " /Rotate %d" % page["rotate"]
        if page.get("font"):
            extra += " /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>"
        if page.get("group"):
            extra += " /Group << /S /Transparency /CS /DeviceRGB >>"
            extra += " /Resources << /ExtGState << /Half << /ca 0.5 /CA 0.5 >> >> >>"
        kids.append(add(("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %g %g] /Contents %d 0 R%s >>"
                         % (pages_obj, page["w"], page["h"], content_obj, extra)).encode()))
    if pad:
        filler = b"% page file padding\n" * 60
        add(b"<< /Length %d >>\nstream\n" % len(filler) + filler + b"\nendstream")
    objects[catalog - 1] = ("<< /Type /Catalog /Pages %d 0 R >>" % pages_obj).encode()
    objects[pages_obj - 1] = ("<< /Type /Pages /Kids [%s] /Count %d >>"
                              % (" ".join("%d 0 R" % k for k in kids), len(kids))).encode()

    return serialise(objects, catalog)


def build_deck():
    """Twelve 960 x 540 slides: a title and body text, a fan of filled
    curves, and a 256 x 256 colour image."""
    import zlib
    objects = [None, None]
    font = len(objects) + 1
    objects.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    pixels = bytearray()
    for y in range(256):
        for x in range(256):
            pixels += bytes((x, y, (x * y) & 255))
    packed = zlib.compress(bytes(pixels))
    image = len(objects) + 1
    objects.append(b"<< /Type /XObject /Subtype /Image /Width 256 /Height 256 /ColorSpace /DeviceRGB"
                   b" /BitsPerComponent 8 /Filter /FlateDecode /Length %d >>\nstream\n" % len(packed)
                   + packed + b"\nendstream")
    kids = []
    for n in range(12):
        ops = ["BT /F1 36 Tf 60 470 Td (Slide %d: quarterly review) Tj ET" % (n + 1)]
        for line in range(8):
            ops.append("BT /F1 16 Tf 60 %d Td (Point %d of slide %d, with enough words to wrap"
                       " a line across the page.) Tj ET" % (420 - line * 24, line + 1, n + 1))
        for k in range(40):
            ops.append("%g %g %g rg 600 100 m %g %g %g %g %g %g c 600 100 l f"
                       % (k / 40.0, 0.3, 1 - k / 40.0, 600 + k * 8, 400, 700 + k * 5, 300,
                          900, 120 + k * 3))
        ops.append("q 200 0 0 200 %d 60 cm /Im0 Do Q" % (40 + n * 10))
        content = "\n".join(ops).encode()
        objects.append(b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream")
        content_obj = len(objects)
        objects.append(("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 960 540] /Contents %d 0 R"
                        " /Resources << /Font << /F1 %d 0 R >> /XObject << /Im0 %d 0 R >> >> >>"
                        % (content_obj, font, image)).encode())
        kids.append(len(objects))
    objects[0] = b"<< /Type /Catalog /Pages 2 0 R >>"
    objects[1] = ("<< /Type /Pages /Kids [%s] /Count %d >>"
                  % (" ".join("%d 0 R" % k for k in kids), len(kids))).encode()
    return serialise(objects, 1)


def encipher_head(data, key, iv, head=HEAD):
    assert len(data) > head
    encryptor = Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor()
    return encryptor.update(data[:head]) + encryptor.finalize() + data[head:]


def main():
    if sys.argv[1] == "--deck":
        out_dir, key, iv = sys.argv[2], bytes.fromhex(sys.argv[3]), bytes.fromhex(sys.argv[4])
        deck = build_deck()
        os.makedirs(out_dir, exist_ok=True)
        with open(os.path.join(out_dir, "deck.pdf"), "wb") as f:
            f.write(encipher_head(deck, key, iv))
        with open(os.path.join(out_dir, "deck-plain.pdf"), "wb") as f:
            f.write(deck)
        print("ok")
        return
    out_dir, key, iv = sys.argv[1], bytes.fromhex(sys.argv[2]), bytes.fromhex(sys.argv[3])
    red, green, blue = (1, 0, 0), (0, 1, 0), (0, 0, 1)
    deck = build_pdf([
        {"w": 200, "h": 400,
         "content": fill(red, 0, 0, 100, 200, 400) + fill(green, 100, 0, 100, 200, 400)
                    + fill(blue, 0, 200, 200, 200, 400)},
        {"w": 640, "h": 2000,
         "content": fill(red, 0, 0, 640, 667, 2000) + fill(green, 0, 667, 640, 667, 2000)
                    + fill(blue, 0, 1334, 640, 666, 2000)},
        {"w": 200, "h": 100, "rotate": 90, "content": fill((0, 0, 0), 0, 0, 200, 100, 100)},
        {"w": 100, "h": 100, "group": True,
         "content": "/Half gs " + fill(red, 0, 0, 100, 100, 100)},
    ])
    second = build_pdf([{"w": 300, "h": 300, "content": fill(green, 0, 0, 300, 300, 300)}])
    text = build_pdf([{"w": 300, "h": 100, "font": True,
                       "content": "BT /F1 48 Tf 10 30 Td (Halla Kivo) Tj ET"}])
    tiny = build_pdf([{"w": 100, "h": 100, "content": fill(blue, 0, 0, 100, 100, 100)}], pad=False)
    assert len(tiny) <= HEAD
    files = {
        "sub/1.pdf": encipher_head(deck, key, iv),
        "sub/2.pdf": encipher_head(second, key, iv),
        "truncated.pdf": encipher_head(deck[:1100], key, iv),
        "plain/1.pdf": deck,
        "tiny.pdf": encipher_head(tiny, key, iv, 256),
        "pageless.pdf": encipher_head(build_pdf([]), key, iv),
        "text.pdf": encipher_head(text, key, iv),
    }
    for name, data in files.items():
        path = os.path.join(out_dir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    print("ok")


if __name__ == "__main__":
    main()
