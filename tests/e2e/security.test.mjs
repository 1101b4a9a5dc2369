// The promises of `vantrel serve` to the rest of the machine, tried as an attacker
// would: pages of another port of this machine, requests for files that are no
// pages, idle and half-sent connections, bodies without a length, pipelined
// requests, long histories, a writing session beside a reading one, and the hand-
// over of the address to the desktop's browser.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import path from 'node:path';
import {
  copyFixture, expectText, launchBrowser, openShell, request, startServer, stopServer, vantrel,
} from './helpers.mjs';

const pageUrl = (text) => `/navigate?url=${encodeURIComponent(text)}`;

// A connection on which requests are written by hand and answers read back in
// order (each answer has a Content-Length).
class Connection {
  constructor(server) {
    this.server = server;
    this.buffer = Buffer.alloc(0);
    this.waiters = [];
    this.ended = false;
  }

  open() {
    return new Promise((resolve, reject) => {
      this.socket = net.connect(this.server.port, '127.0.0.1', resolve);
      this.socket.setNoDelay(true);
      this.socket.on('error', reject);
      this.socket.on('data', (d) => {
        this.buffer = Buffer.concat([this.buffer, d]);
        this.wake();
      });
      this.socket.on('close', () => {
        this.ended = true;
        this.wake();
      });
    });
  }

  wake() {
    const waiters = this.waiters;
    this.waiters = [];
    for (const w of waiters) w();
  }

  // The next whole answer: its status line, headers and body; null when the
  // connection ended first.
  async answer(timeout = 10000) {
    const end = Date.now() + timeout;
    while (true) {
      const head = this.buffer.indexOf('\r\n\r\n');
      if (head >= 0) {
        const text = this.buffer.subarray(0, head).toString('latin1');
        const m = text.match(/\r\ncontent-length: *(\d+)/i);
        const length = m ? Number(m[1]) : 0;
        if (this.buffer.length >= head + 4 + length) {
          const body = this.buffer.subarray(head + 4, head + 4 + length).toString('latin1');
          this.buffer = this.buffer.subarray(head + 4 + length);
          return { status: Number(text.split(' ')[1]), head: text, body };
        }
      }
      if (this.ended) return null;
      if (Date.now() > end) throw new Error('no answer in time');
      await new Promise((r) => {
        this.waiters.push(r);
        setTimeout(r, 100);
      });
    }
  }

  write(text) {
    this.socket.write(text);
  }

  close() {
    this.socket.destroy();
  }
}

