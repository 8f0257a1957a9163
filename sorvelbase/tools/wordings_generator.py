#!/usr/bin/env python3
"""Builds the UI text table from its checked-in list.

Input: a UTF-8 file of "key<TAB>en<TAB>zh_CN<TAB>zh_TW<TAB>ja<TAB>ko" rows, one
per key, in table order. Output: the class header and source of KivoWordings
(one static member per key, in row order, and translate()), the key lookup,
and one translation source per language, sorvel_<language>.ts (context
"sorvel", source text = key).

The list is fixed: its count and the digest of its key order are given on the
command line, so a missing, added, renamed or moved key fails the build, as do
a duplicate key, a key outside [A-Za-z0-9_], a missing or empty text, a "_p"
key without "%1" in any language, numbered placeholders with a gap and a
language whose placeholders differ from the English ones (the reading code
fills the same arguments whatever the language). Errors name the row and the
language.
"""

import argparse
import hashlib
import os
import re
import sys
from xml.sax.saxutils import escape

LANGUAGES = ("en", "zh_CN", "zh_TW", "ja", "ko")
KEY_PATTERN = re.compile(r"[A-Za-z0-9_]+\Z")
PLACEHOLDER_PATTERN = re.compile(r"%(\d+)")


class TableError(Exception):
    pass


def key_digest(keys):
    return hashlib.sha256("\n".join(keys).encode("ascii")).hexdigest()


def placeholder_list(numbers):
    return ", ".join(f"%{n}" for n in sorted(numbers)) or "none"


def check_texts(where, key, texts):
    english = {int(n) for n in PLACEHOLDER_PATTERN.findall(texts["en"])}
    for language in LANGUAGES:
        text = texts[language]
        if not text.strip():
            raise TableError(f"{where}: key '{key}' has an empty {language} text")
        numbers = {int(n) for n in PLACEHOLDER_PATTERN.findall(text)}
        if key.endswith("_p") and 1 not in numbers:
            raise TableError(
                f"{where}: key '{key}' ends in _p but its {language} text has no %1")
        if language == "en":
            if numbers and sorted(numbers) != list(range(1, max(numbers) + 1)):
                raise TableError(
                    f"{where}: key '{key}' has placeholders with a gap: "
                    + placeholder_list(numbers))
        elif numbers != english:
            raise TableError(
                f"{where}: key '{key}': the {language} text has placeholders "
                f"{placeholder_list(numbers)}, the English text {placeholder_list(english)}")


def read_rows(path):
    """Rows of (key, {language: text}) in file order."""
    rows = []
    seen = {}
    with open(path, encoding="utf-8", newline="") as source:
        for number, line in enumerate(source, start=1):
            where = f"{path}:{number}"
            cells = line.rstrip("\n").rstrip("\r").split("\t")
            key = cells[0]
            if len(cells) == 1:
                raise TableError(f"{where}: expected 'key<TAB>" + "<TAB>".join(LANGUAGES) + "'")
            if not KEY_PATTERN.match(key):
                raise TableError(f"{where}: key '{key}' is not made of [A-Za-z0-9_]")
            if key in seen:
                raise TableError(f"{where}: duplicate key '{key}' (first on line {seen[key]})")
            seen[key] = number
            if len(cells) <= len(LANGUAGES):
                raise TableError(
                    f"{where}: key '{key}' has no {LANGUAGES[len(cells) - 1]} text")
            if len(cells) > len(LANGUAGES) + 1:
                raise TableError(
                    f"{where}: key '{key}' has {len(cells)} columns, {len(LANGUAGES) + 1} expected")
            texts = dict(zip(LANGUAGES, cells[1:]))
            check_texts(where, key, texts)
            rows.append((key, texts))
    return rows


