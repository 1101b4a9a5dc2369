#!/usr/bin/env python3
"""Runs the examples of the template author's reference through `vantrel render`.

usage: run_examples.py VANTREL DOCS_DIR     (run_examples.sh is the entry point)

Every Markdown file under DOCS_DIR is read. The conventions (also described at the top
of docs/authoring/README.md):

  ```cfm [page=PATH] [query=TEXT] [visit=PAGE,PAGE...] [encoding=utf-8] [frame=keep]
  an example template
  ```
  ```output
  the page it renders, framing removed
  ```

  ```cfm file=PATH [encoding=utf-8]     a file the next example of the document needs
  ```sql db=PATH [key=KEY]              a database of every example's application folder

An example is written to PATH (default Select/Example.qsp) in a fresh copy of the
scratch application folder and requested as http://PATH?TEXT, after the pages named by
visit (each may carry its own ?query) in the same run. The page of the last URL is read
as Windows-1252, its framing (the prologue and the closing head) is removed unless
frame=keep, the scratch folder's engine path is written {APP}\\, CR LF becomes LF, and
one final line break is dropped from the page and from the expected block before they
are compared byte for byte.

Exit status: 0 when every example matches, 1 when one does not, when a block breaks
the conventions or when no example was found; 2 on bad usage.
With VANTREL_BLESS=1 the output blocks are rewritten from the rendered pages.
"""

import codecs
import os
import re
import shutil
import subprocess
import sys
import tempfile

PROLOGUE = re.compile(
    r'^<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4\.0 Transitional//EN"><head>'
    r'<meta http-equiv="Pragma" content="no-cache"><meta http-equiv="expires" content="0">'
    r'<BASE HREF="[^"]*"><link rel="stylesheet" href="[^"]*vantrel\.css">')
CLOSING_HEAD = ('<head><meta http-equiv="Pragma" content="no-cache">'
                '<meta http-equiv="expires" content="0"></head>')
FENCE = re.compile(r'^(`{3,})([^`\s]*)\s*(.*)$')


def lenient_1252(error):
    # The five bytes Windows-1252 leaves undefined read as the C1 controls, as browsers read them.
    return ''.join(chr(b) for b in error.object[error.start:error.end]), error.end


codecs.register_error('vantrel1252', lenient_1252)


class Block:
    def __init__(self, path, start, end, lang, options, text):
        self.path, self.start, self.end = path, start, end  # start: fence line, end: closing fence line
        self.lang, self.options, self.text = lang, options, text

    def where(self):
        return '%s:%d' % (self.path, self.start + 1)


def parse_options(info):
    options = {}
    for word in info.split():
        name, _, value = word.partition('=')
        options[name] = value
    return options


def read_blocks(path):
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    blocks, problems, i = [], [], 0
    while i < len(lines):
        m = FENCE.match(lines[i])
        if not m:
            i += 1
            continue
        ticks, lang, info = m.group(1), m.group(2), m.group(3)
        j = i + 1
        while j < len(lines) and lines[j].rstrip() != ticks:
            j += 1
        if j == len(lines):
            problems.append('%s:%d: unclosed code block' % (path, i + 1))
            break
        text = ''.join(line + '\n' for line in lines[i + 1:j])
        blocks.append(Block(path, i, j, lang, parse_options(info), text))
        i = j + 1
    return lines, blocks, problems


def only_blank_between(lines, a, b):
    return all(not lines[k].strip() for k in range(a + 1, b))


class Example:
    def __init__(self, block, files, expected):
        self.block, self.files, self.expected = block, files, expected


def collect(docs_dir):
    documents, examples, databases, problems = {}, [], [], []
    for root, _, names in sorted(os.walk(docs_dir)):
        for name in sorted(names):
            if not name.endswith('.md'):
                continue
            path = os.path.join(root, name)
            lines, blocks, found = read_blocks(path)
            documents[path] = lines
            problems += found
            files = []
            for k, b in enumerate(blocks):
                if b.lang == 'sql' and 'db' in b.options:
                    databases.append(b)
                elif b.lang == 'cfm' and 'file' in b.options:
                    files.append(b)
                elif b.lang == 'cfm':
                    expected = None
                    if k + 1 < len(blocks) and blocks[k + 1].lang == 'output' and \
                            only_blank_between(lines, b.end, blocks[k + 1].start):
                        expected = blocks[k + 1]
                    examples.append(Example(b, files, expected))
                    files = []
                elif b.lang == 'output':
                    if k == 0 or blocks[k - 1].lang != 'cfm' or 'file' in blocks[k - 1].options or \
                            not only_blank_between(lines, blocks[k - 1].end, b.start):
                        problems.append('%s: output block without an example right above it' % b.where())
            for b in files:
                problems.append('%s: file block not followed by an example' % b.where())
    return documents, examples, databases, problems


def write_file(app, relative, text, encoding):
    target = os.path.join(app, *relative.split('/'))
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, 'wb') as f:
        f.write(text.encode(encoding))


