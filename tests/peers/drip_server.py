"""Serves a folder on a free loopback port, which it prints in one line: "http=PORT".

GET and HEAD, with a single byte range, as a CDN answers them. The bodies of the files that --drip names (paths from
the folder's top, as they appear in a request, a suffix of one after "*", or a beginning before "*") come slowly: --every seconds a byte, or
--rate bytes a second; with --drip-for, only for that many seconds from the request, and the rest at once. With
--verbose, every request is written to standard error with its time, so that a run can
be followed.
"""

import argparse
import http.server
import pathlib
import sys
import time
import urllib.parse

parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
parser.add_argument("--root", type=pathlib.Path, required=True, help="the folder to serve")
parser.add_argument("--port", type=int, default=0, help="the port; a free one unless given")
parser.add_argument("--drip", action="append", default=[], metavar="PATH", help="a file whose body comes slowly")
parser.add_argument("--drip-for", type=float, metavar="SECONDS", help="drip only so long, then send the rest")
parser.add_argument("--verbose", action="store_true", help="write each request to standard error")
pace = parser.add_mutually_exclusive_group()
pace.add_argument("--every", type=float, default=2.0, metavar="SECONDS", help="one byte each SECONDS")
pace.add_argument("--rate", type=int, metavar="BYTES", help="BYTES a second, in pieces of a tenth of that")
options = parser.parse_args()
root = options.root.resolve()
started = time.monotonic()


def dripped(path):
    def matches(pattern):
        if pattern.startswith("*"):
            return path.endswith(pattern[1:])
        return path.startswith(pattern[:-1]) if pattern.endswith("*") else path == pattern

    return any(matches(pattern) for pattern in options.drip)


def log(text):
    if options.verbose:
        print(f"{time.monotonic() - started:8.1f} s {text}", file=sys.stderr, flush=True)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_HEAD(self):
        self.answer(with_body=False)

    def do_GET(self):
        self.answer(with_body=True)

    def answer(self, with_body):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        file = (root / path.lstrip("/")).resolve()
        if root not in file.parents or not file.is_file():
            return self.refuse(404)
        data = file.read_bytes()
        first, last, status = 0, len(data) - 1, 200
        wanted = self.headers.get("Range")
        if wanted:
            span = self.byte_range(wanted, len(data))
            if span is None:
                return self.refuse(416)
            (first, last), status = span, 206
        body = data[first : last + 1]
        slow = dripped(path)
        log(f"{self.command} {self.path} {wanted or ''} -> {status}, {len(body)} bytes{' dripped' if slow else ''}")
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Accept-Ranges", "bytes")
        if status == 206:
            self.send_header("Content-Range", f"bytes {first}-{last}/{len(data)}")
        self.end_headers()
        if not with_body:
            return
        try:
            self.send_slowly(body) if slow else self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            log(f"{self.command} {self.path}: the client left")
            self.close_connection = True

    def send_slowly(self, body):
        piece, wait = (1, options.every) if options.rate is None else (max(1, options.rate // 10), 0.1)
        sent, began = 0, time.monotonic()
        while sent < len(body):
            if options.drip_for is not None and time.monotonic() - began >= options.drip_for:
                piece = len(body) - sent
            self.wfile.write(body[sent : sent + piece])
            self.wfile.flush()
            sent += piece
            time.sleep(wait)
        log(f"{self.command} {self.path}: all {len(body)} bytes sent")

    @staticmethod
    def byte_range(text, size):
        unit, _, span = text.partition("=")
        first, dash, last = span.partition("-")
        if unit.strip() != "bytes" or not dash or "," in span or not (first or last):
            return None
        try:
            if not first:
                return (max(0, size - int(last)), size - 1)
            first, last = int(first), min(int(last) if last else size - 1, size - 1)
        except ValueError:
            return None
        return (first, last) if first <= last else None

    def refuse(self, status):
        log(f"{self.command} {self.path} -> {status}")
        self.send_response(status)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, format, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", options.port), Handler)
server.daemon_threads = True
print(f"http={server.server_address[1]}", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
