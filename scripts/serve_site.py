#!/usr/bin/env python3
"""serve_site.py - serves a folder of static files (the page's site) over HTTP on the first free
port from PORT up, prints the link, and serves until Ctrl-C or SIGTERM.

Usage: serve_site.py FOLDER [--listen ADDR] [--port PORT] [--query QUERY]
Any static server does as well; this one only adds the first-free-port search and the link.
"""
import argparse
import functools
import http.server
import signal
import sys


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description="serves a static site on loopback")
    parser.add_argument("folder")
    parser.add_argument("--listen", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--query", default="", help="what the printed link ends with (?time=14)")
    args = parser.parse_args()
    handler = functools.partial(Quiet, directory=args.folder)
    server = None
    for port in range(args.port, min(args.port + 20, 65536)):
        try:
            server = http.server.ThreadingHTTPServer((args.listen, port), handler)
            break
        except OSError:
            continue
    if server is None:
        print(f"serve_site: no free port from {args.port} to {args.port + 19} on {args.listen}", file=sys.stderr)
        return 1
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    host = f"[{args.listen}]" if ":" in args.listen else args.listen
    print(f"serve_site: open http://{host}:{server.server_address[1]}/index.html{args.query}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
