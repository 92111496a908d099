"""capture.py - remakes expected.json: what the three programs print for --help and for a few
refused command lines, as tests/e2e/test_help.py holds them to it (--help as words, refusals
byte for byte). Run it only when a program is meant to say something new, and read the diff:
a word that changed in it is a change users see.

Usage: /usr/bin/python3 tests/data/command_lines/capture.py [BUILD [OUT]]
  BUILD holds the programs (default ./build); OUT is the file written (default expected.json
  beside this script).
"""
import json
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
# program | arguments: --help, and one of each kind of refusal each program makes
CASES = [
    ("teaparty", ["--help"]), ("teaparty", ["--tme", "3"]), ("teaparty", ["--time"]),
    ("teaparty", ["--wireframe=2"]), ("teaparty", ["--check=1"]), ("teaparty", ["stray"]),
    ("teaparty-snapshot", ["--help"]), ("teaparty-snapshot", ["--size", "12x"]),
    ("teaparty-snapshot", ["--view", "top"]), ("teaparty-snapshot", ["--frame-ms", "5"]),
    ("teaparty-snapshot", ["--gltf", "a.obj"]), ("teaparty-snapshot", ["--tile=1"]),
    ("teaparty-snapshot", ["--highlight", "roof"]),
    ("teaparty-bench", ["--help"]), ("teaparty-bench", ["--rounds", "0"]),
    ("teaparty-bench", ["--mode", "fast"]), ("teaparty-bench", ["--snapshot-before="]),
]


def main():
    build = Path(sys.argv[1] if len(sys.argv) > 1 else HERE.parents[2] / "build")
    out_file = Path(sys.argv[2]) if len(sys.argv) > 2 else HERE / "expected.json"
    out = []
    for program, args in CASES:
        got = subprocess.run([str(build / program), *args], capture_output=True, text=True,
                             env={"PATH": "/usr/bin:/bin"})
        out.append({"program": program, "args": args, "status": got.returncode, "stdout": got.stdout,
                    "stderr": got.stderr})
    out_file.write_text(json.dumps(out, indent=1) + "\n")


if __name__ == "__main__":
    main()
