// The author's view in `vantrel serve`: with --diagnostics every page's located
// messages and warnings go to standard error and show in a panel of the shell that
// folds away; without the option there is no panel and no diagnostics address.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  copyFixture, expectText, launchBrowser, openShell, request, startServer, stopServer, vantrel,
} from './helpers.mjs';

describe('vantrel serve --diagnostics', () => {
  let fixture;
  let server;
  let plain;
  let browser;

  before(async () => {
    assert.ok(fs.existsSync(vantrel), `no vantrel binary at ${vantrel}`);
    fixture = copyFixture();
    fs.writeFileSync(path.join(fixture.app, 'Select', 'Mistake.qsp'),
      '<p id="mistake">mistake</p>\r\n<cfoutput>#nosuchfn(1)# #left("abc")#</cfoutput>\r\n');
    server = await startServer(fixture.app, ['--diagnostics', '--errors']);
    plain = await startServer(fixture.app);
    browser = await launchBrowser();
  });

  after(async () => {
    if (browser) await browser.close();
    for (const s of [server, plain]) if (s) assert.equal(await stopServer(s), 0, s.errors());
    if (fixture) fs.rmSync(fixture.root, { recursive: true, force: true });
  });

  test('the panel shows the last page\'s diagnostics and folds away; stderr has them too', async () => {
    const { context, page, area } = await openShell(browser, server);
    try {
      await expectText(area.locator('#title'), 'Fixture start');
      await area.locator('body').evaluate(() => { location.href = '/navigate?url=http%3A%2F%2FSelect%2FMistake.qsp'; });
      await expectText(area.locator('#mistake'), 'mistake');
      const list = page.locator('#DiagnosticsList');
      const expected = [
        'Select/Mistake.qsp:2:11: warning: unknown function nosuchfn(): the call gives the empty text [unknown-function]',
        'Select/Mistake.qsp:2:25: error: Fn: left("abc"\\r\\n)',
      ].join('\n');
      await expectText(list, expected);
      await expectText(page.locator('#DiagnosticsSummary'), '2 messages of the last page');
      assert.equal(await page.locator('#Diagnostics').evaluate((d) => d.open && !d.hidden), true);
      await page.locator('#DiagnosticsSummary').click();
      assert.equal(await page.locator('#Diagnostics').evaluate((d) => d.open), false);
      assert.ok(server.errors().includes(expected.split('\n')[0]), server.errors());
      assert.ok(server.errors().includes('error: Fn: left("abc"\r\n)'), server.errors());
    } finally {
      await context.close();
    }
  });

  test('without the option: no panel, no diagnostics address, nothing on stderr', async () => {
    const { context, page, area } = await openShell(browser, plain);
    try {
      await expectText(area.locator('#title'), 'Fixture start');
      assert.equal(await page.locator('#Diagnostics').count(), 0);
    } finally {
      await context.close();
    }
    const cookie = `vantrel_key_${plain.port}=${plain.key}`;
    assert.equal((await request(plain, '/.vantrel/diagnostics', { Cookie: cookie })).status, 404);
    assert.equal(plain.errors(), '');
  });
});
