"""The document service of the local services: documents a client uploads
are stored, converted and served, as the real service does them.

A query by file hash ("/doc/query_status") of a hash it has not seen names
its file store ("sfs": the "/sfs/documents" route of this service); the
store keeps the uploaded bytes under the request's file hash once their MD5
is that hash. The conversion ("/doc/cvt_doc") of a stored PDF answers status
16 at once with a file ID of the hash, whose access reply ("/doc/access")
names the PDF itself as the one part of the converted file, served from
"/documents/<hash>.pdf" with its head enciphered under the document
library's file key (`file_key`), as the service's page files come; a stored
file that is no PDF is refused (status 32), a hash never stored answers code
10404. A hash already converted is answered 16 with its file ID, so the same
file uploaded again converts no more. A stored picture (PNG, JPEG or BMP) converts the same way
into an image document of its size, served with its head enciphered; a
stored text file (named *.txt, UTF-8 or Latin-1) into a PDF of its lines,
A4 pages of the standard Helvetica face, in which a character the face does
not hold shows as "?". Every
converted document's access reply also names the file as it was uploaded
("original_file_urls", "/originals/<hash>/<name>", plain), which a save-as
downloads. {"cmd": "docs.hold_originals"} holds each such download after half
its body until {"cmd": "docs.release_originals"}; "hold_documents" and
"release_documents" do the same with the converted files (a cache's
downloads), "hold_uploads" and "release_uploads" with the uploads' bodies,
read half-way. A test that scripts the conversion (the "conversion" command)
gets the scripted fake of doc_service_fake.
"""
import base64
import hashlib
import re
import struct
import threading
import time
import urllib.parse
import zlib

import doc_service_fake

SFS_PATH = "/sfs/documents"
DOCUMENTS_PATH = "/documents/"
ORIGINALS_PATH = "/originals/"
NEEDS_UPLOAD = 1
CONVERTED = 16
IMAGE = 16
CONVERSION_FAILED = 32
NOT_STORED = 10404
PAGED = 8
# How much of a page file's head is enciphered, as the service's come.
ENCIPHERED_HEAD = 1024
# A4 in points, for a page whose size the file does not say plainly.
DEFAULT_PAGE = (595, 842)

_STREAM = re.compile(rb"stream\r?\n(.*?)endstream", re.S)
_PAGE = re.compile(rb"/Type\s*/Page(?![a-zA-Z])")
_MEDIA_BOX = re.compile(rb"/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\]")


def pdf_pages(data):
    """(page count, (width, height) of the first media box) of a PDF's bytes,
    also where its objects sit in compressed object streams; None for bytes
    that are no PDF or hold no page."""
    if not data.startswith(b"%PDF-"):
        return None
    texts = [data]
    for match in _STREAM.finditer(data):
        try:
            texts.append(zlib.decompress(match.group(1)))
        except zlib.error:
            continue
    count = sum(len(_PAGE.findall(text)) for text in texts)
    if count == 0:
        return None
    size = DEFAULT_PAGE
    for text in texts:
        box = _MEDIA_BOX.search(text)
        if box is not None:
            left, bottom, right, top = (float(value) for value in box.groups())
            size = (max(1, round(right - left)), max(1, round(top - bottom)))
            break
    return count, size


TEXT_LINES_PER_PAGE = 60
TEXT_LINE_CHARACTERS = 95


