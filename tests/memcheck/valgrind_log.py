"""Reading memcheck's log: the error and loss records that reach our code, the leak summaries,
the suppressions used, and what a leak search in the running program found lost since the one
before it."""
import re
from collections import namedtuple

# A record reaches our code when one of its frames is in our sources or in our binary.
OUR_SOURCES = re.compile(r"\((app|scene|objects|render|panel|glui)/[^)]*:[0-9]+\)")
FRAME = re.compile(r"^ *(at|by) 0x[0-9A-Fa-f]+: ")
PREFIX = re.compile(r"^==[0-9]+== ?")

# tag: ERROR (an error with a frame of ours), OTHERERROR (one without), LEAK (a loss record with
# a frame of ours), OTHERLEAK (a definite or indirect one without); where: the innermost frame of
# ours, or the innermost frame for the OTHER ones.
Record = namedtuple("Record", "tag head where")


class Summary:
    def __init__(self):
        self.records = []
        self.lost = {"definite": 0, "indirect": 0, "possible": 0}

    def tagged(self, tag):
        return [r for r in self.records if r.tag == tag]


def lost_bytes(head):
    """The bytes a loss record counts: "1,200 bytes in ..." or its direct part in
    "1,200 (640 direct, 560 indirect) bytes in ..."."""
    head = head.replace(",", "")
    if "direct," in head:
        return int(head.split("(", 1)[1].split()[0])
    return int(head.split()[0])


def summarise(text, binary):
    """The records of the log up to the leak summary (error records, then loss records after
    "HEAP SUMMARY"): a heading line, then frames. The error list that --show-error-list repeats
    after the leak summary is not read again."""
    summary = Summary()
    state = {"head": "", "where": "", "first": "", "frames": 0, "heap": False}

    def ours(line):
        return OUR_SOURCES.search(line) or f"(in {binary})" in line

    def flush():
        head, where, first = state["head"], state["where"], state["first"]
        if head and state["frames"] > 0:
            if not state["heap"]:
                summary.records.append(Record("ERROR", head, where) if where else Record("OTHERERROR", head, first))
            elif "lost in loss record" in head:
                kind = "definite" if "definitely" in head else "indirect" if "indirectly" in head else "possible"
                if where:
                    summary.lost[kind] += lost_bytes(head)
                    summary.records.append(Record("LEAK", head, where))
                elif kind != "possible":
                    summary.records.append(Record("OTHERLEAK", head, first))
        state.update(head="", where="", first="", frames=0)

    in_suppression = False
    for raw in text.splitlines():
        line = PREFIX.sub("", raw, count=1)
        if line == "{":  # --gen-suppressions output
            flush()
            in_suppression = True
            continue
        if in_suppression:
            in_suppression = line != "}"
            continue
        if line.startswith("LEAK SUMMARY:"):
            break
        if line.startswith("HEAP SUMMARY:"):
            flush()
            state["heap"] = True
        elif not line:
            flush()
        elif FRAME.match(line):
            state["frames"] += 1
            frame = FRAME.sub("", line, count=1)
            state["first"] = state["first"] or frame
            if not state["where"] and ours(line):
                state["where"] = frame
        elif not line.startswith(" ") and not state["head"]:
            state["head"] = line
    flush()
    return summary


def leak_summaries(text):
    """The lines of every "LEAK SUMMARY" up to its "suppressed:" line, without their prefix."""
    lines, inside = [], False
    for raw in text.splitlines():
        if not inside:
            inside = "LEAK SUMMARY" in raw
            continue
        match = re.match(r"^==[0-9]+== +(.*)", raw)
        if match and "LEAK SUMMARY" not in raw:
            lines.append(match.group(1))
        inside = "suppressed:" not in raw
    return lines


def error_summary(text):
    """valgrind's last "ERROR SUMMARY" line, or None."""
    found = re.findall(r"^==[0-9]+== (ERROR SUMMARY.*)$", text, re.M)
    return found[-1] if found else None


def used_suppressions(text):
    """The suppressions used, each with its count, without the file's path."""
    return [re.sub(r" [^ ]*valgrind\.supp:[0-9]+", "", m)
            for m in re.findall(r"^--[0-9]+-- used_suppression: +(.*)$", text, re.M)]


def growth_while_running(text):
    """The bytes definitely or indirectly lost since the leak search before, as a leak search
    with "increased" reports them ("definitely lost: 120 (+120) bytes")."""
    return sum(int(n.replace(",", "")) for n in re.findall(
        r"^==[0-9]+== +(?:definitely|indirectly) lost: [0-9,]+ \(\+([0-9,]+)\) bytes", text, re.M))
