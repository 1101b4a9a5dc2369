#!/usr/bin/env python3
"""Writes a corpus of small random templates for the differential check.

usage: gen.py --seed S --count N --batch-size B OUT

OUT/fixture/ is the application folder every batch starts from (include files, data
files, databases made with the sqlcipher shell); OUT/gen-NNN/ holds one batch: app/
(a copy of the fixture with the batch's templates in Select/ and Select/Sub/), urls
(the URLs to render, one a line) and names (the template behind each URL).

Template i of seed S is the same whatever the count, so a longer run starts with the
templates of a shorter one. Only Random.random() is used, the one part of the random
module whose sequence Python promises to keep across versions.

Nothing generated depends on the clock, randomness, the machine or the folder the
corpus is written to: see README.md for what is left out and why.
"""
import argparse
import os
import random
import shutil
import subprocess
import sys

KEY = "ferntopaz7153"


class Rng:
    """Choices made from Random.random() alone."""

    def __init__(self, seed):
        self.r = random.Random(seed)

    def chance(self, p):
        return self.r.random() < p

    def int(self, lo, hi):  # lo..hi inclusive
        return lo + min(hi - lo, int(self.r.random() * (hi - lo + 1)))

    def pick(self, seq):
        return seq[self.int(0, len(seq) - 1)]

    def weighted(self, pairs):
        total = sum(w for w, _ in pairs)
        x = self.r.random() * total
        for w, v in pairs:
            x -= w
            if x < 0:
                return v
        return pairs[-1][1]


# ---- the fixed application folder ----

CATALOGUE_SQL = """
CREATE TABLE valves (id INTEGER, name TEXT, dn REAL, stock BOOLEAN, note TEXT, grp TEXT, price REAL);
INSERT INTO valves VALUES
  (1, 'Ball', 2.5, 1, NULL, 'A', 120.5),
  (2, 'Gate', 10, 0, 'n', 'A', 99),
  (3, 'Globe', 0.125, 1, 'x', 'B', 1234.567),
  (4, 'Butterfly', 50, NULL, 'it''s', 'B', 0),
  (5, 'Check "NR"', 15, 0, '', 'C', -5.25),
  (6, 'Needle', 6, 1, '<b>&amp;</b>', '', 12),
  (7, 'Plug', 25, 1, 'a,b;c', 'C', 1000000);
CREATE TABLE series (code TEXT, name TEXT, sort INTEGER);
INSERT INTO series VALUES ('A', 'Alpha', 2), ('B', 'Beta', 1), ('C', 'Gamma', 3);
CREATE TABLE empty (id INTEGER);
"""

LOCAL_SQL = """
CREATE TABLE log (id INTEGER PRIMARY KEY, msg TEXT);
INSERT INTO log (msg) VALUES ('first'), ('second');
CREATE TABLE kv (k TEXT, v TEXT);
INSERT INTO kv VALUES ('a', '1'), ('b', 'two');
"""

PROJECT_SQL = {
    "proj1.db": "CREATE TABLE p (name TEXT, n INTEGER); INSERT INTO p VALUES ('first project', 1), ('other', 2);",
    "proj2.db": "CREATE TABLE p (name TEXT, n INTEGER); INSERT INTO p VALUES ('second project', 20);",
}

FIXTURE_FILES = {
    "application.cfm": '<cfif isdefined("session.count")><cfset session.count = session.count + 1>'
                       '<cfelse><cfset session.count = 1></cfif><cfset appran = "root">',
    "Select/Sub/application.cfm": '<cfset appran = "sub"><cfparam name="subonly" default="s">',
    "Select/Inc/Head.cfm": "<cfoutput>[head #appran# #session.count#]</cfoutput><cfset fromhead = \"h\">",
    "Select/Inc/Row.cfm": "<cfoutput>(row #i#|#len(i)#)</cfoutput>",
    "Select/Inc/Vars.cfm": '<cfset incvar = "inc-" & a><cfparam name="pp" default="dflt"><cfoutput>{pp=#pp#}</cfoutput>',
    "Select/Inc/Query.cfm": '<cfquery name="incq" datasource="VantrelKVT">SELECT id, name FROM valves '
                            "WHERE id <= 2 ORDER BY id</cfquery><cfoutput query=\"incq\">(#id#)</cfoutput>",
    "Select/Inc/Nested.cfm": '<cfinclude template="Inc/Head.cfm">nested',
    "Select/Inc/Go.cfm": '<cflocation url="Select/Target.qsp?from=inc">',
    "Select/Inc/Plain.cfm": "plain text with #a# and ## kept\r\nsecond line",
    "Select/Target.qsp": "<cfoutput>target #from#</cfoutput>",
    "Common/Foot.cfm": "<cfoutput>{foot #a#}</cfoutput>",
    "Select/Data/a.txt": "alpha",
    "Select/Data/b.txt": "line1\r\nline2\r\n",
    "Select/Data/empty.txt": "",
    "Select/Data/c.pdf": "%PDF-1.0 not really",
    "Select/Data/sub/keep.txt": "k",
    "Select/Out/seed.txt": "seed",
    "Select/Docs/sheet.pdf": "%PDF-1.0",
}


def sqlcipher(db, script):
    subprocess.run(["sqlcipher", "-bail", db], input=script.encode(), check=True,
                   stdout=subprocess.DEVNULL, timeout=60)


