#!/usr/bin/env python3
"""The differential check of the template engine: renders a corpus of templates and
either compares a hash per batch with expected.sha256 (check) or compares two builds
of vantrel directly (compare). Driven by check.sh and compare.sh; see README.md.

A batch is one application folder and a list of URLs rendered by one
`vantrel render` run. What a batch produced is its manifest: every delivered page,
the standard error (the error: and query-error: lines), the exit code and the files
of the application folder the run created, changed or removed (databases as the
sqlcipher shell dumps them, since their encrypted bytes differ from run to run). The engine form of the scratch
application folder is written {APP}\\ everywhere, as in the template cases.
"""
import argparse
import concurrent.futures
import difflib
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no __pycache__ beside the sources
import gen  # noqa: E402

# The corpus of the golden check: fixed, so that its hashes mean something.
CHECK_SEED = 20240917
CHECK_COUNT = 2000
BATCH_SIZE = 100
EXPECTED = os.path.join(HERE, "expected.sha256")
RENDER_TIMEOUT = 300  # seconds for one render run; a sanitizer build of a batch takes a few
KEY = gen.KEY

DEMO_URLS = {
    "en-US": [
        "http://Select\\Index.qsp", "http://Select\\Sizing.qsp", "http://Select\\Result.qsp?q=12&dp=0.5",
        "http://Select/Sizing.qsp", "http://Select\\Result.qsp?q=abc&dp=0", "http://Select\\Result.qsp?q=0.001&dp=100",
        "http://Select\\Result.qsp?q=5000&dp=0.01", "http://Select\\Result.qsp?q=-3&dp=1",
        "http://Select\\Catalogue.qsp", "http://Select\\Catalogue.qsp?series=QS",
        "http://Select\\Catalogue.qsp?series=nosuch'", "http://Select\\Save.qsp?article=QK-40-25&q=12&dp=0.5",
        "http://Select/Saved.qsp?saved=1", "http://Select\\Save.qsp?article=nosuch'&q=12&dp=0.5",
        "http://Select/Saved.qsp?saved=0", "javascript:back();", "http://Select\\Index.qsp?session.langid=1",
        "http://Select\\Catalogue.qsp?series=QK", "http://Select\\Index.qsp?session.langid=2",
        "http://Select\\Result.qsp?q=30&dp=1", "http://Select\\Index.qsp?session.langid=3",
        "http://Select\\Sizing.qsp", "http://Select\\Index.qsp?session.langid=7", "http://Select\\Header.cfm",
        "http://Select\\Footer.cfm", "http://Select\\application.cfm", "http://Select\\Docs\\Quorvel-datasheet.pdf",
        "http://Select\\Save.qsp?article=QF-65-63&q=abc&dp=1", "http://Select\\Saved.qsp",
    ],
    "de-DE": [
        "http://Select\\Index.qsp?session.langid=1", "http://Select\\Result.qsp?q=12&dp=0%2C5",
        "http://Select\\Save.qsp?article=QF-65-63&q=12&dp=0%2C5", "http://Select/Saved.qsp?saved=1",
        "http://Select\\Sizing.qsp", "http://Select\\Result.qsp?q=12&dp=0.5", "http://Select\\Catalogue.qsp",
        "http://Select\\Index.qsp?session.langid=2", "http://Select\\Result.qsp?q=500&dp=0%2C25",
        "http://Select\\Index.qsp?session.langid=3", "http://Select\\Catalogue.qsp?series=QF",
        "http://Select\\Index.qsp?session.langid=4", "http://Select\\Result.qsp?q=1%2C5&dp=2",
    ],
}

# Fuzz inputs are skipped when they name what the fuzz targets keep away from (as
# tests/fuzz/FuzzSupport.h does), the clock or randomness, or a date without a
# four-digit year next to a built-in that reads dates (its year comes from the clock).
FUZZ_EFFECTS = ["exec", "filecopy", "dbsetfile", "evaluate", "valueof", "cffile", "cf_file", "cf_mail"]
FUZZ_CLOCK = re.compile(rb"(?<![a-z])(date|now|time|randrange)\s*\(")
FUZZ_DATE_READERS = re.compile(rb"isdate|isdatetime|dateformat|dateadd")
FUZZ_DATE_TEXT = re.compile(rb"\d+(?:[/.-]\d+)+")


def fuzz_input_usable(data):
    low = data.lower()
    if any(w.encode() in low for w in FUZZ_EFFECTS) or FUZZ_CLOCK.search(low):
        return False
    if FUZZ_DATE_READERS.search(low):
        for m in FUZZ_DATE_TEXT.finditer(low):
            parts = re.split(rb"[/.-]", m.group(0))
            if len(parts) != 3 or len(parts[2]) != 4:
                return False
    return True