function requestText(server, target, extra = '') {
  return `GET ${target} HTTP/1.1\r\nHost: 127.0.0.1:${server.port}\r\n` +
    `Cookie: vantrel_key_${server.port}=${server.key}\r\n${extra}\r\n`;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

describe('vantrel serve under attack', () => {
  let fixture;
  let server;
  let browser;
  let cookie;

  before(async () => {
    assert.ok(fs.existsSync(vantrel), `no vantrel binary at ${vantrel}`);
    fixture = copyFixture();
    // The application's databases and the file with their password.
    const database = path.join(fixture.app, 'Database');
    fs.mkdirSync(database);
    fs.writeFileSync(path.join(database, 'VantrelLocal.QDB'), 'SECRET-DATABASE-BYTES\n');
    fs.writeFileSync(path.join(database, 'VantrelKVT.sql'), "PRAGMA key = 'secret-password';\n");
    fs.writeFileSync(path.join(database, 'Page.qsp'), '<p>SECRET-PAGE</p>\n');
    fs.writeFileSync(path.join(database, 'notes.txt'), 'SECRET-NOTES\n');
    fs.writeFileSync(path.join(fixture.app, 'Select', 'Help.htm'), '<p id="help">help page</p>\n');
    server = await startServer(fixture.app);
    cookie = { Cookie: `vantrel_key_${server.port}=${server.key}` };
    browser = await launchBrowser();
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) assert.equal(await stopServer(server), 0, server.errors());
    if (fixture) fs.rmSync(fixture.root, { recursive: true, force: true });
  });

  test('only pages run: no database file, no password, nothing in the Database folder', async () => {
    for (const text of [
      'http://Database\\VantrelLocal.QDB?.qsp',
      'http://Database\\VantrelKVT.sql?.qsp',
      'http://database/vantrelkvt.sql/?.cfm',
      'http://Database\\Page.qsp',
      'http://DATABASE\\Page.qsp?x=1',
      'http://Select\\..\\Database\\Page.qsp',
      `${fixture.engine}Database\\Page.qsp`,
      'http://Select\\vantrel.css?.qsp',
      'http://Database\\notes.txt?.pdf',
    ]) {
      const r = await request(server, pageUrl(text), cookie);
      assert.equal(r.status, 404, text);
      assert.doesNotMatch(r.body, /SECRET|secret-password/, text);
    }
    // The same files asked for by their paths, as documents and as files.
    for (const p of ['Database/Page.qsp', 'Database/notes.txt', 'database/NOTES.TXT', 'Database/VantrelLocal.QDB']) {
      for (const dest of ['document', 'image']) {
        const r = await request(server, `${fixture.app}/${p}`, { ...cookie, 'Sec-Fetch-Dest': dest });
        assert.equal(r.status, 404, `${p} as ${dest}`);
        assert.doesNotMatch(r.body, /SECRET/, p);
      }
    }
    // Pages still run: any letter case of the name, HTML pages too.
    assert.match((await request(server, pageUrl('http://select/page.QSP?x=7&.qsp'), cookie)).body, /x=\[7\]/);
    assert.match((await request(server, pageUrl('http://Select\\Help.htm?.qsp'), cookie)).body, /help page/);
    // A current URL planted through a request parameter does not run either: the
    // language links request it again.
    const jar = await request(server, pageUrl('http://Select\\Page.qsp?application.URL=http://Database%5CVantrelLocal.QDB%3F.qsp'), cookie);
    const session = jar.headers['set-cookie'].find((c) => c.startsWith('vantrel_session_')).split(';')[0];
    const lang = await request(server, '/lang?id=4', { Cookie: `${cookie.Cookie}; ${session}` });
    assert.equal(lang.status, 404);
    assert.doesNotMatch(lang.body, /SECRET/);
  });

  test('requests of other origins are refused, the own ones served', async () => {
    const own = `http://127.0.0.1:${server.port}`;
    const other = `http://127.0.0.1:${server.port + 1}`;
    const rows = [
      [{ Origin: other }, 403],
      [{ Origin: 'null' }, 403],
      [{ Origin: `http://localhost:${server.port}` }, 403],
      [{ 'Sec-Fetch-Site': 'same-site' }, 403],
      [{ 'Sec-Fetch-Site': 'cross-site' }, 403],
      [{ Origin: other, 'Sec-Fetch-Site': 'same-origin' }, 403],
      [{ Origin: own, 'Sec-Fetch-Site': 'same-origin' }, 200],
      [{ 'Sec-Fetch-Site': 'none' }, 200],
      [{}, 200],
    ];
    for (const [headers, status] of rows) {
      for (const target of [pageUrl('http://Select\\Page.qsp?x=1'), `${fixture.app}/Select/Page.qsp`, '/start',
        `${fixture.app}/Select/vantrel.css`]) {
        const r = await request(server, target, { ...cookie, ...headers });
        assert.equal(r.status, status, `${target} ${JSON.stringify(headers)}`);
      }
    }
    // The shell itself may be opened from anywhere; it changes nothing.
    const shell = await request(server, '/', {
      ...cookie, 'Sec-Fetch-Site': 'cross-site', 'Sec-Fetch-Mode': 'navigate', 'Sec-Fetch-Dest': 'document',
    });
    assert.equal(shell.status, 200);
    assert.match(shell.headers['content-security-policy'], /script-src 'self'/);
    assert.match(shell.headers['content-security-policy'], /frame-ancestors 'none'/);
  });

  test('a page on another port of this machine changes nothing; the own pages still work', async () => {
    const written = path.join(fixture.app, 'written.txt');
    const target = (text) => `http://127.0.0.1:${server.port}${pageUrl(`http://Select\\Write.qsp?text=${text}`)}`;
    const attack = `<!DOCTYPE html><html><body>
<img src="${target('img')}">
<iframe src="${target('iframe')}"></iframe>
<iframe name="sink"></iframe>
<form id="get" method="get" action="http://127.0.0.1:${server.port}/navigate" target="sink">
  <input name="url" value="http://Select\\Write.qsp?text=form"></form>
<form id="post" method="post" action="http://127.0.0.1:${server.port}${fixture.app}/Select/Write.qsp?text=post" target="sink">
  <input name="a" value="1"></form>
<script>
  fetch(${JSON.stringify(target('fetch'))}, { mode: 'no-cors', credentials: 'include' }).catch(() => {});
  document.getElementById('get').submit();
  setTimeout(() => document.getElementById('post').submit(), 300);
  setTimeout(() => { location.href = ${JSON.stringify(target('location'))}; }, 800);
</script></body></html>`;
    const attacker = http.createServer((req, res) => {
      res.setHeader('Content-Type', 'text/html');
      res.end(attack);
    });
    await new Promise((resolve) => attacker.listen(0, '127.0.0.1', resolve));
    const { context, page, area } = await openShell(browser, server);
    try {
      await expectText(area.locator('#title'), 'Fixture start');
      const evil = await context.newPage();
      const requests = [];
      evil.on('request', (r) => { if (r.url().includes(`:${server.port}/`)) requests.push(r.url()); });
      await evil.goto(`http://127.0.0.1:${attacker.address().port}/`);
      await evil.waitForURL(/Write\.qsp/, { timeout: 10000 }).catch(() => {});
      await new Promise((r) => setTimeout(r, 1500));
      assert.ok(requests.length >= 5, `the attack reached the host: ${requests.join(' ')}`);
      assert.ok(!fs.existsSync(written), `written by the attack: ${fs.existsSync(written) && fs.readFileSync(written)}`);
      // The host's own page, in the shell, writes.
      await area.locator('body').evaluate(() => {
        location.replace(`/navigate?url=${encodeURIComponent('http://Select\\Write.qsp?text=own')}`);
      });
      await expectText(area.locator('#written'), 'written=[own]');
      assert.equal(fs.readFileSync(written, 'latin1'), 'own');
      await page.close();
    } finally {
      await context.close();
      attacker.close();
      fs.rmSync(written, { force: true });
    }
  });

  test('idle and half-sent connections do not keep a request waiting', async () => {
    const idle = [];
    try {
      for (let i = 0; i < 64; i++) {
        const c = new Connection(server);
        await c.open();
        if (i % 2 === 0) c.write('GET / HTTP/1.1\r\n');  // half a request; the rest never comes
        idle.push(c);
      }
      await new Promise((r) => setTimeout(r, 200));
      const started = Date.now();
      const r = await request(server, '/.vantrel/logo.svg', cookie);
      assert.equal(r.status, 200);
      // Idle connections are let go after 5 s: well before that, the request was served.
      assert.ok(Date.now() - started < 3000, `answered after ${Date.now() - started} ms`);
    } finally {
      for (const c of idle) c.close();
    }
    const listening = execFileSync('ss', ['-ltnH', `sport = :${server.port}`], { encoding: 'utf8' });
    const backlog = Number(listening.trim().split(/\s+/)[2]);
    assert.ok(backlog >= 128, `listen backlog ${backlog}: ${listening}`);
  });

  test('kept-alive connections answer at once, and pipelined requests in order', async () => {
    // A client as a browser is one: requests one after the other on a kept-alive connection.
    const agent = new http.Agent({ keepAlive: true, maxSockets: 1 });
    const times = [];
    try {
      for (const target of ['/.vantrel/logo.svg', `${fixture.app}/Select/vantrel.css`, pageUrl('http://Select\\Page.qsp')]) {
        for (let i = 0; i < 6; i++) {
          const started = performance.now();
          const status = await new Promise((resolve, reject) => {
            http.get({ host: '127.0.0.1', port: server.port, path: target, agent, headers: cookie }, (res) => {
              res.resume();
              res.on('end', () => resolve(res.statusCode));
            }).on('error', reject);
          });
          times.push(performance.now() - started);
          assert.equal(status, 200);
        }
      }
    } finally {
      agent.destroy();
    }
    // Without TCP_NODELAY an answer after the first on a connection waits about 40 ms
    // for the client's delayed acknowledgement of its head.
    assert.ok(median(times) < 20, `answer times ${times.map((t) => t.toFixed(1)).join(' ')} ms`);
    const c = new Connection(server);
    await c.open();
    try {
      // Three requests in one write: three answers, in order.
      c.write(requestText(server, pageUrl('http://Select\\Page.qsp?x=p1')) +
        requestText(server, '/.vantrel/logo.svg') +
        requestText(server, pageUrl('http://Select\\Page.qsp?x=p3'), 'Connection: close\r\n'));
      const answers = [await c.answer(), await c.answer(), await c.answer()];
      assert.deepEqual(answers.map((a) => a && a.status), [200, 200, 200]);
      assert.match(answers[0].body, /x=\[p1\]/);
      assert.match(answers[1].body, /<svg/);
      assert.match(answers[2].body, /x=\[p3\]/);
    } finally {
      c.close();
    }
  });

  test('a body beyond 64 KiB is refused whatever its encoding, and the connection closes', async () => {
    for (const target of ['/navigate?url=x', `${fixture.app}/Select/Page.qsp`]) {
      const c = new Connection(server);
      await c.open();
      let sent = 0;
      let failed = false;
      c.socket.on('error', () => { failed = true; });
      c.write(`POST ${target} HTTP/1.1\r\nHost: 127.0.0.1:${server.port}\r\n` +
        `Cookie: vantrel_key_${server.port}=${server.key}\r\nTransfer-Encoding: chunked\r\n\r\n`);
      const chunk = Buffer.concat([Buffer.from('10000\r\n'), Buffer.alloc(0x10000, 97), Buffer.from('\r\n')]);
      const total = 256 * 1024 * 1024;
      while (sent < total && !failed && !c.ended && c.buffer.length === 0) {
        if (!c.socket.write(chunk)) await new Promise((r) => { c.socket.once('drain', r); setTimeout(r, 200); });
        sent += 0x10000;
      }
      const a = await c.answer();
      assert.equal(a && a.status, 413, target);
      assert.match(a.head, /\r\nConnection: close/i);
      assert.ok(sent < total, `the whole body was taken (${sent} bytes)`);
      // The host closes the connection: nothing more is read from it.
      const end = Date.now() + 5000;
      while (!c.ended && Date.now() < end) await new Promise((r) => setTimeout(r, 50));
      assert.ok(c.ended, 'connection still open');
      c.close();
    }
    assert.equal((await request(server, '/.vantrel/logo.svg', cookie)).status, 200);
  });

  test('a session remembers its last 1,000 navigations', async () => {
    const agent = new http.Agent({ keepAlive: true, maxSockets: 1 });
    let session = '';
    const navigate = (text) => new Promise((resolve, reject) => {
      const req = http.request({
        host: '127.0.0.1', port: server.port, path: pageUrl(text), agent,
        headers: { Cookie: `${cookie.Cookie}${session ? `; ${session}` : ''}` },
      }, (res) => {
        const set = (res.headers['set-cookie'] || []).find((c) => c.startsWith('vantrel_session_'));
        if (set) session = set.split(';')[0];
        let body = '';
        res.on('data', (d) => { body += d; });
        res.on('end', () => resolve(body));
      });
      req.on('error', reject);
      req.end();
    });
    try {
      for (let i = 1; i <= 1010; i++) await navigate(`http://Select\\Page.qsp?x=${i}`);
      // Each back step goes one page back; once the history is used up the oldest
      // page it still holds is shown again: the 11th, as the first ten were forgotten.
      let body = '';
      for (let i = 0; i < 1000; i++) body = await navigate('javascript:back();');
      assert.match(body, /x=\[11\]/);
    } finally {
      agent.destroy();
    }
  });
});