def make_base(base, databases):
    os.makedirs(os.path.join(base, 'Select'))
    for b in databases:
        target = os.path.join(base, *b.options['db'].split('/'))
        os.makedirs(os.path.dirname(target), exist_ok=True)
        script = ''
        if b.options.get('key'):
            script = "PRAGMA key = '%s';\n" % b.options['key']
        script += b.text
        run = subprocess.run(['sqlcipher', target], input=script.encode('cp1252'),
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if run.returncode != 0 or run.stdout.strip():
            return '%s: sqlcipher failed: %s' % (b.where(), run.stdout.decode('utf-8', 'replace'))
    return None


def url_of(page):
    path, _, query = page.partition('?')
    return 'http://' + path.replace('/', '\\') + ('?' + query if query else '')


def render(vantrel, base, work, n, example):
    o = example.block.options
    app = os.path.join(work, 'ex%d' % n, 'app')
    out = os.path.join(work, 'ex%d' % n, 'out')
    shutil.copytree(base, app)
    for f in example.files:
        write_file(app, f.options['file'], f.text, f.options.get('encoding', 'cp1252'))
    page = o.get('page', 'Select/Example.qsp')
    write_file(app, page, example.block.text, o.get('encoding', 'cp1252'))
    urls = [url_of(v) for v in o.get('visit', '').split(',') if v]
    urls.append(url_of(page + ('?' + o['query'] if o.get('query') else '')))
    run = subprocess.run([vantrel, 'render', '--app', app, '--locale', 'en-US', '--out', out,
                          '--write-pause-ms', '0', '--mail-log', 'mail.log'] + urls,
                         cwd=app, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if run.returncode != 0:
        return None, 'vantrel render ended with %d: %s' % (run.returncode, run.stderr.decode('utf-8', 'replace'))
    try:
        with open(os.path.join(out, '%d.html' % len(urls)), 'rb') as f:
            data = f.read()
    except FileNotFoundError:
        data = b''
    text = data.decode('cp1252', 'vantrel1252')
    if o.get('frame') != 'keep':
        text = PROLOGUE.sub('', text, count=1)
        if text.endswith(CLOSING_HEAD):
            text = text[:-len(CLOSING_HEAD)]
    engine_app = os.path.abspath(app).replace('/', '\\') + '\\'
    text = text.replace(engine_app, '{APP}\\')
    return text.replace('\r\n', '\n'), None


def drop_final_break(text):
    return text[:-1] if text.endswith('\n') else text


def show(text):
    return '\n'.join('    |' + line for line in text.split('\n'))


def main(argv):
    if len(argv) != 3:
        sys.stderr.write('usage: run_examples.sh VANTREL DOCS_DIR\n')
        return 2
    vantrel, docs_dir = os.path.abspath(argv[1]), argv[2]
    if not os.path.isdir(docs_dir):
        sys.stderr.write('no folder %s\n' % docs_dir)
        return 2
    bless = os.environ.get('VANTREL_BLESS') == '1'
    documents, examples, databases, problems = collect(docs_dir)
    for p in problems:
        print(p)
    if not examples:
        print('no examples found under %s' % docs_dir)
        return 1
    failed = len(problems)
    rewrites = {}  # path -> list of (start, end, new lines)
    work = tempfile.mkdtemp(prefix='vantrel-examples-')
    try:
        base = os.path.join(work, 'base', 'app')
        problem = make_base(base, databases)
        if problem:
            print(problem)
            return 1
        for n, example in enumerate(examples, 1):
            actual, problem = render(vantrel, base, work, n, example)
            b = example.block
            if problem:
                print('%s: example %d: %s' % (b.where(), n, problem))
                failed += 1
                continue
            if bless:
                new = ['```output'] + drop_final_break(actual).split('\n') + ['```']
                if drop_final_break(actual) == '':
                    new = ['```output', '```']
                if example.expected:
                    rewrites.setdefault(b.path, []).append((example.expected.start, example.expected.end, new))
                else:
                    rewrites.setdefault(b.path, []).append((b.end + 1, b.end, [''] + new))
                continue
            if example.expected is None:
                print('%s: example %d has no ```output block right below it' % (b.where(), n))
                failed += 1
                continue
            if drop_final_break(actual) != drop_final_break(example.expected.text):
                failed += 1
                print('%s: example %d differs' % (b.where(), n))
                print('  template:\n' + show(drop_final_break(b.text)))
                print('  expected:\n' + show(drop_final_break(example.expected.text)))
                print('  rendered:\n' + show(drop_final_break(actual)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if bless:
        for path, changes in rewrites.items():
            lines = documents[path]
            for start, end, new in sorted(changes, reverse=True):
                lines[start:end + 1] = new
            with open(path, 'w', encoding='utf-8') as f:
                f.write('\n'.join(lines))
        print('blessed %d examples' % len(examples))
        return 0
    print('%d examples, %d failed' % (len(examples), failed))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