def text_pdf(data):
    """A PDF of a text file's lines, A4 pages of Helvetica, or None for
    bytes that are no text (a NUL byte); bytes that are no UTF-8 are read
    as Latin-1."""
    if b"\x00" in data:
        return None
    try:
        text = data.decode("utf-8-sig")
    except UnicodeDecodeError:
        text = data.decode("latin-1")
    lines = []
    for line in text.expandtabs(4).splitlines() or [""]:
        while len(line) > TEXT_LINE_CHARACTERS:
            lines.append(line[:TEXT_LINE_CHARACTERS])
            line = line[TEXT_LINE_CHARACTERS:]
        lines.append(line)
    pages = [lines[at:at + TEXT_LINES_PER_PAGE]
             for at in range(0, len(lines), TEXT_LINES_PER_PAGE)]
    width, height = DEFAULT_PAGE
    count = len(pages)
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [%s] /Count %d >>" % (
                   b" ".join(b"%d 0 R" % (4 + 2 * i) for i in range(count)), count),
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica"
               b" /Encoding /WinAnsiEncoding >>"]
    for number, page in enumerate(pages):
        shown = b"".join(
            b"(" + line.encode("cp1252", "replace").replace(b"\\", b"\\\\")
            .replace(b"(", b"\\(").replace(b")", b"\\)") + b") Tj T* " for line in page)
        stream = b"BT /F1 11 Tf 13 TL 40 %d Td %sET" % (height - 50, shown)
        objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d]"
                       b" /Resources << /Font << /F1 3 0 R >> >> /Contents %d 0 R >>"
                       % (width, height, 5 + 2 * number))
        objects.append(b"<< /Length %d >>\nstream\n%s\nendstream" % (len(stream), stream))
    body = b"%PDF-1.4\n"
    offsets = []
    for number, content in enumerate(objects, 1):
        offsets.append(len(body))
        body += b"%d 0 obj\n%s\nendobj\n" % (number, content)
    xref = len(body)
    body += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    body += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
    body += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, xref)
    return body


def image_size(data):
    """(width, height) of a PNG, JPEG or BMP picture's bytes; None for bytes
    that are none of them."""
    if data.startswith(b"\x89PNG\r\n\x1a\n") and len(data) >= 24:
        return struct.unpack(">II", data[16:24])
    if data.startswith(b"BM") and len(data) >= 26:
        width, height = struct.unpack("<ii", data[18:26])
        return width, abs(height)
    if data.startswith(b"\xff\xd8"):
        at = 2
        while at + 9 <= len(data) and data[at] == 0xFF:
            marker = data[at + 1]
            length = struct.unpack(">H", data[at + 2:at + 4])[0]
            # The start-of-frame markers, not the tables between them.
            if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
                height, width = struct.unpack(">HH", data[at + 5:at + 9])
                return width, height
            at += 2 + length
    return None


