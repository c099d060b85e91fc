import { expect, test, type Page } from '@playwright/test';
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { DOC_KEY as KEY } from './fixtures';

// The host's web server and its start-up script in Chromium. Each test group starts its own
// server (build/varnokest-serve, the program's server without the window) on a data root of its
// own, so that the start document and state.json are the test's. Ports 47990..47999.
// The start-up script's own behaviour is shown on a bare start page, so that the application's
// own saves do not mix with the test's writes; the start page tests use the built application.

const DIST = process.env.E2E_DIST || 'dist';

type Server = { url: string; root: string; proc: ChildProcess };

async function startServer(opts: { state?: string; bare?: boolean } = {}): Promise<Server> {
  const root = mkdtempSync(join(tmpdir(), 'kest-host-e2e-'));
  if (opts.state !== undefined) {
    mkdirSync(join(root, 'data'), { recursive: true });
    writeFileSync(join(root, 'data', 'state.json'), opts.state);
  }
  let app = DIST;
  if (opts.bare) {
    app = join(root, 'bare-app');
    mkdirSync(app);
    writeFileSync(
      join(app, 'index.html'),
      '<!doctype html><html><head><title>t</title></head><body></body></html>',
    );
  }
  for (let port = 47990; port <= 47999; port++) {
    const proc = spawn('../build/varnokest-serve', ['--port', String(port), '--root', root, '--app', app]);
    const url = await new Promise<string | null>((resolve) => {
      proc.stdout!.once('data', (d: Buffer) => resolve(d.toString().trim()));
      proc.once('exit', () => resolve(null));
    });
    if (url) return { url, root, proc };
  }
  throw new Error('no free port for the test server');
}

function stopServer(s: Server) {
  s.proc.kill('SIGTERM');
  rmSync(s.root, { recursive: true, force: true });
}

function stateFile(s: Server): string | null {
  try {
    return readFileSync(join(s.root, 'data', 'state.json'), 'utf8');
  } catch {
    return null;
  }
}

/** Exposes kestSave, handing every text to the server's real save handler; returns the calls. */
async function bindKestSave(page: Page, s: Server) {
  const calls: { at: number; text: string }[] = [];
  await page.exposeFunction('kestSave', async (text: string) => {
    calls.push({ at: Date.now(), text });
    const r = await fetch(s.url + '__test/save', { method: 'POST', body: text });
    return r.text();
  });
  return calls;
}

/** The page clock's start; tests pause it well after, past the start-up script's first hand-over (1.5 s). */
const T0 = Date.parse('2026-03-01T08:00:00Z');
const PAUSED = T0 + 60_000;

/**
 * The page's own kestSave, in place of a binding: it notes each hand-over with the page clock's time
 * and passes the text to the server's real save handler.
 */
async function recordHandOver(page: Page): Promise<void> {
  await page.evaluate(() => {
    const w = window as any;
    w.__handed = [];
    w.kestSave = (text: string) => {
      w.__handed.push({ at: Date.now(), text });
      return fetch('/__test/save', { method: 'POST', body: text }).then((r) => r.text());
    };
  });
}

const handed = (page: Page): Promise<{ at: number; text: string }[]> =>
  page.evaluate(() => (window as any).__handed);
const now = (page: Page): Promise<number> => page.evaluate(() => Date.now());
const write = (page: Page, text: string) =>
  page.evaluate(([key, text]) => localStorage.setItem(key, text), [KEY, text]);

