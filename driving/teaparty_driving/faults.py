"""Faults at the renames that put files into place (tests/helpers/rename_faults.cpp, built as a library
the programs preload), so that a test reaches every way a save can fail after its checks."""
import os
import subprocess

from . import paths


class RenameFaults:
    """The library built in folder, with its control file and its log there."""

    def __init__(self, folder):
        self.library = folder / "rename_faults.so"
        self.control = folder / "rename-faults"
        self.log = folder / "renames"
        self._said = 0
        built = subprocess.run(["c++", "-shared", "-fPIC", "-O1", "-o", self.library,
                                paths.SOURCE_DIR / "tests" / "helpers" / "rename_faults.cpp", "-ldl"],
                               capture_output=True, text=True, timeout=300)
        assert built.returncode == 0, f"could not build tests/helpers/rename_faults.cpp: {built.stderr}"
        self.say("")

    def env(self, under=None, base=None):
        """The environment of a program run with the faults (after any preload already asked for,
        e.g. the sanitizer pass's, which then need not come first); with under, only renames
        into that folder count."""
        env = dict(os.environ if base is None else base)
        if under is not None:
            env["RENAME_FAULTS_UNDER"] = f"{under}/"
        env["LD_PRELOAD"] = " ".join(filter(None, [env.get("LD_PRELOAD", ""), str(self.library)]))
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS", ""), "verify_asan_link_order=0"]))
        env["RENAME_FAULTS"] = str(self.control)
        env["RENAME_FAULTS_LOG"] = str(self.log)
        return env

    def say(self, words):
        """What the library is to do from the next rename on ("fail 3", "signal 2 15", ...;
        "" for nothing), its count started again; the log emptied."""
        self._said += 1
        self.control.write_text(f"{words}\n# {self._said}\n")
        self.log.write_text("")

    def renames(self):
        """The targets of the renames made since the last say(), in order."""
        return self.log.read_text().splitlines()