def check_table(rows, expected_count, expected_digest):
    keys = [key for key, _ in rows]
    if len(keys) < expected_count:
        raise TableError(f"{len(keys)} keys, {expected_count} expected: a key is missing")
    if len(keys) > expected_count:
        raise TableError(f"{len(keys)} keys, {expected_count} expected: a key was added")
    digest = key_digest(keys)
    if digest != expected_digest:
        raise TableError(
            f"the key order differs from the table's (digest {digest}): a key was renamed, "
            "reordered or replaced")


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_header(path, rows):
    members = "\n".join(f"    static QString m_{key};" for key, _ in rows)
    with open(path, "w", encoding="utf-8") as out:
        out.write(f"""// Generated from wordings.tsv: do not edit.
//
// The UI text table: one static text per key, null until translate() fills
// them on the main thread; afterwards read-only. Hidden from the library's
// exports, so a host's own table of the same name never binds here.
#pragma once

#include <QString>

class __attribute__((visibility("hidden"))) KivoWordings {{
  public:
    // Asks the installed translators for every key (context "sorvel"); a key
    // without a translation stands for itself.
    static void translate();

{members}
}};
""")


def write_source(path, rows):
    entries = "\n".join(f"    {{{cpp_string(key)}, &KivoWordings::m_{key}}}," for key, _ in rows)
    definitions = "\n".join(f"QString KivoWordings::m_{key};" for key, _ in rows)
    with open(path, "w", encoding="utf-8") as out:
        out.write(f"""// Generated from wordings.tsv: do not edit.
#include "common/wordings/kivo_wordings.h"

#include <cstring>

#include <QCoreApplication>

#include "common/wordings/kivo_wordings_index.h"

{definitions}

namespace {{

struct WordingEntry {{
    const char* key;
    QString* member;
}};

const WordingEntry kEntries[] = {{
{entries}
}};

}}  // namespace

void KivoWordings::translate() {{
    for (const WordingEntry& entry : kEntries)
        *entry.member = QCoreApplication::translate("sorvel", entry.key, nullptr, -1);
}}

QString* kivoWordingByKey(const QString& key) {{
    const QByteArray latin = key.toLatin1();
    for (const WordingEntry& entry : kEntries) {{
        if (std::strcmp(entry.key, latin.constData()) == 0)
            return entry.member;
    }}
    return nullptr;
}}

int kivoWordingCount() {{
    return static_cast<int>(sizeof(kEntries) / sizeof(kEntries[0]));
}}

const char* kivoWordingKey(int index) {{
    return index >= 0 && index < kivoWordingCount() ? kEntries[index].key : nullptr;
}}
""")


def write_translation(path, rows, language):
    messages = "".join(
        f"    <message>\n        <source>{escape(key)}</source>\n"
        f"        <translation>{escape(texts[language])}</translation>\n    </message>\n"
        for key, texts in rows)
    with open(path, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n'
                  f'<TS version="2.1" language="{language}">\n<context>\n'
                  f"    <name>sorvel</name>\n{messages}</context>\n</TS>\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("table")
    parser.add_argument("--count", type=int)
    parser.add_argument("--digest")
    parser.add_argument("--header")
    parser.add_argument("--source")
    parser.add_argument("--translation-dir",
                        help="folder for sorvel_<language>.ts, one per language")
    parser.add_argument("--print-digest", action="store_true",
                        help="print the digest of the table's key order and stop")
    args = parser.parse_args()
    try:
        rows = read_rows(args.table)
        if args.print_digest:
            print(key_digest([key for key, _ in rows]))
            return 0
        if args.count is None or args.digest is None:
            raise TableError("--count and --digest are required")
        check_table(rows, args.count, args.digest)
    except (OSError, UnicodeDecodeError, TableError) as error:
        print(f"wordings: {error}", file=sys.stderr)
        return 1
    if args.header:
        write_header(args.header, rows)
    if args.source:
        write_source(args.source, rows)
    if args.translation_dir:
        for language in LANGUAGES:
            write_translation(os.path.join(args.translation_dir, f"sorvel_{language}.ts"),
                              rows, language)
    return 0


if __name__ == "__main__":
    sys.exit(main())
