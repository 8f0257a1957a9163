"""Message classes generated from the client's own .proto files, and the
field numbers of a protobuf body as they stand on the wire (the generated
classes cannot tell an absent field from an empty one)."""
import importlib
import subprocess
import sys
import tempfile


def generate(proto_dir, protos, prefix):
    """Runs protoc on protos (names inside proto_dir) into a fresh temporary
    folder and puts that folder on the import path. Returns the folder; the
    caller removes it when done."""
    out = tempfile.mkdtemp(prefix=prefix)
    subprocess.run(["protoc", "-I", proto_dir, "--python_out=" + out] + list(protos),
                   cwd=proto_dir, check=True)
    sys.path.insert(0, out)
    return out


def load(proto_dir, proto, prefix):
    """(folder, module) for one .proto file; see generate."""
    out = generate(proto_dir, [proto], prefix)
    return out, importlib.import_module(proto[:-len(".proto")] + "_pb2")


def read_varint(data, pos):
    value = shift = 0
    while True:
        if pos >= len(data) or shift > 63:
            raise ValueError("bad varint")
        byte = data[pos]
        pos += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, pos


def field_numbers(data):
    """Top-level field numbers in wire order; ValueError for a broken body."""
    numbers = []
    pos = 0
    while pos < len(data):
        key, pos = read_varint(data, pos)
        number, wire = key >> 3, key & 7
        numbers.append(number)
        if wire == 0:
            _, pos = read_varint(data, pos)
        elif wire == 2:
            length, pos = read_varint(data, pos)
            pos += length
        elif wire == 1:
            pos += 8
        elif wire == 5:
            pos += 4
        else:
            raise ValueError("wire type %d" % wire)
    return numbers