test.describe('server', () => {
  let s: Server;
  test.beforeAll(async () => {
    s = await startServer();
  });
  test.afterAll(() => stopServer(s));

  test('"/" and "/index.html" are the same start page; "/__kest" is exactly kest-local', async ({
    request,
  }) => {
    const root = await request.get(s.url);
    const index = await request.get(s.url + 'index.html');
    expect(root.status()).toBe(200);
    expect(Buffer.compare(await root.body(), await index.body())).toBe(0);
    expect(root.headers()['cache-control']).toBe('no-store');
    const probe = await request.get(s.url + '__kest');
    expect((await probe.body()).toString('latin1')).toBe('kest-local');
    expect(probe.headers()['cache-control']).toBeUndefined();
  });

  test('the start-up script is the first element of the head and runs first', async ({ page, request }) => {
    await page.goto(s.url);
    const first = await page.evaluate(() => {
      const el = document.head.firstElementChild!;
      return { tag: el.tagName, id: el.id };
    });
    expect(first).toEqual({ tag: 'SCRIPT', id: 'fa-desk-init' });
    expect(await page.evaluate(() => (window as any).__faDeskDoc)).toBeNull(); // a promise of null
    const doc = await request.get(s.url + '__kest/doc');
    expect(doc.status()).toBe(404);
  });
});

