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
file uploaded again converts no more. A test that scripts the conversion
(the "conversion" command) gets the scripted fake of doc_service_fake.
"""
import base64
import hashlib
import re
import threading
import time
import zlib

import doc_service_fake

SFS_PATH = "/sfs/documents"
DOCUMENTS_PATH = "/documents/"
NEEDS_UPLOAD = 1
CONVERTED = 16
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


class LocalDocService(doc_service_fake.DocServiceFake):
    def __init__(self, key, iv, host, tls_context=None):
        super().__init__(key, iv, host, tls_context)
        self._stored = {}  # file hash -> uploaded bytes
        self._converted = {}  # file hash -> file ID
        self._documents_lock = threading.Lock()
        self._scripted_conversion = False
        self.http.add_handler(SFS_PATH, self._store_upload)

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
        pages = pdf_pages(data)
        if pages is None:
            return self._answer(dict(reply, status=CONVERSION_FAILED))
        file_id = "doc-" + file_hash
        self._serve_converted(file_id, file_hash, str(body.get("file_name", "")), data, pages)
        with self._documents_lock:
            self._converted[file_hash] = file_id
        return self._answer(dict(reply, status=CONVERTED, file_id=file_id))

    def _serve_converted(self, file_id, file_hash, name, data, pages):
        count, (width, height) = pages
        route = DOCUMENTS_PATH + file_hash + ".pdf"
        head = min(ENCIPHERED_HEAD, len(data) - len(data) % 16)
        self._set_static({"path": route, "b64": base64.b64encode(data).decode(),
                          "content_size": head})
        part = {"page_data": [[width, height, 0, count]],
                "encrypt_data": {"content_size": head, "method": 1},
                "file_urls": ["{base}" + route]}
        self._set_access({"file_id": file_id,
                          "reply": {"file_type": PAGED, "expect_file_type": PAGED,
                                    "file_hash": file_hash, "file_name": name,
                                    "split_file_list": [{"file_name": name,
                                                         "file_size": len(data),
                                                         "page_count": count,
                                                         "split_data": [part]}]}})
