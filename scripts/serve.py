#!/usr/bin/env python3
"""The page's web server: a folder served on one address, each file as the smallest copy the
browser accepts (FILE, FILE.br or FILE.gz beside it, by the request's Accept-Encoding), with
its type, Vary, an ETag and the cache headers the site needs: a file under v/ (a version's
folder, named after its content) is kept for a year and never asked again; anything else
(index.html, the manifest, the service worker) is asked again on every use.

  scripts/serve.py DIR [--port N] [--bind ADDRESS] [--ready FILE] [--log FILE]

--ready FILE receives "PID PORT" once the server listens (port 0 picks a free one); --log FILE
receives one JSON line per request (path, status, encoding, body bytes sent).
"""
import argparse
import email.utils
import http.server
import json
import os
import sys
import threading
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".webp": "image/webp",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
    ".ogg": "audio/ogg",
    ".mp3": "audio/mpeg",
    ".txt": "text/plain; charset=utf-8",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
IMMUTABLE = "public, max-age=31536000, immutable"


def accepted(header):
    """The content codings a request's Accept-Encoding allows (q above 0)."""
    result = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        name = name.strip().lower()
        q = 1.0
        for p in params.split(";"):
            key, _, value = p.strip().partition("=")
            if key.strip().lower() == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            result.add(name)
    if "*" in result:
        result.update(name for name, _ in ENCODINGS)
    return result


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "quillomat-serve"
    sys_version = ""

    def log_message(self, *args):
        pass

    def version_string(self):
        return self.server_version

    def record(self, path, status, encoding, sent):
        log = self.server.request_log
        if log is None:
            return
        with self.server.log_lock:
            log.write(json.dumps({"path": path, "status": status, "encoding": encoding, "bytes": sent}) + "\n")
            log.flush()

    def resolve(self):
        """The file a request names, or None: no part may leave the served folder."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        parts = [p for p in path.split("/") if p not in ("", ".")]
        if any(p == ".." or "\\" in p or "\0" in p or p.startswith(".") for p in parts):
            return path, None
        file = os.path.join(self.server.root, *parts)
        if os.path.isdir(file):
            file = os.path.join(file, "index.html")
        real = os.path.realpath(file)
        if not real.startswith(self.server.root + os.sep) or not os.path.isfile(real):
            return path, None
        return path, real

    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def fail(self, path, status, text):
        data = (text + "\n").encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)
        self.record(path, status, None, len(data))

    def answer(self, body):
        path, file = self.resolve()
        if file is None:
            self.fail(path, 404, "Not found")
            return
        # The smallest copy of those the browser takes.
        allowed = accepted(self.headers.get("Accept-Encoding"))
        chosen, encoding = file, None
        size = os.path.getsize(file)
        for name, suffix in ENCODINGS:
            if name in allowed and os.path.isfile(file + suffix):
                s = os.path.getsize(file + suffix)
                if s < size:
                    chosen, encoding, size = file + suffix, name, s
        stat = os.stat(chosen)
        etag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}-{encoding or "identity"}"'
        rel = os.path.relpath(file, self.server.root).replace(os.sep, "/")
        headers = {
            "Content-Type": TYPES.get(os.path.splitext(file)[1].lower(), "application/octet-stream"),
            "Vary": "Accept-Encoding",
            "Cache-Control": IMMUTABLE if rel.startswith("v/") else "no-cache",
            "ETag": etag,
            "Last-Modified": email.utils.formatdate(stat.st_mtime, usegmt=True),
            "X-Content-Type-Options": "nosniff",
        }
        if encoding:
            headers["Content-Encoding"] = encoding
        match = self.headers.get("If-None-Match")
        if match and etag in [m.strip() for m in match.split(",")]:
            self.send_response(304)
            for k in ("Vary", "Cache-Control", "ETag"):
                self.send_header(k, headers[k])
            self.end_headers()
            self.record(path, 304, encoding, 0)
            return
        self.send_response(200)
        for k, v in headers.items():
            self.send_header(k, v)
        self.send_header("Content-Length", str(size))
        self.end_headers()
        sent = 0
        if body:
            with open(chosen, "rb") as f:
                while True:
                    chunk = f.read(1 << 16)
                    if not chunk:
                        break
                    try:
                        self.wfile.write(chunk)
                    except (BrokenPipeError, ConnectionResetError):
                        break
                    sent += len(chunk)
        self.record(path, 200, encoding, sent)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def handle_error(self, request, client_address):
        # A browser that drops a connection it no longer needs (a tab closed, a download
        # cancelled, the offline test's stop) is routine; anything else still prints.
        if isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            return
        super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description="Serves the page's site folder.")
    parser.add_argument("root")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--ready")
    parser.add_argument("--log")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.root, "index.html")):
        sys.exit(f"serve: no index.html in {args.root}")
    try:
        server = Server((args.bind, args.port), Handler)
    except OSError as error:
        sys.exit(f"serve: cannot listen on {args.bind}:{args.port}: {error.strerror}")
    server.root = os.path.realpath(args.root)
    server.request_log = open(args.log, "a") if args.log else None
    server.log_lock = threading.Lock()
    if args.ready:
        tmp = args.ready + ".tmp"
        with open(tmp, "w") as f:
            f.write(f"{os.getpid()} {server.server_address[1]}\n")
        os.replace(tmp, args.ready)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