test.describe('start-up script', () => {
  let s: Server;
  test.beforeAll(async () => {
    s = await startServer({ bare: true });
  });
  test.afterAll(() => stopServer(s));

  // The page's clock is the test's: the 600 ms and 400 ms of the start-up script are counted exactly,
  // however busy the machine is.
  test('three writes 200 ms apart are handed over once, 600 ms after the third', async ({ page }) => {
    await page.clock.install({ time: T0 });
    await page.goto(s.url);
    await page.clock.pauseAt(PAUSED);
    await recordHandOver(page);
    await write(page, '{"v":1}');
    await page.clock.runFor(200);
    await write(page, '{"v":2}');
    await page.clock.runFor(200);
    await write(page, '{"v":3}');
    const third = await now(page);
    await page.clock.runFor(599);
    expect(await handed(page)).toEqual([]);
    await page.clock.runFor(1);
    expect(await handed(page)).toEqual([{ at: third + 600, text: '{"v":3}' }]);
    await page.clock.runFor(5000);
    expect(await handed(page)).toHaveLength(1);
    await expect.poll(() => stateFile(s), { timeout: 10_000 }).toBe('{"v":3}');
  });

  test('a write counts as pending for the status bar from the write until the host confirms it', async ({
    page,
  }) => {
    await page.clock.install({ time: T0 });
    await page.goto(s.url);
    await page.clock.pauseAt(PAUSED);
    await recordHandOver(page);
    const pending = () => page.evaluate(() => (window as any).__faDeskSavePending);
    expect(await pending()).toBe(false);
    await page.evaluate(() => {
      const w = window as any;
      w.__told = 0;
      w.addEventListener('fa-desk-save', () => w.__told++);
    });
    await write(page, '{"p":1}');
    expect(await pending()).toBe(true); // waiting for its 600 ms
    await page.clock.runFor(600); // handed over; the answer comes from the server
    await expect.poll(pending, { timeout: 10_000 }).toBe(false);
    expect(await page.evaluate(() => (window as any).__told)).toBe(2); // on, then off
  });

  test('a write made before the binding exists is handed over within 400 ms of its appearing', async ({
    page,
  }) => {
    await page.clock.install({ time: T0 });
    await page.goto(s.url);
    await page.clock.pauseAt(PAUSED);
    await write(page, '{"early":true}');
    await page.clock.runFor(2000); // the hand-over, then its retries every 400 ms, find no binding
    await recordHandOver(page);
    const since = await now(page);
    await page.clock.runFor(400);
    const got = await handed(page);
    expect(got.map((h) => h.text)).toEqual(['{"early":true}']);
    expect(got[0].at - since).toBeLessThanOrEqual(400);
  });

  test('a document local storage refuses still reaches the host through __faDeskPut', async ({ page }) => {
    const calls = await bindKestSave(page, s);
    await page.goto(s.url);
    const big = await page.evaluate((key) => {
      // Local storage nearly full (about 10 MB of UTF-16), then a document that no longer fits.
      localStorage.setItem('fa-test-filler', 'x'.repeat(5_000_000));
      const text = JSON.stringify({ names: 'كشف'.repeat(100_000) });
      let refused = false;
      try {
        localStorage.setItem(key, text);
      } catch {
        refused = true; // the storage's own refusal reaches the caller
      }
      localStorage.removeItem('fa-test-filler');
      (window as any).__faDeskPut(text);
      return { refused, length: text.length };
    }, KEY);
    expect(big.refused).toBe(true);
    await expect.poll(() => calls.length, { timeout: 10_000 }).toBe(1);
    expect(calls[0].text.length).toBe(big.length);
    // the host rewrites state.json in the background after it has acknowledged the document
    await expect.poll(() => stateFile(s), { timeout: 10_000 }).toBe(calls[0].text);
  });

  test('__kestClose flushes the page, hands the document over at once and says how it went', async ({
    page,
  }) => {
    await page.clock.install({ time: T0 });
    await page.goto(s.url);
    await page.clock.pauseAt(PAUSED);
    await recordHandOver(page);
    const results = await page.evaluate(async (key) => {
      const w = window as any;
      const out: string[] = [];
      localStorage.setItem(key, '{"closing":1}');
      out.push(await w.__kestClose()); // within the 600 ms debounce: handed over now
      out.push(await w.__kestClose()); // nothing new
      w.__kestFlush = () => Promise.resolve(false);
      out.push(await w.__kestClose()); // the queue could not save
      w.__kestFlush = () => {
        localStorage.setItem(key, '{"closing":2}');
        return Promise.resolve(true);
      };
      out.push(await w.__kestClose()); // the flush's own write is handed over
      w.__faDeskPut('{"closing":3}');
      w.__kestFlush = undefined;
      out.push(await w.__kestClose());
      return out;
    }, KEY);
    expect(results).toEqual(['saved', 'nothing', 'failed', 'saved', 'saved']);
    const texts = async () => (await handed(page)).map((h) => h.text);
    expect(await texts()).toEqual(['{"closing":1}', '{"closing":2}', '{"closing":3}']);
    await page.clock.runFor(5000); // the cancelled debounce hands nothing over again
    expect(await texts()).toHaveLength(3);
    await expect.poll(() => stateFile(s), { timeout: 10_000 }).toBe('{"closing":3}');
  });

  test('a failed hand-over stays pending, is retried, and is saved once the disk takes it again', async ({
    page,
  }) => {
    const calls = await bindKestSave(page, s);
    // A folder where the temporary file must go: every write of state.json fails.
    const tmp = join(s.root, 'data', 'state.json.tmp');
    mkdirSync(tmp, { recursive: true });
    await page.goto(s.url);
    await page.evaluate((key) => localStorage.setItem(key, '{"pending":1}'), KEY);
    await expect.poll(() => calls.length, { timeout: 5000 }).toBeGreaterThanOrEqual(2); // retried
    expect(await page.evaluate(() => (window as any).__faDeskSaveFailed)).toContain('state.json.tmp');
    expect(await page.evaluate(() => (window as any).__faDeskSavePending)).toBe(true);
    expect(await page.evaluate(() => (window as any).__kestClose())).toBe('failed'); // the host asks
    expect(stateFile(s)).not.toBe('{"pending":1}');
    rmSync(tmp, { recursive: true });
    await expect.poll(() => stateFile(s), { timeout: 10_000 }).toBe('{"pending":1}');
    expect(await page.evaluate(() => (window as any).__faDeskSaveFailed)).toBeNull();
    expect(calls.every((c) => c.text === '{"pending":1}')).toBe(true);
    const n = calls.length;
    await page.waitForTimeout(2500); // confirmed: nothing more is handed over
    expect(calls.length).toBe(n);
  });

  test('__kestClose without a binding fails', async ({ page }) => {
    await page.goto(s.url);
    const r = await page.evaluate(async (key) => {
      localStorage.setItem(key, '{"x":1}');
      return (window as any).__kestClose();
    }, KEY);
    expect(r).toBe('failed');
  });
});