class LocalDocService(doc_service_fake.DocServiceFake):
    def __init__(self, key, iv, host, tls_context=None):
        super().__init__(key, iv, host, tls_context)
        self._stored = {}  # file hash -> uploaded bytes
        self._converted = {}  # file hash -> file ID
        self._documents_lock = threading.Lock()
        self._scripted_conversion = False
        self._held = {}  # "originals", "documents", "uploads" -> an Event while held
        self.http.add_handler(SFS_PATH, self._store_upload)

    def register_commands(self, control):
        super().register_commands(control)
        for kind in ("originals", "documents", "uploads"):
            control.on("hold_" + kind, lambda c, kind=kind: self._hold(kind))
            control.on("release_" + kind, lambda c, kind=kind: self._release(kind))

    def _hold(self, kind):
        held = threading.Event()
        with self._documents_lock:
            self._held[kind] = held
        if kind == "uploads":
            self.http.hold_bodies(SFS_PATH, held.wait)

    def _release(self, kind):
        if kind == "uploads":
            self.http.hold_bodies(SFS_PATH, None)
        with self._documents_lock:
            held = self._held.pop(kind, None)
        if held is not None:
            held.set()

    def _wait_of(self, kind):
        with self._documents_lock:
            held = self._held.get(kind)
        return held.wait if held is not None else None

    def _static_wait(self, path):
        return self._wait_of("documents") if path.startswith(DOCUMENTS_PATH) else None

    def _set_conversion(self, command):
        self._scripted_conversion = True
        super()._set_conversion(command)

    def _store_upload(self, request):
        return self._sfs_post(request, self._keep_document)

    def _keep_document(self, record, payload):
        file_hash = str(record["req"].get("file_hash", ""))
        if hashlib.md5(payload).hexdigest() != file_hash:
            raise ValueError("the document is not the one its file hash names")
        with self._documents_lock:
            self._stored[file_hash] = payload

    def _query_status(self, body):
        if self._scripted_conversion or body.get("task_id"):
            return super()._query_status(body)
        file_hash = str(body.get("file_hash", ""))
        with self._documents_lock:
            file_id = self._converted.get(file_hash)
        payload = {"file_type": body.get("file_type", 0),
                   "expect_file_type": body.get("expect_file_type", 0)}
        if file_id is not None:
            payload.update(status=CONVERTED, file_id=file_id)
        else:
            payload.update(status=NEEDS_UPLOAD,
                           sfs={"api": self.base() + SFS_PATH, "token": "sfs-token",
                                "expired_timestamp": int(time.time()) + 600,
                                "object_name": file_hash})
        return self._answer(payload)

    def _cvt_doc(self, body):
        if self._scripted_conversion:
            return super()._cvt_doc(body)
        file_hash = str(body.get("file_hash", ""))
        with self._documents_lock:
            data = self._stored.get(file_hash)
        if data is None:
            return self._answer({}, NOT_STORED)
        reply = {"file_size": len(data), "file_name": body.get("file_name", ""),
                 "file_type": body.get("file_type", 0),
                 "expect_file_type": body.get("expect_file_type", 0)}
        name = str(body.get("file_name", ""))
        file_id = "doc-" + file_hash
        pages = pdf_pages(data)
        picture = image_size(data) if pages is None else None
        typed = text_pdf(data) if name.lower().endswith(".txt") else None
        if typed is not None:
            self._serve_converted(file_id, file_hash, name, typed, pdf_pages(typed), data)
        elif pages is not None:
            self._serve_converted(file_id, file_hash, name, data, pages)
        elif picture is not None:
            self._serve_image(file_id, file_hash, name, data, picture,
                              body.get("file_type", IMAGE))
        else:
            return self._answer(dict(reply, status=CONVERSION_FAILED))
        with self._documents_lock:
            self._converted[file_hash] = file_id
        return self._answer(dict(reply, status=CONVERTED, file_id=file_id))

    def _serve_enciphered(self, route, data):
        """Serves `data` at `route` with its head enciphered; the reply's
        "encrypt_data"."""
        head = min(ENCIPHERED_HEAD, len(data) - len(data) % 16)
        self._set_static({"path": route, "b64": base64.b64encode(data).decode(),
                          "content_size": head})
        return {"content_size": head, "method": 1}

    def _serve_original(self, file_hash, name, data):
        """The uploaded file as it came, for a save-as; its URL list."""
        route = ORIGINALS_PATH + file_hash + "/" + urllib.parse.quote(name or "file")
        payload = base64.b64encode(data).decode()

        def handler(request):
            answer = {"body_b64": payload}
            wait = self._wait_of("originals")
            if wait is not None:
                answer["mid_body_wait"] = wait
            return answer
        self.http.add_handler(route, handler)
        return ["{base}" + route]

    def _serve_converted(self, file_id, file_hash, name, data, pages, original=None):
        """`data` the PDF served; `original` the file as uploaded, when
        that was not the PDF itself."""
        count, (width, height) = pages
        route = DOCUMENTS_PATH + file_hash + ".pdf"
        part = {"page_data": [[width, height, 0, count]],
                "encrypt_data": self._serve_enciphered(route, data),
                "file_urls": ["{base}" + route]}
        self._set_access({"file_id": file_id,
                          "reply": {"file_type": PAGED, "expect_file_type": PAGED,
                                    "file_hash": file_hash, "file_name": name,
                                    "original_file_urls": self._serve_original(
                                        file_hash, name,
                                        data if original is None else original),
                                    "split_file_list": [{"file_name": name,
                                                         "file_size": len(data),
                                                         "page_count": count,
                                                         "split_data": [part]}]}})

    def _serve_image(self, file_id, file_hash, name, data, size, file_type):
        width, height = size
        route = DOCUMENTS_PATH + file_hash + "/" + urllib.parse.quote(name or "picture")
        self._set_access({"file_id": file_id,
                          "reply": {"file_type": file_type, "expect_file_type": IMAGE,
                                    "file_hash": file_hash, "file_name": name,
                                    "file_size": len(data), "width": width, "height": height,
                                    "file_urls": ["{base}" + route],
                                    "encrypt_data": self._serve_enciphered(route, data),
                                    "original_file_urls": self._serve_original(
                                        file_hash, name, data)}})
