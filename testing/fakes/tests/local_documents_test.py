"""The local services' document service: a document a client uploads is
kept under its hash, converted and served as its access reply names it,
without the network.

run: /usr/bin/python3 -m unittest discover -s testing/fakes/tests -p '*_test.py'
"""
import base64
import hashlib
import json
import os
import struct
import sys
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes  # noqa: E402

import local_documents  # noqa: E402
import local_services  # noqa: E402

FILE_KEY = b"0123456789abcdef"
FILE_IV = b"fedcba9876543210"


def pdf(pages, width=200, height=100, padding=1200):
    """A PDF of `pages` pages, its objects written plainly."""
    objects = ["<< /Type /Catalog /Pages 2 0 R >>",
               "<< /Type /Pages /Kids [%s] /Count %d >>" % (
                   " ".join("%d 0 R" % (3 + i) for i in range(pages)), pages)]
    for _ in range(pages):
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] >>" % (width, height))
    body = "%%PDF-1.4\n%%%s\n" % ("k" * padding)
    for number, text in enumerate(objects, 1):
        body += "%d 0 obj\n%s\nendobj\n" % (number, text)
    return body.encode()


def pdf_in_object_stream(pages):
    """A PDF whose page objects sit in one compressed object stream."""
    inner = b" ".join(b"<< /Type /Page /MediaBox [0 0 612 792] >>" for _ in range(pages))
    packed = zlib.compress(inner)
    return (b"%PDF-1.5\n1 0 obj\n<< /Type /ObjStm /Filter /FlateDecode /Length "
            + str(len(packed)).encode() + b" >>\nstream\n" + packed + b"\nendstream\nendobj\n")


def png(width, height):
    """The signature and header chunk of a PNG, then some padding."""
    header = struct.pack(">II", width, height) + b"\x08\x02\x00\x00\x00"
    return b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR" + header + b"\x00" * 1500


def bmp(width, height):
    return b"BM" + b"\x00" * 16 + struct.pack("<ii", width, height) + b"\x00" * 1500


def jpeg(width, height):
    """A JPEG's start, a table segment, then its frame header."""
    table = b"\xff\xc4" + struct.pack(">H", 5) + b"\x00\x01\x02"
    frame = b"\xff\xc0" + struct.pack(">HBHH", 11, 8, height, width) + b"\x03\x01\x22\x00"
    return b"\xff\xd8" + table + frame + b"\x00" * 1500


class PdfPagesTest(unittest.TestCase):
    def test_counts_pages_and_reads_the_first_size(self):
        cases = [(pdf(3), (3, (200, 100))), (pdf(1, 595, 842), (1, (595, 842))),
                 (pdf_in_object_stream(4), (4, (612, 792))),
                 (b"%PDF-1.4\n1 0 obj << /Type /Pages /Count 0 >> endobj", None),
                 (b"PK\x03\x04 not a pdf /Type /Page", None)]
        for data, expected in cases:
            self.assertEqual(local_documents.pdf_pages(data), expected, data[:40])


