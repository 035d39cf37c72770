"""A game server on loopback ports, which it prints in one line: "tcp=PORT http=PORT ws=PORT ...". Each is a free
port unless an option fixes it.

It echoes CmdCheckup, plays the gate and answers the version queries. A reply takes the form and the layers of its
request, and its metadata "flags" tells which layer flags the last message came with. A game brings its own messages
in a Python file, which gives a function answer(uri, request, types), and their schemas: SCHEMAS as wire.py writes
them, or else the descriptor set that protoc --descriptor_set_out makes of the game's .proto files, which then
stands in for SCHEMAS.

WebSocket paths: /fragments sends each reply in pieces with pings between; /mirror returns each message as it is, and
closes with code 4000 on the text "close". On a message, /trickle begins a reply that comes a byte at a time and never
ends, /pings begins one and then only pings, and /deaf reads no more, so that it never answers a close;
/answer-once answers the first message as / does, and then reads no more. /close-deaf reads nothing, and begins a
close half a second after the opening. /last-close sends, as text, the code and reason of the close that the last
connection to end received, once one has ended. With --close-log, each WebSocket connection that ends adds a line to
that file, saying which close frames it received and sent.
"""

import argparse
import asyncio
import dataclasses
import importlib.util
import json
import pathlib
import ssl
import sys

import websockets
from google.protobuf import descriptor_pb2, json_format, message_factory

from wire import TYPES, add_layers, message_types, read_packet, strip_layers, write_packet

REFUSAL_DETAILS = {"version": "2.0.0", "url_store": "https://store.example/game", "maintenance_url_pattern": "notice"}
BAD_GATEWAY = b"<html><body><h1>502 Bad Gateway</h1></body></html>"

parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
parser.add_argument("--key-file", type=pathlib.Path, help="32 bytes for the encryption layer")
parser.add_argument("--tls", nargs=2, metavar=("CERTIFICATE", "KEY"), help="also serve https and wss")
parser.add_argument("--refuse", metavar="NAME", help="the gate refuses with this name")
parser.add_argument("--version", default="{}", metavar="JSON", help="the answer to a version query")
parser.add_argument("--version-file", type=pathlib.Path, help="read that answer from this file at each query")
parser.add_argument("--game", type=pathlib.Path, metavar="FILE", help="the game's own messages and their answers")
parser.add_argument(
    "--descriptors", type=pathlib.Path, metavar="FILE", help="the game's messages as protoc describes them, for SCHEMAS"
)
for name in ("tcp", "http", "ws", "https", "wss"):
    parser.add_argument(f"--{name}-port", type=int, default=0, metavar="PORT", help=f"serve {name} on this port")
parser.add_argument("--bad-gateway", action="store_true", help="answer like a proxy whose server is down")
parser.add_argument("--error", metavar="CODE:DATA", help="answer a version query with this ErrorResponse")
parser.add_argument("--close-log", type=pathlib.Path, metavar="FILE", help="how each WebSocket connection ended")
options = parser.parse_args()
key = options.key_file and options.key_file.read_bytes()


def load_game(path):
    spec = importlib.util.spec_from_file_location(path.stem, path)
    game = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(game)
    return game


def read_game_types():
    if options.descriptors:
        described = descriptor_pb2.FileDescriptorSet.FromString(options.descriptors.read_bytes())
        return message_factory.GetMessages(described.file)
    return message_types(getattr(game, "SCHEMAS", {}))


game = options.game and load_game(options.game)
game_types = read_game_types()
TYPES.update(game_types)


def version_answer():
    if options.version_file and options.version_file.exists():
        return options.version_file.read_text()
    return options.version


def answer_message(uri, body, packet):
    request = TYPES[uri].FromString(body) if uri in TYPES else None
    if uri == "netutils.CmdCheckup":
        return request
    if uri == "msg.Handshake":
        assert {"x-gate-client-ver", "x-gate-channel", "x-gate-entry-version"} <= packet.metadata.keys()
        return TYPES["msg.HandshakeResp"](Code=503 if options.refuse else 0, Desc=options.refuse or "cookie")
    if uri in ("msg.GetResourceVersionRequest", "msg.EntryPointRequest"):
        assert request.AppVersion == packet.metadata["AppVersion"]
        if options.error:
            code, data = options.error.split(":", 1)
            return TYPES["netutils.ErrorResponse"](code=int(code), data=data.encode())
        return json_format.Parse(version_answer(), TYPES[uri.replace("Request", "Response")]())
    if uri in game_types:
        return game.answer(uri, request, TYPES)
    return TYPES["netutils.ErrorResponse"](code=2, message="no handler for " + uri)