test.describe('start document', () => {
  // A closing script tag and a line separator inside strings, Arabic text.
  const DOC =
    '{"customers":[{"id":1,"name":"أحمد </script><script>window.__broken=1</script>"}],' +
    '"note":"a\u2028b & <c>","next":2}';
  let s: Server;
  test.beforeAll(async () => {
    s = await startServer({ state: DOC, bare: true });
  });
  test.afterAll(() => stopServer(s));

  test('is restored exactly into empty local storage and handed back', async ({ page }) => {
    const calls = await bindKestSave(page, s);
    await page.goto(s.url);
    const seen = await page.evaluate(async (key) => {
      const w = window as any;
      const doc = await w.__faDeskDoc;
      return { stored: localStorage.getItem(key), doc, broken: w.__broken };
    }, KEY);
    expect(seen.stored).toBe(DOC);
    expect(seen.doc).toBe(DOC);
    expect(seen.broken).toBeUndefined();
    await expect.poll(() => calls.length, { timeout: 10_000 }).toBe(1);
    expect(calls[0].text).toBe(DOC);
    await expect.poll(() => stateFile(s), { timeout: 10_000 }).toBe(DOC);
  });

  test('never replaces a document local storage already holds', async ({ page }) => {
    await page.addInitScript((key) => localStorage.setItem(key, '{"mine":true}'), KEY);
    await page.goto(s.url);
    expect(
      await page.evaluate(async (key) => {
        await (window as any).__faDeskDoc;
        return localStorage.getItem(key);
      }, KEY),
    ).toBe('{"mine":true}');
  });

  test('comes from its own route, as text, never through the start page', async ({ request }) => {
    const page = await request.get(s.url);
    expect(await page.text()).not.toContain('window.__broken');
    const doc = await request.get(s.url + '__kest/doc');
    expect(doc.headers()['cache-control']).toBe('no-store');
    expect(doc.headers()['content-type']).toBe('application/json; charset=utf-8');
    expect(await doc.text()).toBe(DOC);
  });
});

test.describe('documents handed over as objects', () => {
  const DOC = '{"customers":[{"id":1,"n":"أ"},{"id":2,"n":"ب"}],"next":3,"brand":{"name":"x"}}';
  let s: Server;
  test.beforeAll(async () => {
    s = await startServer({ state: DOC, bare: true });
  });
  test.afterAll(() => stopServer(s));

  test('only what changed is handed over, and the host writes the whole document', async ({ page }) => {
    const calls = await bindKestSave(page, s);
    await page.addInitScript((key) => localStorage.setItem(key, 'kept apart'), KEY); // no restore
    await page.goto(s.url);
    const result = await page.evaluate(async (text) => {
      const w = window as any;
      await w.__faDeskDoc;
      // What the local backend does: the parsed start document is the host's, then objects follow.
      const base = JSON.parse(text);
      w.__faDeskBase(base);
      w.__faDeskDiff = (a: any, b: any) => {
        const keys = Object.keys(b);
        const set: any = {};
        const coll: any = {};
        for (const k of keys) {
          if (a[k] === b[k]) continue;
          if (k === 'customers') {
            const put = b[k].filter((r: any) => !a[k].includes(r));
            const del = a[k].filter((r: any) => !b[k].some((x: any) => x.id === r.id)).map((r: any) => r.id);
            coll[k] = { put, del };
          } else set[k] = b[k];
        }
        return { keys, set, coll };
      };
      const next = { ...base, customers: [base.customers[1], { id: 3, n: 'ج' }], next: 4 };
      w.__faDeskPutDoc(next);
      return w.__kestClose();
    }, DOC);
    expect(result).toBe('saved');
    expect(calls.length).toBe(1);
    expect(JSON.parse(calls[0].text)).toMatchObject({
      kestChange: 1,
      set: { next: 4 },
      coll: { customers: { put: [{ id: 3, n: 'ج' }], del: [1] } },
    });
    const want = '{"customers":[{"id":2,"n":"ب"},{"id":3,"n":"ج"}],"next":4,"brand":{"name":"x"}}';
    const doc = await page.request.get(s.url + '__kest/doc');
    expect(await doc.text()).toBe(want);
    // Stopped at once (well within the 3 s before the background rewrite), the server still
    // writes state.json before it ends.
    const ended = new Promise((r) => s.proc.once('exit', r));
    s.proc.kill('SIGTERM');
    await ended;
    expect(stateFile(s)).toBe(want);
  });
});

