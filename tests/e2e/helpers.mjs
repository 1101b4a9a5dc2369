// Helpers of the end-to-end tests of `vantrel serve`: starting and stopping the
// host, plain HTTP requests, the scratch fixture and the browser.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = path.resolve(here, '../..');
export const vantrel = process.env.VANTREL_BIN || path.join(sourceDir, 'build', 'vantrel');
const chromiumPath = process.env.CHROMIUM_PATH || '/usr/bin/chromium';

// ---- the host ----

// Starts `vantrel serve` and resolves once it has printed its address.
export function startServer(appDir, extra = [], env = process.env) {
  return new Promise((resolve, reject) => {
    const proc = spawn(vantrel, ['serve', '--app', appDir, '--port', '0', ...extra], {
      stdio: ['ignore', 'pipe', 'pipe'],
      env,
    });
    let out = '';
    let err = '';
    const timer = setTimeout(() => reject(new Error(`no address printed:\n${out}\n${err}`)), 30000);
    proc.stderr.on('data', (d) => { err += d; });
    proc.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/(http:\/\/[^\s/]+)\/\?k=([0-9a-f]+)/);
      if (m && !proc.started) {
        proc.started = true;
        clearTimeout(timer);
        const base = m[1];
        resolve({
          proc,
          base,
          key: m[2],
          url: `${base}/?k=${m[2]}`,
          port: Number(base.split(':').pop()),
          output: () => out,
          errors: () => err,
        });
      }
    });
    proc.on('exit', (code) => {
      clearTimeout(timer);
      if (!proc.started) reject(new Error(`vantrel serve exited with ${code}:\n${out}\n${err}`));
    });
  });
}

// Stops the host with SIGTERM and resolves with its exit code.
export function stopServer(server) {
  return new Promise((resolve) => {
    if (server.proc.exitCode !== null) return resolve(server.proc.exitCode);
    server.proc.once('exit', (code) => resolve(code));
    server.proc.kill('SIGTERM');
  });
}

// A plain HTTP request with the given path (sent as it stands) and headers.
export function request(server, rawPath, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request(
      { host: '127.0.0.1', port: server.port, path: rawPath, method: 'GET', headers },
      (res) => {
        let body = '';
        res.on('data', (d) => { body += d; });
        res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body }));
      },
    );
    req.on('error', reject);
    req.end();
  });
}

export function rawExchange(server, text) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(server.port, '127.0.0.1', () => socket.write(text));
    let reply = '';
    socket.on('data', (d) => { reply += d; });
    socket.on('end', () => resolve(reply));
    socket.on('error', reject);
    socket.setTimeout(5000, () => { socket.destroy(); resolve(reply); });
  });
}

// The scratch copy of the fixture application and its engine form ("\tmp\...\app\").
export function copyFixture() {
  const root = fs.realpathSync(fs.mkdtempSync(path.join(os.tmpdir(), 'vantrel-e2e-')));
  const app = path.join(root, 'app');
  fs.cpSync(path.join(here, 'app'), app, { recursive: true });
  fs.writeFileSync(path.join(root, 'secret.css'), 'body { color: red }\n');
  fs.symlinkSync(path.join(root, 'secret.css'), path.join(app, 'Select', 'escape.css'));
  return { root, app, engine: app.replace(/\//g, '\\') + '\\' };
}

// ---- the browser ----

export function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}

// Waits until the element's text equals the expected text.
export async function expectText(locator, expected, timeout = 15000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    try {
      last = ((await locator.textContent({ timeout: 1000 })) || '').trim();
      if (last === expected) return;
    } catch (e) {
      last = `(${e.message.split('\n')[0]})`;
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.equal(last, expected);
}

// A fresh browser session on the shell page, with the start page shown.
export async function openShell(browser, server) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const response = await page.goto(server.url);
  assert.equal(response.status(), 200);
  const area = page.frameLocator('#WebBrowser1');
  return { context, page, area };
}