class Batch:
    def __init__(self, label, folder, urls, names, locale="en-US"):
        self.label, self.folder, self.urls, self.names, self.locale = label, folder, urls, names, locale
        self.dumps = {}

    @property
    def app(self):
        return os.path.join(self.folder, "app")

    def dump(self, rel):
        """The rows of a database file of the batch's folder as it was before any run."""
        if rel not in self.dumps:
            path = os.path.join(self.app, rel)
            with open(path, "rb") as fh:
                self.dumps[rel] = dump_database(path, fh.read())
        return self.dumps[rel]

    def source(self, i):
        """The text of the template behind URL i (0-based), when there is one."""
        name = self.names[i]
        path = os.path.join(self.app, name)
        if not name or name.startswith("(") or not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()


def read_lines(path):
    with open(path) as f:
        return f.read().splitlines()


def build_corpus(work, seed, count, batch_size=BATCH_SIZE, extras=True, only=None):
    """Writes the batches into work and returns them in order."""
    batches = []
    fixture = os.path.join(work, "fixture")
    gen.make_fixture(fixture)
    for b in range((count + batch_size - 1) // batch_size):
        label = "gen-%03d" % (b + 1)
        if only and only != label:
            continue
        folder = os.path.join(work, label)
        first = b * batch_size
        gen.generate_batch(folder, fixture, seed, first, min(batch_size, count - first))
        batches.append(Batch(label, folder, read_lines(os.path.join(folder, "urls")),
                             read_lines(os.path.join(folder, "names"))))
    if not extras:
        return batches
    for locale, urls in DEMO_URLS.items():
        label = "demo-" + locale
        if only and only != label:
            continue
        folder = os.path.join(work, label)
        app = os.path.join(folder, "app")
        shutil.copytree(os.path.join(SOURCE, "demo"), app)
        for f in os.listdir(os.path.join(app, "Database")):
            if f.endswith(".QDB"):
                os.remove(os.path.join(app, "Database", f))
        subprocess.run(["bash", os.path.join(app, "Database", "make-databases.sh"), "--fresh",
                        os.path.join(app, "Database")], check=True, timeout=120)
        names = []
        for u in urls:
            path = u[len("http://"):].split("?")[0].replace("\\", "/") if u.startswith("http://") else "(back)"
            names.append(path)
        batches.append(Batch(label, folder, urls, names, locale))
    label = "fuzz-regressions"
    if not only or only == label:
        folder = os.path.join(work, label)
        app = os.path.join(folder, "app")
        shutil.copytree(fixture, app)
        urls, names = [], []
        regressions = os.path.join(SOURCE, "tests", "fuzz", "regressions", "fuzz_template")
        for n, f in enumerate(sorted(os.listdir(regressions)) if os.path.isdir(regressions) else []):
            with open(os.path.join(regressions, f), "rb") as fh:
                data = fh.read()
            if not fuzz_input_usable(data):
                continue
            rel = "Select/F%03d.qsp" % n
            with open(os.path.join(app, rel), "wb") as fh:
                fh.write(data)
            # The query string the fuzz target gives its page.
            urls.append("http://Select\\F%03d.qsp?x=5&name=abc&list=a,b,c" % n)
            names.append(rel)
        if urls:
            batches.append(Batch(label, folder, urls, names))
    return batches


# ---- rendering ----

class Result:
    def __init__(self):
        self.pages = {}   # 1-based URL number -> bytes
        self.stderr = b""
        self.rc = None
        self.files = {}   # path in the app folder -> bytes (a dump for databases)

    def manifest(self):
        h = lambda b: hashlib.sha256(b).hexdigest()
        lines = ["exit %s" % self.rc, "stderr %s" % h(self.stderr)]
        lines += ["page %d %s" % (i, h(p)) for i, p in sorted(self.pages.items())]
        lines += ["file %s %s" % (f, h(b)) for f, b in sorted(self.files.items())]
        return "\n".join(lines) + "\n"

    def digest(self):
        return hashlib.sha256(self.manifest().encode()).hexdigest()


def normalizer(app):
    engine = os.path.abspath(app).replace("/", "\\") + "\\"
    host = os.path.abspath(app) + "/"
    e, hh = engine.encode(), host.encode()
    return lambda b: b.replace(e, b"{APP}\\").replace(hh, b"{APP}/")


def dump_database(path, content):
    """The rows of a database file as text (plain files, and .QDB files with the
    application's key), or None for any other file."""
    if content.startswith(b"SQLite format 3\x00"):
        script = ".dump\n"
    elif path.endswith(".QDB") and content:
        script = "PRAGMA key = '%s';\n.dump\n" % KEY
    else:
        return None
    try:
        p = subprocess.run(["sqlcipher", path], input=script.encode(), capture_output=True, timeout=60)
    except subprocess.TimeoutExpired:
        return None
    if p.returncode != 0 or b"ERROR" in p.stdout or p.stderr:
        return None
    return p.stdout


def render(vantrel, batch, run_dir, urls=None, extra=()):
    """Renders the batch's URLs (or the first ones given) in a fresh copy of its folder."""
    urls = batch.urls if urls is None else urls
    if os.path.exists(run_dir):
        shutil.rmtree(run_dir)
    os.makedirs(run_dir)
    app = os.path.join(run_dir, "app")
    shutil.copytree(batch.app, app, symlinks=True)
    out = os.path.join(run_dir, "out")
    cmd = [vantrel, "render", "--app", app, "--locale", batch.locale, "--errors", "--write-pause-ms", "0",
           "--out", out] + list(extra) + urls
    res = Result()
    norm = normalizer(app)
    try:
        p = subprocess.run(cmd, cwd=run_dir, stdin=subprocess.DEVNULL, capture_output=True,
                           timeout=RENDER_TIMEOUT)
        res.rc, res.stderr = p.returncode, norm(p.stderr)
    except subprocess.TimeoutExpired as t:
        res.rc, res.stderr = "timeout", norm(t.stderr or b"")
    for i in range(1, len(urls) + 1):
        f = os.path.join(out, "%d.html" % i)
        if os.path.isfile(f):
            with open(f, "rb") as fh:
                res.pages[i] = norm(fh.read())
    # The files the run created, changed or removed; a database counts as changed
    # when its rows differ.
    before, after = folder_files(batch.app), folder_files(app)
    for rel in sorted(set(before) | set(after)):
        old, new = before.get(rel), after.get(rel)
        if old == new:
            continue
        if new is None:
            res.files[rel] = b"(removed)"
            continue
        dumped = dump_database(os.path.join(app, rel), new)
        if dumped is not None and old is not None and dumped == batch.dump(rel):
            continue
        res.files[rel] = norm(dumped if dumped is not None else new)
    return res


def folder_files(folder):
    """Every file below the folder: its path in the folder -> its bytes."""
    files = {}
    for root, dirs, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            rel = os.path.relpath(path, folder)
            if os.path.islink(path) or not os.path.isfile(path):
                files[rel] = b"(not a plain file)"
            else:
                with open(path, "rb") as fh:
                    files[rel] = fh.read()
    return files


def run_all(vantrel, batches, work, tag, jobs):
    """Renders every batch; returns {label: Result}."""
    def one(b):
        return b.label, render(vantrel, b, os.path.join(work, "run-%s-%s" % (tag, b.label)))
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        for label, res in pool.map(one, batches):
            results[label] = res
            shutil.rmtree(os.path.join(work, "run-%s-%s" % (tag, label)), ignore_errors=True)
    return results


def read_expected():
    expected = {}
    if os.path.isfile(EXPECTED):
        for line in read_lines(EXPECTED):
            if line and not line.startswith("#"):
                digest, label = line.split()
                expected[label] = digest
    return expected


def write_expected(results):
    with open(EXPECTED, "w") as f:
        f.write("# Made by tests/differential/check.sh --bless: one SHA-256 per batch (seed %d, %d templates,\n"
                "# batches of %d, then the sample application and the fuzz regressions).\n"
                % (CHECK_SEED, CHECK_COUNT, BATCH_SIZE))
        for label in sorted(results):
            f.write("%s  %s\n" % (results[label].digest(), label))


# ---- commands ----

def cmd_check(a):
    vantrel = os.path.abspath(a.vantrel)
    if not os.access(vantrel, os.X_OK):
        print("check: no vantrel at %s" % vantrel)
        return 2
    start = time.monotonic()
    work = tempfile.mkdtemp(prefix="vantrel-diff-")
    try:
        batches = build_corpus(work, CHECK_SEED, CHECK_COUNT)
        results = run_all(vantrel, batches, work, "check", a.jobs)
        if a.bless:
            write_expected(results)
            print("blessed %d batches (%d URLs) into %s in %.1f s" % (
                len(results), sum(len(b.urls) for b in batches), os.path.relpath(EXPECTED, SOURCE),
                time.monotonic() - start))
            return 0
        expected = read_expected()
        bad = []
        for b in batches:
            got = results[b.label].digest()
            if expected.get(b.label) != got:
                bad.append(b.label)
                print("batch %s differs: expected %s, got %s (exit %s)" % (
                    b.label, expected.get(b.label, "(none)"), got, results[b.label].rc))
        for label in sorted(set(expected) - {b.label for b in batches}):
            bad.append(label)
            print("batch %s is expected but was not rendered" % label)
        total = sum(len(b.urls) for b in batches)
        print("%d passed, %d failed" % (len(batches) - len([x for x in bad if x in results]), len(bad)))
        print("%d batches, %d URLs, %.1f s" % (len(batches), total, time.monotonic() - start))
        if bad:
            blessed = subprocess.run(["git", "-C", SOURCE, "log", "-1", "--format=%h", "--",
                                      os.path.relpath(EXPECTED, SOURCE)], capture_output=True, text=True)
            commit = blessed.stdout.strip() or "HEAD"
            print("\nTo see which template renders differently, build the engine the hashes were made with "
                  "and compare:\n  tests/differential/build-pinned.sh %s /tmp/diff-pinned\n"
                  "  tests/differential/compare.sh /tmp/diff-pinned/vantrel %s --batch %s\n"
                  "After an intended change, bless the new hashes: tests/differential/check.sh %s --bless"
                  % (commit, a.vantrel, bad[0], a.vantrel))
            return 1
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


def show(data, limit=3000):
    text = data.decode("latin-1")
    return text if len(text) <= limit else text[:limit] + "\n... (%d more bytes)" % (len(text) - limit)


def differences(old, new, upto):
    """What differs between two results, as (kind, detail) pairs."""
    diffs = []
    for i in range(1, upto + 1):
        if old.pages.get(i) != new.pages.get(i):
            diffs.append(("page", i))
    if old.rc != new.rc:
        diffs.append(("exit", None))
    if old.stderr != new.stderr:
        diffs.append(("stderr", None))
    for f in sorted(set(old.files) | set(new.files)):
        if old.files.get(f) != new.files.get(f):
            diffs.append(("file", f))
    return diffs


def unified(a, b, name_a, name_b):
    la = (a or b"").decode("latin-1").splitlines(keepends=True)
    lb = (b or b"").decode("latin-1").splitlines(keepends=True)
    text = "".join(difflib.unified_diff(la, lb, name_a, name_b, n=2))
    return text if len(text) <= 6000 else text[:6000] + "\n... (diff cut)\n"


def cmd_compare(a):
    NEW_ARGS[:] = a.new_args.split()
    old_v, new_v = os.path.abspath(a.old), os.path.abspath(a.new)
    for v in (old_v, new_v):
        if not os.access(v, os.X_OK):
            print("compare: no vantrel at %s" % v)
            return 2
    seed = CHECK_SEED if a.seed is None else a.seed
    count = CHECK_COUNT if a.count is None else a.count
    start = time.monotonic()
    work = tempfile.mkdtemp(prefix="vantrel-compare-")
    failed, urls, compared = [], 0, 0
    pool = concurrent.futures.ThreadPoolExecutor(max_workers=2)
    try:
        # The generated corpus is written, rendered and dropped twenty batches at a time.
        nbatches = (count + a.batch_size - 1) // a.batch_size
        groups = [list(range(g, min(g + 20, nbatches))) for g in range(0, nbatches, 20)]
        groups.append("extras")
        for group in groups:
            part = os.path.join(work, "part")
            shutil.rmtree(part, ignore_errors=True)
            os.makedirs(part)
            if group == "extras":
                batches = [] if a.no_extras else build_corpus(part, seed, 0, only=a.batch)
            else:
                gen.make_fixture(os.path.join(part, "fixture"))
                batches = []
                for b in group:
                    label = "gen-%03d" % (b + 1)
                    if a.batch and a.batch != label:
                        continue
                    folder = os.path.join(part, label)
                    first = b * a.batch_size
                    gen.generate_batch(folder, os.path.join(part, "fixture"), seed, first,
                                       min(a.batch_size, count - first))
                    batches.append(Batch(label, folder, read_lines(os.path.join(folder, "urls")),
                                         read_lines(os.path.join(folder, "names"))))
            for b in batches:
                if a.twice:
                    # Every URL twice in a row: the second rendering of a page uses
                    # the tree the first one parsed.
                    b.urls = [u for u in b.urls for _ in (0, 1)]
                    b.names = [n for n in b.names for _ in (0, 1)]
                urls += len(b.urls)
                compared += 1
                old, new = both(pool, old_v, new_v, b, work)
                if old.manifest() == new.manifest():
                    continue
                failed.append(b.label)
                if len(failed) <= a.max_reports:
                    report(pool, b, old_v, new_v, work, old, new)
                else:
                    print("batch %s differs too" % b.label)
            shutil.rmtree(part, ignore_errors=True)
            if group != "extras" and len(groups) > 2:
                print("... %d URLs, %d batches differ, %.0f s" % (urls, len(failed), time.monotonic() - start),
                      file=sys.stderr, flush=True)
        print("compared %d URLs in %d batches (%s) in %.0f s: %s" % (
            urls, compared, "batch %s" % a.batch if a.batch else "seed %d, %d generated templates%s" % (
                seed, count, "" if a.no_extras else ", the sample application and the fuzz inputs"),
            time.monotonic() - start,
            "no difference" if not failed else "%d batches differ: %s" % (len(failed), " ".join(failed))))
        return 1 if failed else 0
    finally:
        pool.shutdown()
        if a.keep:
            print("kept %s" % work)
        else:
            shutil.rmtree(work, ignore_errors=True)


NEW_ARGS = []  # options for the new build only (--new-args)


def both(pool, old_v, new_v, b, work, urls=None):
    """Renders a batch (or its first URLs) with both builds at once."""
    o = pool.submit(render, old_v, b, os.path.join(work, "old"), urls)
    n = pool.submit(render, new_v, b, os.path.join(work, "new"), urls, NEW_ARGS)
    return o.result(), n.result()


def report(pool, b, old_v, new_v, work, old, new):
    """Finds the first URL of the batch after which the two builds differ and shows it."""
    lo, hi = 1, len(b.urls)
    results = {hi: (old, new)}
    while lo < hi:  # the shortest run of the batch's first URLs whose results differ
        mid = (lo + hi) // 2
        o, n = both(pool, old_v, new_v, b, work, b.urls[:mid])
        if differences(o, n, mid):
            hi = mid
            results[mid] = (o, n)
        else:
            lo = mid + 1
    o, n = results[hi]
    k = hi
    print("=" * 78)
    print("batch %s: URL %d of %d differs first: %s" % (b.label, k, len(b.urls), b.urls[k - 1]))
    print("template %s (locale %s; the URLs before it in the batch ran first, in the same run):"
          % (b.names[k - 1], b.locale))
    src = b.source(k - 1)
    if src is not None:
        print("-" * 78)
        print(show(src))
    for kind, detail in differences(o, n, k):
        print("-" * 78)
        if kind == "page":
            print("page %d, old:\n%s\n--- new:\n%s" % (detail, show(o.pages.get(detail, b"(no page)")),
                                                      show(n.pages.get(detail, b"(no page)"))))
            print("--- diff:\n" + unified(o.pages.get(detail), n.pages.get(detail), "old", "new"))
        elif kind == "stderr":
            print("standard error differs:\n" + unified(o.stderr, n.stderr, "old", "new"))
        elif kind == "exit":
            print("exit code: old %s, new %s" % (o.rc, n.rc))
        else:
            print("file %s differs:\n%s" % (detail, unified(o.files.get(detail, b"(missing)"),
                                                          n.files.get(detail, b"(missing)"), "old", "new")))
    print("=" * 78)


def main():
    ap = argparse.ArgumentParser(description="differential check of the template engine")
    sub = ap.add_subparsers(dest="command", required=True)
    c = sub.add_parser("check")
    c.add_argument("vantrel")
    c.add_argument("--bless", action="store_true")
    c.add_argument("--jobs", type=int, default=2)
    p = sub.add_parser("compare")
    p.add_argument("old")
    p.add_argument("new")
    p.add_argument("--seed", type=int)
    p.add_argument("--count", type=int)
    p.add_argument("--batch-size", type=int, default=BATCH_SIZE)
    p.add_argument("--batch", help="only this batch (gen-NNN, demo-en-US, demo-de-DE, fuzz-regressions)")
    p.add_argument("--no-extras", action="store_true", help="only the generated templates")
    p.add_argument("--max-reports", type=int, default=3)
    p.add_argument("--keep", action="store_true", help="keep the scratch folder")
    p.add_argument("--twice", action="store_true", help="render every URL twice in a row")
    p.add_argument("--new-args", default="", help="options given to the new build only, such as "
                   "'--stream-above 0'")
    a = ap.parse_args()
    return cmd_check(a) if a.command == "check" else cmd_compare(a)


if __name__ == "__main__":
    sys.exit(main())