test.describe('statement PDF names', () => {
  let s: Server;
  test.beforeAll(async () => {
    s = await startServer({ bare: true });
  });
  test.afterAll(() => stopServer(s));

  const cases: { title: string | null; type?: string; name: string }[] = [
    { title: 'كشف حساب - أحمد/علي', name: 'كشف حساب - أحمد-علي.pdf' },
    { title: 'كشف حساب 1234 محمد السيد', name: 'كشف حساب - محمد السيد.pdf' },
    { title: 'كشفحساب 7 سيد.. ', name: 'كشف حساب - سيد.pdf' },
    { title: '  كشف حساب -  عميل  -\tالقاهرة ', name: 'كشف حساب - عميل - القاهرة.pdf' },
    { title: 'كشف حساب - a:b*c?d"e<f>g|h\\i', name: 'كشف حساب - a-b-c-d-e-f-g-h-i.pdf' },
    { title: 'كشف حساب - ' + 'س'.repeat(120), name: 'كشف حساب - ' + 'س'.repeat(90) + '.pdf' },
    { title: 'بدون-شرطة 12', name: 'كشف حساب - بدون-شرطة.pdf' },
    { title: 'كشف حساب - أحمد', type: 'image/png', name: 'mine.png' },
    { title: null, name: 'mine.png' }, // no statement on the page and no earlier name
  ];

  for (const c of cases) {
    test(`${c.title ?? '(no caption)'} ${c.type ?? ''}`, async ({ page }) => {
      await page.goto(s.url);
      const name = await page.evaluate(({ title, type }) => {
        if (title !== null) {
          const cap = document.createElement('div');
          cap.className = 'fa-stcap fa-stx';
          cap.innerHTML = '<span class="fa-sx-title"></span>';
          cap.firstElementChild!.textContent = title;
          document.body.appendChild(cap);
        }
        const blob = new Blob(['%PDF-1.4'], { type: type ?? 'application/pdf' });
        const a = document.createElement('a');
        a.href = URL.createObjectURL(blob);
        a.download = 'mine.png';
        a.addEventListener('click', (e) => e.preventDefault());
        a.click();
        return a.download;
      }, c);
      expect(name).toBe(c.name);
    });
  }

  test('a later PDF without a statement keeps the name found before', async ({ page }) => {
    await page.goto(s.url);
    const names = await page.evaluate(() => {
      const pdf = () => {
        const a = document.createElement('a');
        a.href = URL.createObjectURL(new Blob(['%PDF'], { type: 'application/pdf' }));
        a.download = 'x.pdf';
        a.addEventListener('click', (e) => e.preventDefault());
        a.click();
        return a.download;
      };
      const cap = document.createElement('div');
      cap.className = 'fa-stcap fa-stx';
      cap.innerHTML = '<b class="fa-sx-title">كشف حساب - مورد</b>';
      document.body.appendChild(cap);
      const first = pdf();
      cap.remove();
      return [first, pdf()];
    });
    expect(names).toEqual(['كشف حساب - مورد.pdf', 'كشف حساب - مورد.pdf']);
  });
});