def make_fixture(folder):
    if os.path.exists(folder):
        shutil.rmtree(folder)
    for rel, text in FIXTURE_FILES.items():
        path = os.path.join(folder, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(text.encode("latin-1"))
    db = os.path.join(folder, "Database")
    os.makedirs(db, exist_ok=True)
    sqlcipher(os.path.join(db, "VantrelKVT.QDB"), "PRAGMA key = '%s';\n%s" % (KEY, CATALOGUE_SQL))
    sqlcipher(os.path.join(db, "VantrelLocal.QDB"), "PRAGMA key = '%s';\n%s" % (KEY, LOCAL_SQL))
    for name, script in PROJECT_SQL.items():
        sqlcipher(os.path.join(db, name), script)


# ---- clauses ----

OPERATORS = ["^", "*", "/", "\\", "mod", "+", "-", "&", "eq", "is", "isnot", "neq", "gt", "lt", "gte", "lte",
             "contains", "and", "or", "xor"]  # and "not", which takes one operand

NUMBERS = ["0", "1", "2", "3", "7", "10", "42", "100", "-1", "-7", "-13", "2.5", "-0.5", "0.1", "0.2", "1e3",
           "1.23456789", ".5", "5.", "2147483647", "-2147483648", "99999999999", "1000000", "0.00001", "3.5", "16"]
TEXTS = ['"abc"', '"Abc"', '"Hello World"', '"world"', '""', '" "', '"2.5"', '"-3.75"', '" 12 "', '"1,5"',
         '"$12.50"', '"5 apples"', '"1e2"', '"1-2"', '"e"', '"--"', '"a,b,c"', '"a;b;c"', '"a,,b"', '"a,b,"',
         '"true"', '"TRUE"', '"false"', '"yes"', '"no"', '"x#a#y"', '"n=#n#"', '"100##"',
         '"<b>&amp;</b>"', '"%0D%0Aline"', '"caf\xe9 \xe4\xf6"', '"a+b%41&c"', '"(2 + 3)"', '"a b  c"',
         '"tab\there"', '"10"', '"9"', '"9a"', '"b"', '"B"', '"0"', '"03600029145"', '"12-34"', '"#"']
BARE = ["true", "false", "TRUE", "yes", "no", "'abc'", "'a b'", "date", "now", "time", "randrange", "len", "chr",
        "abc", "x1", "-a", "-nosuch", "+", "&"]
# A quote of either kind opens a quoted stretch in a tag's text and either kind closes
# it: an odd one takes the rest of the page into the tag, so these are rare.
RARE = ['"it\'s"', "'a", '"say \'hi\'"', '"a""b"']
LIST_VALUES = [("a,b,,c", ","), ("a,b,", ","), ("10,9,100,2", ","), ("x", ","), ("", ","), ("a;b;c", ";"),
               ("b,B,a,A", ","), (",a", ","), ("a,,", ","), ("1-+2-3", "-+"), ("a, b, c", ", "), ("c|a|b", "|"),
               ("one", ","), ("a,b,c,d,e", ","), ("Abc,abc,ABC", ","), ("ab,b,abc", ","), ("a;b;", ";")]
NUM_VARS = ["a", "b", "n"]
TEXT_VARS = ["s", "t", "u"]
LIST_VARS = ["lst", "lst2"]
BOOL_VARS = ["f", "g"]
OTHER_VARS = ["e", "nosuch", "session.sv", "application.av", "SESSION.SV", "cookie.c1", "q.name", "q.recordcount",
              "g.grp", "Q.ID", "p.name", "x", "sql", "#a#", "appran", "session.count", "application.DecimalCode"]
ALL_VARS = NUM_VARS + TEXT_VARS + LIST_VARS + BOOL_VARS + OTHER_VARS


def long_text(r):
    return '"' + r.pick(["x", "ab", "Lorem ipsum ", "0123456789"]) * r.int(20, 60) + '"'


def literal(r):
    return r.weighted([(5, lambda: r.pick(NUMBERS)), (6, lambda: r.pick(TEXTS)), (2, lambda: r.pick(BARE)),
                       (0.3, lambda: long_text(r)), (0.05, lambda: r.pick(RARE))])()


def name(r):
    return r.weighted([(3, lambda: r.pick(NUM_VARS)), (3, lambda: r.pick(TEXT_VARS)),
                       (1, lambda: r.pick(LIST_VARS)), (2, lambda: r.pick(BOOL_VARS)),
                       (2, lambda: r.pick(OTHER_VARS))])()


def blank(r):
    """The blank around an operator: mostly one, sometimes more, none or a tab."""
    return r.weighted([(88, " "), (5, "  "), (4, ""), (3, "\t")])


# Pairs that compare interestingly: equal but for letter case or blanks, numbers
# written two ways, texts that look numeric, prefixes.
PAIRS = [('"abc"', '"Abc"'), ('"TRUE"', "true"), ('"B"', '"b"'), ("1", '"1.0"'), ("10", "9"), ("10", '"9a"'),
         ("2.5", '"2.50"'), ('" a "', '"a"'), ('""', '""'), ('"a"', '"a "'), ("-0", "0"), ("1e3", "1000"),
         ('"abc"', '"abd"'), ('"Hello World"', '"world"'), ('""', '"x"'), ('"ab"', '"abc"'), ("-1", '"-1"'),
         ('"1-2"', '"1-2"'), ('"caf\xe9"', '"CAF\xc9"'), ("a", "a"), ("s", "t"), ("a", "b"), ("s", "s"),
         ('"e"', "0"), ('"1,5"', '"1.5"'), ("0.1", '".1"'), ('"x"', '"X"'), ("n", "n"), ('"10"', '"9"')]
COMPARISONS = ["eq", "is", "isnot", "neq", "gt", "lt", "gte", "lte", "contains"]


def comparison(r):
    left, right = r.pick(PAIRS)
    if r.chance(0.5):
        left, right = right, left
    return "%s %s %s" % (left, r.pick(COMPARISONS), right)


def operand(r, depth):
    if depth < 3 and r.chance(0.15):
        return "(" + comparison(r) + ")"
    if depth < 3 and r.chance(0.12):
        return "(" + clause(r, depth + 1) + ")"
    if depth < 3 and r.chance(0.2):
        return call(r, depth + 1)
    if r.chance(0.08):
        return "not " + operand(r, depth + 1)
    return name(r) if r.chance(0.45) else literal(r)


SIMPLE_TEXTS = [t for t in TEXTS if not any(c in t for c in "#()")]


def simple_clause(r):
    """Names, numbers and texts without parentheses or "#", with operators between."""
    operand = lambda: r.weighted([(3, lambda: r.pick(NUM_VARS + TEXT_VARS + BOOL_VARS + ["nosuch", "q.name"])),
                                  (2, lambda: r.pick(NUMBERS)), (2, lambda: r.pick(SIMPLE_TEXTS))])()
    parts = [operand()]
    for _ in range(r.int(0, 2)):
        parts.append(" %s %s" % (r.pick(OPERATORS + ["not"]), operand()))
    return "".join(parts)


def clause(r, depth=0):
    parts = [operand(r, depth)]
    for _ in range(r.weighted([(3, 0), (5, 1), (3, 2), (1, 3)])):
        op = r.pick(OPERATORS)
        if r.chance(0.1):
            op = op.upper()
        b = blank(r)
        parts.append(b + op + b + operand(r, depth))
    if r.chance(0.04):
        parts.append(" " + literal(r))  # two values and no operator
    return "".join(parts)


# ---- built-in calls ----

INTS = ["0", "1", "2", "3", "5", "99", "-1", "-2", '"2"', '"x"', '""', "1.5", '"$1F"', '"0x10"', "2147483648", "n"]
NUMS = ["16", "2", "-1", "0", "2.5", "3.5", "-2.5", "-3.7", "0.5", "1.5", '"1,234.5"', "1234.5", '"abc"', '""',
        "1e3", '"12E3"', "-0", "99999999999", '"$12.50"', "a", "b", "1-2", '" 7 "', '"true"', "0.125"]
DELIMS = ['","', '";"', '""', '", "', '"-+"', '"  "', '"|"', '"ab"']
CHARSETS = ['"xc"', '"a"', '""', '" "', '"lo"', '"0123456789"']
NUMBER_MASKS = ['"#,##0.00"', '"0"', '"0.000"', '""', '"$#,##0.00"', '"0,000.00"', '"abc"', '"0.0"', '"#"']
DATE_MASKS = ['"dd.mm.yyyy hh:nn"', '"d/m/yy"', '"h:mm am/pm"', '"c"', '"dddd, mmmm d, yyyy"', '"ddddd"',
              '"dddddd"', '"t"', '"tt"', '"hh:nn:ss.zzz"', '"mmm ddd"', '"yyyy"', '"\'q\' d"', '""', '"a/p h"',
              '"ampm h"', '"e g"', '"z"', '"m"', '"hh:mm"']
# Every date written with its year in four digits: a date without its year takes the
# current year, and a two-digit year is completed relative to it.
DATES = ['"3/5/2009"', '"12/31/1999 23:59:59"', '"1/31/2009"', '"2/29/2008"', '"2/29/2009"', '"13/1/2009"',
         '"3/5/2009 2:07 PM"', '"3/5/2009 14:07:09"', '"14:07:09"', '"2:07 am"', '"25:00"', '"0:00"', '"abc"',
         '""', '"2009"', '"1/1/0001"', '"12/31/9999"', '" 7/4/1776 "', '"5.3.2009"', '"3/5/2009x"', "d1", "d2"]
UPCS = ['"03600029145"', '"0360002914"', '"0360002914X"', '"abcdefghijk"', '"036000291452"', '"00000000000"']
VMASKS = ['"99|-99"', '"00"', '"99"', '"9999"', '"9900"', '"#999"', '"AAA"', '"aaa"', '"CC"', '"cc?"', '"\\-9"',
          '"@@@"', '""', '"|"']
PATHS = ['"Select\\Data\\a.txt"', '"Data\\a.txt"', '"..\\Common\\Foot.cfm"', '"\\Select\\Data\\b.txt"',
         '"/Select/Data"', '"Data"', '"Database"', '"nosuch.txt"', '""', '"Select"', '"\\Common"', '"Inc"',
         '"..\\Select\\Inc\\Head.cfm"']
SCOPES = ['"session"', '"application"', '"local"', '"variables"', '"cookie"', '"SESSION"']
VARNAMES = ['"a"', '"s"', '"nosuch"', '"session.sv"', '"application.av"', '"cookie.c1"', '"blank"', '"e"', '"q.name"',
            '"x"', '"sv"', '"av"', "s"]

ARG_KINDS = {
    "text": lambda r, d: r.weighted([(4, lambda: r.pick(TEXTS)), (3, lambda: name(r)),
                                     (1, lambda: r.pick(NUMBERS)), (1.5, lambda: call(r, d + 1) if d < 3 else "s"),
                                     (1, lambda: clause(r, 2)), (0.3, lambda: long_text(r))])(),
    "int": lambda r, d: r.pick(INTS) if r.chance(0.85) else clause(r, 2),
    "num": lambda r, d: r.pick(NUMS) if r.chance(0.85) else clause(r, 2),
    "list": lambda r, d: r.pick(['"lst"', '"lst2"', "lst", '"session.sl"', '"nosuch"', '"a,b,c"', '"e"',
                                 '"q.name"', '"s"', '""']),
    "delim": lambda r, d: r.pick(DELIMS),
    "chars": lambda r, d: r.pick(CHARSETS),
    "nmask": lambda r, d: r.pick(NUMBER_MASKS),
    "dmask": lambda r, d: r.pick(DATE_MASKS),
    "date": lambda r, d: r.pick(DATES),
    "part": lambda r, d: r.pick(['"d"', '"m"', '"y"', '"D"', '"w"', '""', '"x"']),
    "upc": lambda r, d: r.pick(UPCS),
    "vmask": lambda r, d: r.pick(VMASKS),
    "limit": lambda r, d: r.pick(["0", "-1", "2", "5", '"x"']),
    "path": lambda r, d: r.pick(PATHS),
    "scope": lambda r, d: r.pick(SCOPES),
    "varname": lambda r, d: r.pick(VARNAMES),
    "ind": lambda r, d: r.pick(['"true"', '"no"', '"TRUE"', '""']),
    "operand": lambda r, d: r.pick(['"a"', "'s'", '"-n"', '"-b"', '"nosuch"', '"3"', '"1+2"', '"x & y"', "s",
                                    '"session.sv"', '"-2.5"', '""']),
    "repl": lambda r, d: r.pick(['"all"', '"one"', '"ALL"', '""']),
    "column": lambda r, d: r.pick(["q.name", '"q.id"', "nosuch"]),
}

# The built-ins with the arguments a plausible call gives them ("?" marks optional).
# Left out: date, now, time (the clock), randrange (random), dosexec, dosexechide,
# shellexec and shellexechide (programs); rootpath, dbsetfile and filecopy are
# called by their own sections, where their results cannot depend on the folder.
FUNCTIONS = {
    "len": ["text"], "left": ["text", "int"], "right": ["text", "int"], "mid": ["text", "int", "int"],
    "copy": ["text", "int", "int"], "find": ["text", "text", "int?"], "pos": ["text", "text", "int?"],
    "findoneof": ["chars", "text", "int?"], "spanexcluding": ["text", "chars"], "insert": ["text", "text", "int"],
    "delete": ["text", "int", "int"], "removechars": ["text", "int", "int"],
    "replace": ["text", "text", "text", "repl?"], "replacenocase": ["text", "text", "text", "repl?"],
    "ucase": ["text"], "lcase": ["text"], "trim": ["text"], "quoted": ["text"], "safequote": ["text"],
    "sqlsafe": ["text"], "htmleditformat": ["text"], "urlencodedformat": ["text"], "urldecodedformat": ["text"],
    "cleantext": ["text"], "comparestr": ["text", "text"], "comparetext": ["text", "text"],
    "concat": ["text", "text", "text?"], "gettoken": ["text", "num", "delim?"], "chr": ["int"],
    "fullupc": ["upc"], "validupc": ["upc"], "verifydata": ["text", "vmask", "limit"],
    "listlen": ["list", "delim?"], "listfirst": ["list", "delim?"], "listlast": ["list", "delim?"],
    "listrest": ["list", "delim?"], "listtoarray": ["list", "delim?"], "arraymax": ["list", "delim?"],
    "listgetat": ["list", "int", "delim?"], "listsetat": ["list", "int", "text", "delim?"],
    "listinsertat": ["list", "int", "text", "delim?"], "listdeleteat": ["list", "int", "delim?"],
    "listfind": ["list", "text", "delim?"], "listfindnocase": ["list", "text", "delim?"],
    "listcontains": ["list", "text", "delim?"], "listcontainsnocase": ["list", "text", "delim?"],
    "listappend": ["list", "text", "delim?"], "listprepend": ["text", "text", "delim?"], "valuelist": ["column"],
    "asint": ["num"], "int": ["num"], "ceiling": ["num"], "floor": ["num"], "round": ["num"], "sqr": ["num"],
    "mod": ["num", "num"], "numberformat": ["num", "nmask"], "iswhole": ["num"], "isnumeric": ["text"],
    "localize": ["num"], "delocalize": ["num"], "createtimespan": ["int", "int", "int", "int"],
    "dateadd": ["part", "int", "date"], "dateformat": ["date", "dmask"], "isdate": ["date"],
    "isdatetime": ["date"], "istime": ["date"], "directoryexists": ["path"], "fileexists": ["path"],
    "evaluate": ["operand"], "valueof": ["operand"], "isdefined": ["varname"], "parameterexists": ["varname"],
    "structdelete": ["scope", "varname", "ind?"],
}
FUNCTION_NAMES = sorted(FUNCTIONS)
def safe_text(r):
    """A text no date reading accepts: what a date built-in gets in place of a date."""
    return r.pick(['"abc"', '""', '"12"', '"1.5"', "1", "-1", "s", '"x y"'])


def argument(r, kind, depth, fn):
    if fn in ("dateadd", "dateformat", "isdate", "isdatetime", "istime") and kind not in ("date", "dmask", "part"):
        return r.pick(INTS) if kind == "int" else safe_text(r)
    return ARG_KINDS[kind](r, depth)


def call(r, depth=1, fn=None):
    fn = fn or r.pick(FUNCTION_NAMES)
    kinds = FUNCTIONS[fn]
    args = []
    for kind in kinds:
        optional = kind.endswith("?")
        kind = kind.rstrip("?")
        if optional and r.chance(0.5):
            break
        args.append(argument(r, kind, depth, fn))
    dated = fn in ("dateadd", "dateformat", "isdate", "isdatetime", "istime")
    # Implausible calls: an argument too few or too many, none at all.
    p = r.r.random()
    if p < 0.08 and args:
        args.pop()
    elif p < 0.14:
        args.append(safe_text(r) if dated else argument(r, "text", depth, fn))
    elif p < 0.17:
        args = []
    elif p < 0.20 and not dated:
        args = [argument(r, r.pick(["text", "num", "int"]), depth, fn) for _ in args]
    shown = fn
    if r.chance(0.08):
        shown = fn.upper() if r.chance(0.5) else fn[0].upper() + fn[1:]
    sep = r.weighted([(85, ", "), (10, ","), (3, " , "), (2, " ,")])
    text = shown + "(" + sep.join(args)
    if r.chance(0.03):
        text += " "  # a trailing blank adds an empty argument
    return text + ")"


# ---- template sections ----

VALUES = NUMBERS + TEXTS


# Rows in runs of equal group values, an empty value first, last or between.
GROUP_QUERIES = ["SELECT id, grp, name, stock FROM valves ORDER BY grp, id",
                 "SELECT id, grp, name, stock FROM valves ORDER BY grp DESC, id",
                 "SELECT id, note AS grp, name, stock FROM valves ORDER BY id",
                 "SELECT id, 'same' AS grp, name, stock FROM valves WHERE id < 4 ORDER BY id",
                 "SELECT id, grp, name, stock FROM valves WHERE id = 3",
                 "SELECT v.id, s.name AS grp, v.name, v.stock FROM valves v JOIN series s ON s.code = v.grp "
                 "ORDER BY s.sort, v.id"]


class Template:
    def __init__(self, r, index, sub):
        self.r = r
        self.index = index
        self.sub = sub
        self.loops = 0

    # Each section returns markup; depth bounds nesting.

    def preamble(self):
        r = self.r
        out = []
        for v in NUM_VARS:
            if r.chance(0.85):
                out.append("<cfset %s = %s>" % (v, r.pick(NUMBERS[:20] + ['"2.5"', '"x"', '""'])))
        for v in TEXT_VARS:
            if r.chance(0.85):
                out.append("<cfset %s = %s>" % (v, r.pick(TEXTS)))
        for v in BOOL_VARS:
            if r.chance(0.7):
                out.append("<cfset %s = %s>" % (v, r.pick(["true", '"true"', "false", '"TRUE"', '"yes"', "1"])))
        if r.chance(0.8):
            out.append('<cfset lst = "%s">' % r.pick(["a,b,,c", "a,b,", "10,9,100,2", "x", "", "a;b;c", "b,B,a,A"]))
        if r.chance(0.5):
            out.append('<cfset lst2 = "%s">' % r.pick(["1-+2-3", "a, b, c", "c|a|b", "one"]))
        if r.chance(0.3):
            out.append('<cfset session.sl = "s1,s2">')
        if r.chance(0.5):
            out.append("<cfset d1 = %s>" % r.pick(DATES[:-2]))
        if r.chance(0.3):
            out.append("<cfset d2 = %s>" % r.pick(DATES[:-2]))
        if r.chance(0.3):
            out.append('<cfset blank = "  ">')
        if r.chance(0.7):
            out.append("<cfset lb = %s>" % r.pick(["4", '"2"', "3.5", '"x"', "-1"]))
        if r.chance(0.4):
            out.append(self.query(0, name="q"))
        return "".join(out)

    def section(self, depth):
        r = self.r
        kinds = [(10, self.output_calls), (6, self.set_), (6, self.if_), (5, self.loop), (3, self.query),
                 (4, self.output_query), (3, self.include), (2, self.param), (2, self.comment),
                 (2, self.files), (1.5, self.environment), (1, self.cookie_debug), (3, self.text_with_hashes),
                 (3, self.lists), (1, self.malformed_inline)]
        if depth >= 2:
            kinds = [(10, self.output_calls), (6, self.set_), (2, self.text_with_hashes), (2, self.param)]
        return r.weighted(kinds)(depth)

    def body(self, depth, n=None):
        r = self.r
        if depth >= 3:
            return r.pick(["[#i#]", "x", "<cfoutput>#a#</cfoutput>", ""])
        return "".join(self.section(depth + 1) for _ in range(n if n is not None else r.int(1, 2)))

    def hash_expression(self):
        r = self.r
        # #(...)# is read up to the first "(" or "#" inside it, so it holds only a simple
        # clause; other clauses reach the page through a variable.
        return r.weighted([(4, lambda: "#" + name(r) + "#"), (6, lambda: "#" + call(r) + "#"),
                           (2, lambda: "#(" + simple_clause(r) + ")#"), (0.5, lambda: "##"),
                           (0.2, lambda: "#(" + clause(r, 1) + ")#"),
                           (0.5, lambda: "#" + r.pick(["rootpath()", "rootpath(1)"]) + "#")])()

    def output_calls(self, depth):
        r = self.r
        items = " ".join("[%s]" % self.hash_expression() for _ in range(r.int(1, 4)))
        if r.chance(0.4):
            return "<cfset v = %s><cfoutput>[v=#v#] %s</cfoutput>" % (clause(r), items)
        return "<cfoutput>%s</cfoutput>" % items

    def set_(self, depth):
        r = self.r
        target = r.weighted([(6, lambda: r.pick(NUM_VARS + TEXT_VARS + BOOL_VARS + ["x", "v", "acc"])),
                             (1, lambda: r.pick(["session.sv", "application.av", "Session.SV", "APPLICATION.av"])),
                             (0.5, lambda: r.pick(["cookie.c1", "row#a#", "#t#", "local.x", "q.name", "'qv'"]))])()
        value = r.weighted([(5, lambda: clause(r)), (3, lambda: call(r)), (1, lambda: literal(r))])()
        form = r.weighted([(20, "<cfset %s = %s>"), (2, "<cfsetq %s = %s>"), (1, "<CFSET %s=%s>"),
                           (1, "<cfset %s  =  %s >"), (0.5, "<cfset %s = %s = 1>"), (0.3, "<cfset %s%s>")])
        text = form % (target, value)
        if r.chance(0.4):
            text += "<cfoutput>{%s=#%s#}</cfoutput>" % (target.replace("#", ""), target.replace("#", ""))
        return text

    def condition(self):
        r = self.r
        c = comparison(r) if r.chance(0.4) else clause(r, 1)
        form = r.weighted([(10, "%s"), (1, "(%s) or f"), (1, "(%s) and (a eq 1)"), (0.5, "%s ")])
        return form % c

    def if_(self, depth):
        r = self.r
        text = "<cfif %s>%s" % (self.condition(), self.body(depth))
        for _ in range(r.weighted([(5, 0), (3, 1), (1, 2)])):
            text += "<cfelseif %s>%s" % (self.condition(), self.body(depth, 1) + "#a#")
        if r.chance(0.5):
            text += "<cfelse>" + self.body(depth, 1)
            if r.chance(0.03):
                text += "<cfelse>second else"
        closing = r.weighted([(30, "</cfif>"), (1, "</CFIF>"), (0.5, "</cfif >")])
        if r.chance(0.06):
            text = "<cfoutput>" + text + closing + "</cfoutput>"
        else:
            text += closing
        if r.chance(0.03):
            text = "<cfif>never</cfif>" + text
        return text

    def loop(self, depth):
        r = self.r
        self.loops += 1
        if self.loops > 4:
            return "<cfloop>once</cfloop>"
        idx = r.pick(["i", "i", "k", "I"])
        pass_body = lambda: r.weighted([(4, lambda: "[#%s#]" % idx), (2, lambda: self.body(depth, 1)),
                                        (1, lambda: '<cfset acc = acc & "-" & %s>' % idx),
                                        (1, lambda: '<cfinclude template="Inc/Row.cfm">')])()
        mode = r.weighted([(5, "count"), (3, "list"), (1.5, "query"), (0.5, "condition"), (0.5, "dir"),
                           (0.4, "bare"), (0.3, "both")])
        if mode == "count":
            # Small bounds only (lb holds one): a loop up to a large number runs until
            # the request's budget of passes is spent.
            bound = lambda: r.pick(["1", "2", "3", "0", "-2", "5", "lb", "bad", '"3"', "#lb#", "(1+2)", "nosuch"])
            attrs = 'index="%s" from="%s" to="%s"' % (idx, bound(), bound())
            if r.chance(0.5):
                attrs += ' step="%s"' % r.pick(["1", "2", "0", "-1", "3", "x"])
        elif mode == "list":
            attrs = 'index="%s" list="%s"' % (idx, r.pick(["a;b;c", "a;b;c;", "", "a, b, c", "1-+2-3", "#lst#",
                                                          "x", ";", "#s#"]))
            if r.chance(0.5):
                attrs += ' delimiters="%s"' % r.pick([",", ", ", "-+", "  ", ";", "", "b"])
        elif mode == "query":
            attrs = 'query="%s"' % r.pick(["q", "g", "e", "nosuch", "p"])
        elif mode == "condition":
            attrs = 'condition="%s"' % r.pick(["true", "a lt 3", ""])
        elif mode == "dir":
            attrs = 'index="%s" dir="%s"' % (idx, r.pick(["Data", "\\Select\\Data", "..\\Select\\Data", "nosuch",
                                                          "Out", "Data\\sub"]))
            if r.chance(0.5):
                attrs += ' mask="%s"' % r.pick(["*.txt", "*.txt;*.PDF", "a*", "*"])
            return "<cfloop %s>[#%s#:#loopfilename#]</cfloop>" % (attrs, idx)
        elif mode == "both":
            attrs = 'index="%s" query="q" list="u;v"' % idx
        else:
            return r.pick(["<cfloop>once</cfloop>", '<cfloop index="k">[#k#]</cfloop>'])
        if mode == "query":
            inner = r.pick(["[#id#:#name#:#stock#:next=#q.name#]", "(#grp#/#name#)", "<cfoutput>#name#</cfoutput>",
                            "[#n#|#name#]"])
            return "<cfloop %s>%s</cfloop>" % (attrs, inner)
        if depth < 2 and r.chance(0.15):
            inner = "<cfloop index=\"j\" from=\"1\" to=\"2\">%s.#j#</cfloop>" % pass_body()
        else:
            inner = pass_body()
        return "<cfloop %s>%s</cfloop>" % (attrs, inner)

    def query(self, depth, name=None):
        r = self.r
        qname = name or r.pick(["q", "q", "g", "e", "p", "q2", "", "bad-name", "1st"])
        source, sql = r.weighted([
            (6, lambda: ("VantrelKVT", r.pick([
                "SELECT id, name, dn, stock, note, grp, price FROM valves ORDER BY id",
                "SELECT id, name, dn FROM valves WHERE id > #a# ORDER BY id",
                "SELECT id, name FROM valves WHERE name = '#sqlsafe(s)#'",
                "SELECT id, grp, name FROM valves ORDER BY grp, id",
                "SELECT grp, count(*) AS c, sum(dn) AS total FROM valves GROUP BY grp ORDER BY grp",
                "SELECT * FROM valves WHERE 1 = 0",
                "SELECT nosuchcol FROM valves",
                "SELEC id FROM valves",
                "SELECT v.name, s.name AS sname FROM valves v JOIN series s ON s.code = v.grp ORDER BY s.sort, v.id",
                "  SELECT id FROM valves",
                "SELECT id, name FROM valves WHERE id <= #(a + 1)#",
                "INSERT INTO valves (id) VALUES (99)",
            ]))),
            (3, lambda: ("VantrelLocal", r.pick([
                "SELECT id, msg FROM log ORDER BY id",
                "INSERT INTO log (msg) VALUES ('#sqlsafe(s)#')",
                "INSERT INTO log (msg) VALUES ('t%d')" % self.index,
                "\nUPDATE log SET msg = 'changed' WHERE id = 1",
                "DELETE FROM log WHERE id > 6",
                "INSERTED INTO log (msg) VALUES ('bad')",
                "  UPDATE log SET msg = 'x'",
                "SELECT k, v FROM kv ORDER BY k",
                "INSERT INTO kv VALUES ('#a#', 'tab\there')",
            ]))),
            (2, lambda: ("Project", r.pick([
                "SELECT name, n FROM p ORDER BY n",
                "INSERT INTO p VALUES ('from %d', %d)" % (self.index, self.index),
                "SELECT count(*) AS c FROM p",
            ]))),
            (0.5, lambda: (r.pick(["ProjectSrc", "Elsewhere", "vantrelkvt", ""]), "SELECT 1 AS one")),
        ])()
        if qname == "p" and source != "Project":
            qname = "q2"
        pre = ""
        if source == "Project" and r.chance(0.6):
            pre = '<cfset ok = dbsetfile("Project", "%s")>' % r.pick(["Database\\proj1.db", "Database\\proj2.db",
                                                                       "Database\\proj1.db"])
        attrs = 'name="%s" datasource="%s"' % (qname, source) if qname else 'datasource="%s"' % source
        return pre + "<cfquery %s>%s</cfquery>" % (attrs, sql)

    def output_query(self, depth):
        r = self.r
        form = r.weighted([(4, "plain"), (2, "group"), (1, "maxrows"), (0.4, "nested"), (0.4, "missing")])
        if form == "group":
            pre = "" if r.chance(0.3) else '<cfquery name="g" datasource="VantrelKVT">%s</cfquery>' % r.pick(
                GROUP_QUERIES)
            group = r.pick(["grp", "GRP", "g.grp", "name", "nosuch"])
            inner = r.pick(["i(#name#)", "i(#id#|#g.name#)", "i<cfif stock eq 1>+</cfif>"])
            foot = r.pick(["F(#grp#)", "F", ""])
            maxrows = ' maxrows="%s"' % r.pick(["2", "0", "9"]) if r.chance(0.3) else ""
            return pre + '<cfoutput query="g" group="%s"%s>H(#grp#)<cfoutput>%s</cfoutput>%s</cfoutput>' % (
                group, maxrows, inner, foot)
        cols = r.pick(["[#id#|#name#|#dn#|#stock#|#note#|next:#q.name#|#(dn * 2)#]", "(#name#)",
                       "[#id#:#htmleditformat(note)#:#numberformat(price, \"#,##0.00\")#]", "[#q.recordcount#|#id#]",
                       "<cfif id gt 3>big<cfelse>small</cfif>", "[#msg#]", "[#a#|#id#]"])
        if form == "maxrows":
            return '<cfoutput query="q" maxrows="%s">%s</cfoutput>' % (r.pick(["2", "-1", "x", "0", "99"]), cols)
        if form == "nested":
            return '<cfoutput query="q"><cfoutput query="e">#id#</cfoutput>(#id#)</cfoutput>'
        if form == "missing":
            return '<cfoutput query="nosuch">once #a#</cfoutput>'
        return '<cfoutput query="%s">%s</cfoutput>' % (r.pick(["q", "q", "Q", "q2", "p", "e"]), cols)

    def include(self, depth):
        r = self.r
        t = r.pick(["Inc/Head.cfm", "Inc/Row.cfm", "Inc/Vars.cfm", "Inc/Vars.cfm?pp=from+query", "../Common/Foot.cfm",
                    "/Common/Foot.cfm", "\\Common\\Foot.cfm", "Missing.cfm", "Inc/Query.cfm", "Inc/Nested.cfm",
                    "Inc/Plain.cfm", "", "#t#", "Inc\\Head.cfm", "Target.qsp"])
        if r.chance(0.04):
            return '<cfinclude>'
        text = '<cfinclude template="%s">' % t
        if r.chance(0.15):
            text = "<cfoutput>%s</cfoutput>" % text
        if r.chance(0.15):
            text += "<cfoutput>[#fromhead#|#incvar#|#pp#]</cfoutput>"
        return text

    def param(self, depth):
        r = self.r
        pname = r.pick(["a", "s", "nosuch", "blank", "session.sv", "application.av", "cookie.c1", "", "pp", "x"])
        default = r.pick(["dflt", "#a#", "(1 + 2)", "", "'it'", "#len(s)#"])
        text = '<cfparam name="%s" default="%s">' % (pname, default)
        if r.chance(0.1):
            text = '<cfparam name="%s">' % pname
        if pname:
            text += "<cfoutput>{%s}</cfoutput>" % ("#" + pname + "#")
        return text

    def comment(self, depth):
        r = self.r
        return r.pick(["<!--- template comment #a# <cfset a = 99> --->", "<!-- html comment #a# -->",
                       "<!-- outer <!-- inner --> tail -->", "<cfcomment> tag comment -->", "<!-x not a comment",
                       "<cfoutput><!-- in output #a# --></cfoutput>"])

    def files(self, depth):
        r = self.r
        f = "Select\\Out\\f%d.txt" % r.int(1, 3)
        act = r.weighted([(3, "write"), (2, "append"), (2, "read"), (1, "copy"), (1, "move"), (0.5, "rename"),
                          (1, "delete"), (0.5, "bogus"), (1, "cf_file"), (0.5, "WRITE")])
        if act in ("write", "WRITE", "append", "bogus"):
            return '<cffile action="%s" file="%s" output="%s">' % (act, f, r.pick(["#s#", "+#a#", "text", "",
                                                                                      "#n# & more"]))
        if act == "read":
            return ('<cffile action="read" file="%s" variable="rd"><cfoutput>[rd=#rd#]</cfoutput>'
                    % r.pick([f, "Select\\Data\\b.txt", "Select\\Data\\empty.txt", "Select\\Out\\none.txt"]))
        if act in ("copy", "move", "rename"):
            src = r.pick(["Select\\Data\\a.txt", f, "Select\\Out\\none.txt"])
            if act != "copy" and src.startswith("Select\\Data"):
                src = f
            return '<cffile action="%s" source="%s" destination="%s">' % (
                act, src, r.pick(["Select\\Out\\c1.txt", "Select\\Out\\c2.txt", f]))
        if act == "delete":
            return '<cffile action="delete" file="%s">' % r.pick([f, "Select\\Out\\c1.txt", "Select\\Out\\none.txt"])
        body = r.pick(["body #a#", "<cfoutput>out #s#</cfoutput>", ""])
        ask = ' ask="true" ext="txt"' if r.chance(0.15) else ""
        text = '<cf_file action="%s" file="%s"%s>%s</cf_file>' % (r.pick(["write", "append", "read"]), f, ask, body)
        return "<cfoutput>" + text + "</cfoutput>" if r.chance(0.3) else text

    def environment(self, depth):
        r = self.r
        form = r.weighted([(2, "exists"), (2, "dbsetfile"), (1, "filecopy"), (1, "rootpath")])
        if form == "exists":
            fn = r.pick(["fileexists", "directoryexists"])
            return "<cfoutput>[#%s(rootpath() & %s)#]</cfoutput>" % (
                fn, r.pick(['"Select\\Data\\a.txt"', '"Select"', '"Database\\proj1.db"', '"nosuch"', '""']))
        if form == "dbsetfile":
            return '<cfset r = dbsetfile(%s, %s)><cfoutput>[db=#r#]</cfoutput>' % (
                r.pick(['"Project"', '"ProjectSrc"', '"project"', '"Other"', '""']),
                r.pick(['"Database\\proj1.db"', '"Database\\proj2.db"', 'rootpath() & "Database\\proj2.db"',
                        '"Database\\none.db"']))
        if form == "filecopy":
            return "<cfoutput>[copy=#filecopy(%s, %s)#]</cfoutput>" % (
                r.pick(['"Select\\Data\\a.txt"', '"Select\\Out\\f1.txt"', '"Select\\Data\\nosuch.txt"']),
                r.pick(['"Select\\Out\\fc1.txt"', '"Select\\Out\\fc2.txt"', '"Select\\Nosuch\\x.txt"']))
        return "<cfoutput>[root=#rootpath()#]</cfoutput>"

    def cookie_debug(self, depth):
        r = self.r
        if r.chance(0.5):
            return '<cfcookie name="c1" value="%s"><cfoutput>[c=#cookie.c1#]</cfoutput>' % r.pick(["v1", "", "#a#"])
        return '<cfdebug><cfset dbg = %s>invisible #a#</cfdebug><cfoutput>[dbg=#dbg#]</cfoutput>' % clause(r)

    def text_with_hashes(self, depth):
        r = self.r
        return r.pick(["outside #a# stays", "x##y", "a < b and c > d", "<b>bold</b>", "100%",
                       "<cfoutput>x##y ##z #a##b#</cfoutput>", "<cfoutput>##start</cfoutput>",
                       "<CFOUTPUT>#A#</CFOUTPUT>", "line\r\nbreak", "<cftransaction>t</cftransaction>",
                       "<cfoutput>#f(x,(2))#</cfoutput>", "<cfoutput>#a#</cfoutputx>"])

    def lists(self, depth):
        """A list function on a list just set, mostly with the list's own delimiter."""
        r = self.r
        fn = r.pick([f for f in FUNCTION_NAMES if f.startswith("list") or f == "arraymax"])
        if r.chance(0.25):
            return "<cfset lr = %s><cfoutput>[%s=#lr#]</cfoutput>" % (call(r, 1, fn), fn)
        value, delim = r.pick(LIST_VALUES)
        args = []
        for kind in FUNCTIONS[fn]:
            optional = kind.endswith("?")
            kind = kind.rstrip("?")
            if kind == "delim":
                if optional and delim == "," and r.chance(0.5):
                    break
                args.append('"%s"' % delim if r.chance(0.8) else r.pick(DELIMS))
            elif kind == "list":
                args.append('"lv"' if fn != "listprepend" else "lv")
            elif kind == "int":
                args.append(r.pick(["1", "2", "3", "4", "5", "0", "-1", '"x"', "9"]))
            else:
                args.append(r.pick(['"b"', '"B"', '"a"', '""', '"x"', '"10"', '"2"', "s", '"ab"']))
        return '<cfset lv = "%s"><cfset lr = %s(%s)><cfoutput>[%s=#lr#]</cfoutput>' % (
            value, fn, ", ".join(args), fn)

    def malformed_inline(self, depth):
        r = self.r
        return r.pick(["</cfif>", "<cfelse>dropped", "<cfunknown a=\"1\">kept", "<cfset\nx = 1>",
                       '<cfset x = "a>b"><cfoutput>#x#</cfoutput>', "<cf", "</cfset>", "<cfapplication name=\"x\">",
                       "<cfheader name=\"x\">", "<cfoutput>#a</cfoutput>#", "<!-", "<cffunction>",
                       "</cfloop>", "<cfoutput>#(#)#</cfoutput>"])

    def malformed_end(self):
        """Markup that may take the rest of the page: only at its end."""
        return self.r.pick(['<cfset x = "unterminated', "<cfoutput>#a", "<cfoutput>never closed #a#",
                            "<!-- unterminated comment", "<cfif a eq 1>no closing", "<cfelseif a>outside",
                            "<cfoutput>a # b</cfoutput>", "<cfloop index=\"i\" from=\"1\" to=\"2\">[#i#]",
                            "<cfquery name=\"q\" datasource=\"VantrelKVT\">SELECT 1", "<cf_file action=\"write\" "])

    def render(self):
        r = self.r
        parts = [self.preamble()]
        for k in range(r.int(3, 8)):
            parts.append("\n[%d]" % k)
            parts.append(self.section(0))
        if r.chance(0.01):
            parts.insert(r.int(1, len(parts)), '<cflocation url="%s">' % r.pick([
                "Select/Target.qsp?from=loc", "../../Select/Target.qsp", "/Select/Target.qsp"]))
        if r.chance(0.01):
            parts.append('<cfinclude template="Inc/Go.cfm">')
        if r.chance(0.08):
            parts.append(self.malformed_end())
        text = "".join(parts)
        if r.chance(0.2):
            text = text.replace("\n", "\r\n")
        return text


QUERY_STRINGS = ["", "", "", "?x=5&name=abc&list=a,b,c", "?a=7", "?s=from%20url&t=%3Cb%3E", "?session.sv=qs",
                 "?p=1&p=2", "?empty=&n=3", "?application.av=%22q%22", "?x=a+b%2Bc"]


def generate_batch(folder, fixture, seed, first, count, locale_note=""):
    """Writes one batch: templates first .. first+count-1."""
    app = os.path.join(folder, "app")
    if os.path.exists(folder):
        shutil.rmtree(folder)
    shutil.copytree(fixture, app)
    urls, names = [], []
    for i in range(first, first + count):
        r = Rng(seed * 1000003 + i)
        sub = r.chance(0.15)
        rel = ("Select/Sub/T%05d.qsp" if sub else "Select/T%05d.qsp") % i
        t = Template(r, i, sub)
        text = t.render()
        with open(os.path.join(app, rel), "wb") as f:
            f.write(text.encode("latin-1"))
        url = "http://" + rel.replace("/", r.pick(["\\", "\\", "/"])) + r.pick(QUERY_STRINGS)
        urls.append(url)
        names.append(rel)
        # Now and then the history or the shell: going back renders the page before.
        extra = r.r.random()
        if extra < 0.02 and len(urls) > 1:
            urls.append("javascript:back();")
            names.append("(back)")
        elif extra < 0.03:
            urls.append("http://Select\\Docs\\sheet.pdf")
            names.append("(pdf)")
    with open(os.path.join(folder, "urls"), "w") as f:
        f.write("\n".join(urls) + "\n")
    with open(os.path.join(folder, "names"), "w") as f:
        f.write("\n".join(names) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--seed", type=int, required=True)
    ap.add_argument("--count", type=int, required=True)
    ap.add_argument("--batch-size", type=int, default=100)
    ap.add_argument("--only", help="write only this batch (gen-NNN)")
    ap.add_argument("out")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    fixture = os.path.join(a.out, "fixture")
    make_fixture(fixture)
    batches = (a.count + a.batch_size - 1) // a.batch_size
    for b in range(batches):
        label = "gen-%03d" % (b + 1)
        if a.only and a.only != label:
            continue
        first = b * a.batch_size
        generate_batch(os.path.join(a.out, label), fixture, a.seed, first, min(a.batch_size, a.count - first))
    return 0


if __name__ == "__main__":
    sys.exit(main())
