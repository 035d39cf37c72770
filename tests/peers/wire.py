"""The wire format from the server's side. It is written apart from the client, schemas included, to check it."""

import gzip
import os
import struct
from dataclasses import dataclass, field

import snappy
from cryptography.hazmat.primitives import ciphers, padding
from google.protobuf import descriptor_pb2, message_factory

SCHEMAS = {
    "netutils": {
        "RawPacket": "int32 Version 1, int32 SequenceID 2, *string metadata 19, *RawAny rawAny 20",
        "RawAny": "string uri 1, bytes raw 2, string passThrough 3",
        "ErrorResponse": "int32 code 1, string message 2, bytes data 3, bool LogicException 4",
        "CmdCheckup": "int32 code 1, string message 2, bytes CustomMeasurements 3",
    },
    "msg": {
        "Handshake": "int32 Cmd 1, int32 Src 2",
        "HandshakeResp": "int32 Code 1, string Desc 2",
        "GetResourceVersionRequest": "string Channel 1, string AppVersion 2, string PkgName 3, string Language 4,"
        "string WendrilId 5, string ClientID 6",
        "GetResourceVersionResponse": "DataVersionInfo DataDetail 1, ResourceVersionInfo ResourceDetail 2,"
        "string WendrilId 3, bool ForceUpdate 4, bool Maintenance 5, string RedirectURL 6",
        "DataVersionInfo": "string Version 1, string RemoteAddr 2, string CdnAddr 3, string Ext 4",
        "ResourceVersionInfo": "string Channel 1, string MD5 2, string Version 3, string Ext 4, string RemoteAddr 5,"
        "string CdnAddr 6",
        "EntryPointRequest": "string AppVersion 2, string WendrilId 5, int32 From 6",
        "EntryPointResponse": "string WendrilId 1, bool ForceUpdate 2, VersionDetail ResourceDetail 3,"
        "bool Maintenance 4, string RedirectURL 5",
        "VersionDetail": "string DataVersion 1, VersionInfo AndroidVersion 2",
        "VersionInfo": "string Md5 1, string Version 2",
    },
}


def _describe(package, messages):
    file = descriptor_pb2.FileDescriptorProto(name=package, package=package, syntax="proto3")
    for name, fields in messages.items():
        message = file.message_type.add(name=name)
        for kind, field_name, number in map(str.split, fields.split(",")):
            entry = message.field.add(name=field_name, number=int(number))
            entry.label = entry.LABEL_REPEATED if kind.startswith("*") else entry.LABEL_OPTIONAL
            kind = kind.lstrip("*")
            if kind in messages:
                entry.type, entry.type_name = entry.TYPE_MESSAGE, f".{package}.{kind}"
            else:
                entry.type = getattr(entry, "TYPE_" + kind.upper())
    return file


def message_types(schemas):
    """Gives the message classes by full name, for schemas written as SCHEMAS is."""
    return message_factory.GetMessages([_describe(*schema) for schema in schemas.items()])


TYPES = message_types(SCHEMAS)


@dataclass
class Packet:
    tlv: bool
    sequence: int
    encrypted: bool
    compressed: bool
    metadata: dict
    entries: list = field(default_factory=list)  # Of (uri, passthrough, body).


def _fields(data, widths):
    """Yields tuples of length-prefixed fields until the data ends."""
    while data:
        row = []
        for width in widths:
            end = width + int.from_bytes(data[:width], "little")
            assert end <= len(data)
            row.append(data[width:end])
            data = data[end:]
        yield tuple(row)


def _prefixed(row, widths):
    return b"".join(len(value).to_bytes(width, "little") + value for value, width in zip(row, widths))


def read_packet(data):
    if data[:1] != b"\xcc":
        raw = TYPES["netutils.RawPacket"].FromString(data)
        assert raw.Version == 1
        metadata = dict(zip(raw.metadata[::2], raw.metadata[1::2], strict=True))
        entries = [(entry.uri, entry.passThrough, entry.raw) for entry in raw.rawAny]
        return Packet(False, raw.SequenceID, "__encrypt" in metadata, "__compress" in metadata, metadata, entries)
    version, mask, sequence = struct.unpack_from("<xBHI", data)
    assert version == 1 and mask & 0x30 == 0x20
    ((pairs, messages),) = _fields(data[8:], (2, 2))
    metadata = {key.decode(): value.decode() for key, value in _fields(pairs, (2, 2))}
    entries = [(uri.decode(), passthrough.decode(), body) for uri, passthrough, body in _fields(messages, (1, 1, 2))]
    return Packet(True, sequence, bool(mask & 0x08), bool(mask & 0xC0), metadata, entries)


def write_packet(packet):
    if packet.tlv:
        mask = 0x20 | 0x08 * packet.encrypted | 0xC0 * packet.compressed
        pairs = b"".join(_prefixed((key.encode(), value.encode()), (2, 2)) for key, value in packet.metadata.items())
        messages = b"".join(_prefixed((u.encode(), p.encode(), body), (1, 1, 2)) for u, p, body in packet.entries)
        return struct.pack("<BBHI", 0xCC, 1, mask, packet.sequence) + _prefixed((pairs, messages), (2, 2))
    raw = TYPES["netutils.RawPacket"](Version=1, SequenceID=packet.sequence)
    raw.metadata.extend(["__encrypt", "1"] * packet.encrypted + ["__compress", "1"] * packet.compressed)
    raw.metadata.extend(text for pair in packet.metadata.items() for text in pair)
    for uri, passthrough, body in packet.entries:
        raw.rawAny.add(uri=uri, passThrough=passthrough, raw=body)
    return raw.SerializeToString()


def _cipher(key, vector):
    return ciphers.Cipher(ciphers.algorithms.AES(key), ciphers.modes.CBC(vector))


def _through(stage, data):
    return stage.update(data) + stage.finalize()


def strip_layers(packet, body, key):
    """Returns the serialised message and its two flags, so that a reply can be given the same."""
    encryption = compression = 0
    if packet.encrypted and body:
        encryption, body = body[0], body[1:]
        if encryption:
            body = _through(padding.PKCS7(128).unpadder(), _through(_cipher(key, body[:16]).decryptor(), body[16:]))
    if packet.compressed and body:
        compression = body[0]
        body = (bytes, gzip.decompress, snappy.uncompress)[compression](body[1:])
    return body, (encryption, compression)


def add_layers(packet, body, key, flags):
    encryption, compression = flags
    if packet.compressed and body:
        body = bytes([compression]) + (bytes, gzip.compress, snappy.compress)[compression](body)
    if packet.encrypted and body:
        if encryption:
            vector = os.urandom(16)
            body = vector + _through(_cipher(key, vector).encryptor(), _through(padding.PKCS7(128).padder(), body))
        body = bytes([encryption]) + body
    return body
