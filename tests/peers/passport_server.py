"""Checks the signature of a form and answers with its field "answer". Prints its port. Arguments: game id, game key."""
import base64
import hmac
import sys
from http.server import BaseHTTPRequestHandler, HTTPServer
from urllib.parse import parse_qsl, urlsplit

GAME_ID, GAME_KEY = sys.argv[1:]


class Handler(BaseHTTPRequestHandler):
    def do_POST(self):
        form = dict(parse_qsl(self.rfile.read(int(self.headers["Content-Length"])).decode(), keep_blank_values=True))
        text = "&".join(f"{key}={form[key]}" for key in sorted(form))
        digest = hmac.new(GAME_KEY.encode("ascii", "replace"), text.encode("ascii", "replace"), "sha256").hexdigest()
        signed = self.headers["Authorization"] == f"Vrn {GAME_ID}:{base64.b64encode(digest.encode()).decode()}"
        complete = (form["domain"], form["sdk_version"], self.headers["qev-seid"]) == ("shop", "3.1", "seid")
        self.answer(200 if signed and complete else 403, form["answer"])

    def do_GET(self):
        self.answer(200, repr(parse_qsl(urlsplit(self.path).query)))

    def answer(self, status, body):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body.encode())))
        self.end_headers()
        self.wfile.write(body.encode())

    def log_message(self, *_):
        pass


server = HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_port, flush=True)
server.serve_forever()