describe('vantrel serve with two sessions at once', () => {
  // A host of its own: the first session's request must be the one running when the
  // second one comes.
  let fixture;
  let server;
  let cookie;

  before(async () => {
    fixture = copyFixture();
    server = await startServer(fixture.app);
    cookie = { Cookie: `vantrel_key_${server.port}=${server.key}` };
  });

  after(async () => {
    if (server) assert.equal(await stopServer(server), 0);
    if (fixture) fs.rmSync(fixture.root, { recursive: true, force: true });
  });

  // Starts the first page, then after a while the second one (each a new session);
  // resolves with the order in which they were answered and the first one's time.
  async function race(first, second) {
    const finished = [];
    const started = Date.now();
    const a = request(server, pageUrl(first), cookie).then((r) => {
      finished.push('first');
      return { ...r, ms: Date.now() - started };
    });
    await new Promise((r) => setTimeout(r, 250));
    const b = request(server, pageUrl(second), cookie).then((r) => {
      finished.push('second');
      return r;
    });
    const [ra, rb] = await Promise.all([a, b]);
    return { finished, first: ra, second: rb };
  }

  test('the pause after a data-changing statement keeps only its own session waiting', async () => {
    const { finished, first, second } = await race('http://Select\\Pause.qsp', 'http://Select\\Page.qsp?x=r');
    assert.match(first.body, /paused/);
    assert.ok(first.ms >= 1000, `the writer's answer came after ${first.ms} ms, before its pause ended`);
    assert.match(second.body, /x=\[r\]/);
    assert.deepEqual(finished, ['second', 'first']);
  });

  test('pages of different sessions render at the same time', async () => {
    const { finished, first, second } = await race('http://Select\\Slow.qsp', 'http://Select\\Page.qsp?x=q');
    assert.match(first.body, /slow/);
    assert.match(second.body, /x=\[q\]/);
    assert.deepEqual(finished, ['second', 'first'], `the slow page took ${first.ms} ms`);
  });
});