class LocalDocServiceTest(unittest.TestCase):
    def setUp(self):
        self.docs = local_documents.LocalDocService(
            local_services.DEFAULT_KEY, local_services.DEFAULT_IV, "127.0.0.1")
        self.docs.file_key = (FILE_KEY, FILE_IV)

    def tearDown(self):
        self.docs.http.server.server_close()

    def answer(self, behaviour):
        return json.loads(self.docs.cipher.decrypt(json.loads(behaviour["body"])["s"]))

    def query(self, file_hash):
        return self.answer(self.docs._query_status(
            {"file_hash": file_hash, "file_type": 8, "expect_file_type": 8}))

    def convert(self, file_hash, name="deck.pdf"):
        return self.answer(self.docs._cvt_doc(
            {"file_hash": file_hash, "file_name": name, "file_type": 8, "expect_file_type": 8}))

    def test_an_uploaded_pdf_converts_once_and_its_access_names_its_pages(self):
        data = pdf(3)
        file_hash = hashlib.md5(data).hexdigest()
        first = self.query(file_hash)
        self.assertEqual(first["status"], local_documents.NEEDS_UPLOAD)
        self.assertEqual(first["sfs"]["api"], self.docs.base() + local_documents.SFS_PATH)
        self.assertEqual(self.convert(file_hash)["ret"]["code"], local_documents.NOT_STORED)

        with self.assertRaises(ValueError):
            self.docs._keep_document({"req": {"file_hash": "0" * 32}}, data)
        self.docs._keep_document({"req": {"file_hash": file_hash}}, data)
        converted = self.convert(file_hash)
        self.assertEqual(converted["status"], local_documents.CONVERTED)
        file_id = converted["file_id"]
        again = self.query(file_hash)
        self.assertEqual((again["status"], again["file_id"]), (local_documents.CONVERTED, file_id))

        access = self.docs.access[file_id]
        split = access["split_file_list"][0]
        self.assertEqual((split["page_count"], split["file_name"]), (3, "deck.pdf"))
        part = split["split_data"][0]
        self.assertEqual(part["page_data"], [[200, 100, 0, 3]])
        head = part["encrypt_data"]["content_size"]
        self.assertEqual(head, local_documents.ENCIPHERED_HEAD)
        route = part["file_urls"][0].replace("{base}", "")
        served = self.docs.http._handlers[route](_Get(route))
        body = base64.b64decode(served["body_b64"])
        decryptor = Cipher(algorithms.AES(FILE_KEY), modes.CBC(FILE_IV)).decryptor()
        self.assertEqual(decryptor.update(body[:head]) + decryptor.finalize() + body[head:], data)

    def served(self, url):
        route = url.replace("{base}", "")
        handler = self.docs.http._handlers.get(route)
        return base64.b64decode(handler(_Get(route))["body_b64"])

    def deciphered(self, body, head):
        decryptor = Cipher(algorithms.AES(FILE_KEY), modes.CBC(FILE_IV)).decryptor()
        return decryptor.update(body[:head]) + decryptor.finalize() + body[head:]

    def test_each_converted_document_names_its_upload_as_it_came(self):
        for name, data in (("deck.pdf", pdf(2)), ("picture.png", png(40, 30))):
            file_hash = hashlib.md5(data).hexdigest()
            self.docs._keep_document({"req": {"file_hash": file_hash}}, data)
            access = self.docs.access[self.convert(file_hash, name)["file_id"]]
            self.assertEqual(self.served(access["original_file_urls"][0]), data, name)

    def test_an_uploaded_picture_converts_into_an_image_of_its_size(self):
        for name, data, size in (("a.png", png(40, 30), (40, 30)),
                                 ("b.bmp", bmp(7, -5), (7, 5)),
                                 ("c.jpg", jpeg(64, 48), (64, 48))):
            file_hash = hashlib.md5(data).hexdigest()
            self.docs._keep_document({"req": {"file_hash": file_hash}}, data)
            converted = self.convert(file_hash, name)
            self.assertEqual(converted["status"], local_documents.CONVERTED, name)
            access = self.docs.access[converted["file_id"]]
            self.assertEqual((access["expect_file_type"], access["width"], access["height"],
                              access["file_size"]), (16, size[0], size[1], len(data)), name)
            head = access["encrypt_data"]["content_size"]
            self.assertEqual(self.deciphered(self.served(access["file_urls"][0]), head), data)

    def test_an_uploaded_text_converts_into_pages_of_its_lines(self):
        lines = ["line %d (of notes) \\ done" % number for number in range(130)]
        data = "\n".join(lines).encode()
        file_hash = hashlib.md5(data).hexdigest()
        self.docs._keep_document({"req": {"file_hash": file_hash}}, data)
        converted = self.convert(file_hash, "Notes.TXT")
        self.assertEqual(converted["status"], local_documents.CONVERTED)
        access = self.docs.access[converted["file_id"]]
        split = access["split_file_list"][0]
        self.assertEqual(split["page_count"], 3)
        part = split["split_data"][0]
        self.assertEqual(part["page_data"], [[595, 842, 0, 3]])
        served = self.deciphered(self.served(part["file_urls"][0]),
                                 part["encrypt_data"]["content_size"])
        self.assertEqual(local_documents.pdf_pages(served), (3, (595, 842)))
        self.assertIn(b"(line 129 \\(of notes\\) \\\\ done) Tj", served)
        self.assertEqual(self.served(access["original_file_urls"][0]), data)

    def test_held_transfers_wait_half_way_until_let_go(self):
        data = pdf(1)
        file_hash = hashlib.md5(data).hexdigest()
        self.docs._keep_document({"req": {"file_hash": file_hash}}, data)
        access = self.docs.access[self.convert(file_hash)["file_id"]]
        routes = {"originals": access["original_file_urls"][0].replace("{base}", ""),
                  "documents": access["split_file_list"][0]["split_data"][0]["file_urls"][0]
                  .replace("{base}", "")}
        for kind, route in routes.items():
            with self.subTest(kind):
                answer = lambda: self.docs.http._handlers[route](_Get(route))  # noqa: E731
                self.assertNotIn("mid_body_wait", answer())
                self.docs._hold(kind)
                held = answer()["mid_body_wait"]
                self.assertFalse(held(0))
                self.docs._release(kind)
                self.assertTrue(held(0))
                self.assertNotIn("mid_body_wait", answer())
        self.docs._hold("uploads")
        held = self.docs.http.body_hold_for(local_documents.SFS_PATH)
        self.assertFalse(held(0))
        self.docs._release("uploads")
        self.assertTrue(held(0))
        self.assertIsNone(self.docs.http.body_hold_for(local_documents.SFS_PATH))

    def test_a_file_that_is_no_pdf_fails_its_conversion(self):
        data = b"just some text"
        file_hash = hashlib.md5(data).hexdigest()
        self.docs._keep_document({"req": {"file_hash": file_hash}}, data)
        self.assertEqual(self.convert(file_hash, "notes.pdf")["status"],
                         local_documents.CONVERSION_FAILED)

    def test_a_scripted_conversion_answers_as_scripted(self):
        self.docs._set_conversion({"hash_status": 16, "file_id": "f-scripted"})
        self.assertEqual(self.query("ab" * 16)["file_id"], "f-scripted")


class _Get:
    def __init__(self, path):
        self.path = path
        self.query = ""


if __name__ == "__main__":
    unittest.main()
