#!/usr/bin/env python3
"""The scene's routines built for the OpenGL 1.1 layer call no GL or GLU function but the layer's
and the few GLES 3 shares with GL 1.1 (gl11/gl11.h names them).

A call gl11/gl11_names.h does not map would reach libGL natively (where GLES has no such
function, silently an error in the GLES context) and fail to link in the browser build. Reads
the undefined symbols of the object files given (nm), prints each call that is neither, and
exits with status 1 when there is any.

Usage: routine_calls.py OBJECT...
"""
import re
import subprocess
import sys

# GLES 3 has these with GL 1.1's meaning; the layer leaves them to it.
SHARED_WITH_GLES = {"glClear", "glClearColor", "glViewport", "glDepthFunc", "glFlush", "glReadPixels",
                    "glPixelStorei", "glGetString"}


def main(objects):
    if not objects:
        print("routine_calls.py: no object files given")
        return 1
    out = subprocess.run(["nm", "--undefined-only", "--format=posix", *objects], check=True,
                         capture_output=True, text=True).stdout
    called = {line.split()[0] for line in out.splitlines() if line and not line.endswith(":")}
    gl = {name for name in called if re.match(r"(gl|glu)[A-Z]", name)}
    stray = sorted(gl - SHARED_WITH_GLES)
    for name in stray:
        print(f"the routines call {name}, which the OpenGL 1.1 layer does not map (gl11/gl11_names.h)")
    layer = sorted(name for name in called if re.match(r"_Z\d+(gl11|glu11)_", name))
    print(f"{len(objects)} object files: {len(layer)} of the layer's functions called, "
          f"{len(gl & SHARED_WITH_GLES)} of GLES's, {len(stray)} other GL calls")
    return 1 if stray else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