describe('vantrel serve --open', () => {
  test('hands the address over in a private file, not on a command line', async () => {
    const fixture = copyFixture();
    const bin = path.join(fixture.root, 'bin');
    const runtime = path.join(fixture.root, 'runtime');
    const log = path.join(fixture.root, 'open.log');
    fs.mkdirSync(bin);
    fs.mkdirSync(runtime, { mode: 0o700 });
    // A stand-in for the desktop's opener: records its arguments, the mode and the
    // text of the file it is given, and keeps a copy.
    fs.writeFileSync(path.join(bin, 'xdg-open'),
      `#!/bin/sh\n{ printf '%s\\n' "$@"; stat -c '%a' "$1"; } > "${log}.tmp"; cp "$1" "${log}.page"; mv "${log}.tmp" "${log}"\n`,
      { mode: 0o755 });
    const env = { ...process.env, PATH: `${bin}:${process.env.PATH}`, XDG_RUNTIME_DIR: runtime };
    const server = await startServer(fixture.app, ['--open'], env);
    const browser = await launchBrowser();
    let file = '';
    try {
      const end = Date.now() + 10000;
      while (!fs.existsSync(log) && Date.now() < end) await new Promise((r) => setTimeout(r, 50));
      let mode;
      [file, mode] = fs.readFileSync(log, 'utf8').trim().split('\n');
      assert.ok(!file.includes(server.key), `the key on the command line: ${file}`);
      assert.equal(path.dirname(file), runtime);
      assert.equal(mode, '600');
      assert.ok(fs.readFileSync(`${log}.page`, 'utf8').includes(server.url.replace(/&/g, '&amp;')));
      // The page sends a browser to the shell, which shows the start page.
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.goto(`file://${file}`);
      await page.waitForURL(/127\.0\.0\.1/, { timeout: 10000 });
      await expectText(page.frameLocator('#WebBrowser1').locator('#title'), 'Fixture start');
      await context.close();
    } finally {
      await browser.close();
      assert.equal(await stopServer(server), 0);
      // The page goes with the host.
      assert.ok(file && !fs.existsSync(file), `left behind: ${file}`);
      fs.rmSync(fixture.root, { recursive: true, force: true });
    }
  });
});