def answer(data):
    packet = read_packet(data)
    reply = dataclasses.replace(packet, metadata=dict(REFUSAL_DETAILS) if options.refuse else {}, entries=[])
    for uri, passthrough, body in packet.entries:
        body, flags = strip_layers(packet, body, key)
        message = answer_message(uri, body, packet)
        reply.metadata["flags"] = "%d %d" % flags
        body = add_layers(reply, message.SerializeToString(), key, flags)
        reply.entries.append((message.DESCRIPTOR.full_name, passthrough, body))
    return write_packet(reply)


def connection_handler(serve_one):
    async def handle(reader, writer):
        try:
            while await serve_one(reader, writer):
                await writer.drain()
        except (asyncio.IncompleteReadError, ConnectionError):
            pass
        finally:
            writer.close()

    return handle


@connection_handler
async def serve_frames(reader, writer):
    data = await reader.readexactly(int.from_bytes(await reader.readexactly(4), "little"))
    if options.bad_gateway:
        writer.write(b"HTTP/1.1 502 Bad Gateway\r\n\r\n" + BAD_GATEWAY)
        return False
    reply = answer(data)
    writer.write(len(reply).to_bytes(4, "little") + reply)
    return not options.refuse


@connection_handler
async def serve_http(reader, writer):
    lines = (await reader.readuntil(b"\r\n\r\n")).decode().lower().split("\r\n")[1:-2]
    headers = {name: value.strip() for name, _, value in (line.partition(":") for line in lines)}
    if headers.get("expect") == "100-continue":
        writer.write(b"HTTP/1.1 100 Continue\r\n\r\n")
    data = await reader.readexactly(int(headers["content-length"]))
    assert headers["content-type"] == "application/x-protobuf"
    if options.bad_gateway:
        status, body = "502 Bad Gateway", BAD_GATEWAY
    elif options.refuse:
        refusal = json.dumps({"Err": options.refuse, **REFUSAL_DETAILS})
        status, body = "503 Service Unavailable", b"x-gate-error&" + refusal.encode()
    else:
        status, body = "200 OK", answer(data)
    writer.write(f"HTTP/1.1 {status}\r\nContent-Length: {len(body)}\r\n\r\n".encode() + body)
    return True


last_close = None
close_heard = asyncio.Event()


async def serve_websocket(socket):
    global last_close

    async def in_pieces(data):
        for start in range(0, len(data), 700):
            yield data[start : start + 700]
            await (await socket.ping())

    async def without_end():
        while True:
            yield bytes(65536)

    async def trickle():
        while True:
            yield b"x"
            await asyncio.sleep(0.02)

    async def only_pings():
        yield b"x"
        while True:
            await socket.ping()
            await asyncio.sleep(0.02)

    if socket.path == "/last-close":
        await close_heard.wait()
        await socket.send(last_close)
        await socket.wait_closed()
        return
    def go_deaf():
        socket.transport.pause_reading()
        # Nor may the reader of frames resume it, once it has taken what had come.
        socket.transport.resume_reading = lambda: None

    if socket.path == "/close-deaf":
        go_deaf()
        await asyncio.sleep(0.5)
        await socket.close(4001, "deaf")
        return
    try:
        async for message in socket:
            if socket.path == "/deaf":
                go_deaf()
            elif socket.path == "/answer-once":
                await socket.send(answer(message))
                go_deaf()
            elif socket.path in ("/trickle", "/pings"):
                await socket.send(trickle() if socket.path == "/trickle" else only_pings())
            elif socket.path == "/endless":
                await socket.send(without_end())
            elif socket.path == "/mirror":
                await (socket.close(4000, "as asked") if message == "close" else socket.send(message))
            else:
                await socket.send(in_pieces(answer(message)) if socket.path == "/fragments" else answer(message))
    except websockets.ConnectionClosed:
        pass
    finally:
        last_close = f"{socket.close_code} {socket.close_reason}"
        close_heard.set()
        if options.close_log:
            await socket.wait_closed()
            ended = websockets.ConnectionClosed(socket.close_rcvd, socket.close_sent, socket.close_rcvd_then_sent)
            with options.close_log.open("a") as log:
                print(socket.path, ended, file=log)


async def main():
    def place(name):
        return {"host": "127.0.0.1", "port": getattr(options, f"{name}_port")}

    servers = {
        "tcp": await asyncio.start_server(serve_frames, **place("tcp")),
        "http": await asyncio.start_server(serve_http, **place("http")),
        "ws": await websockets.serve(serve_websocket, **place("ws"), max_size=None),
    }
    if options.tls:
        tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        tls.load_cert_chain(*options.tls)
        servers["https"] = await asyncio.start_server(serve_http, **place("https"), ssl=tls)
        servers["wss"] = await websockets.serve(serve_websocket, **place("wss"), max_size=None, ssl=tls)
    print(*(f"{name}={server.sockets[0].getsockname()[1]}" for name, server in servers.items()), flush=True)
    await asyncio.Future()


try:
    asyncio.run(main())
except OSError as error:  # A fixed port that another server holds.
    sys.exit(f"game_server.py: {error}")
