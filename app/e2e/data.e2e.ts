import { expect, test, type Page } from '@playwright/test';

// The data path in the real page: local backend, session, save queue and the host mirror.

type W = Window & {
  FA_SET: (edit: (d: any) => any) => void;
  FA_DATA: () => any;
  __FA_OFFLINE_STATUS: () => { pending: number; version: number };
  __kestFlush: () => Promise<boolean>;
  __faDeskDoc?: string | null;
  __faDeskPut?: (text: string) => void;
  __put?: string[];
};

const BADGE = 'نسخة محلية — كل البيانات محفوظة على هذا الجهاز';

async function opened(page: Page) {
  await expect(page.locator('#fa-off-badge')).toHaveText(BADGE);
  // The automatic entry passes the splash.
  await expect(page.locator('button', { hasText: /^\s*دخول\s*$/ })).toHaveCount(0, { timeout: 10_000 });
  await page.waitForFunction(() => !!(window as unknown as W).FA_DATA());
}

const addCustomer = (page: Page, name: string) =>
  page.evaluate((name) => {
    (window as unknown as W).FA_SET((d) => ({
      ...d,
      customers: [...d.customers, { id: d.next, name, code: d.customers.length + 1 }],
      next: d.next + 1,
    }));
  }, name);

test('a first start opens on the default document at version 1; the first save stores version 2', async ({
  page,
}) => {
  await page.goto('/');
  await opened(page);
  // The screen may save a load-time setting of its own at once; the edit below saves in any case.
  await addCustomer(page, 'أحمد');
  await page.waitForFunction(() => (localStorage.getItem('fa-off-varno-eg-data') || '').includes('أحمد'));
  const seen = await page.evaluate(() => ({
    doc: (window as unknown as W).FA_DATA(),
    log: (window as unknown as { __faLog: string[] }).__faLog,
  }));
  // Loaded as the default document (plus what the saves added) ...
  expect(seen.doc).toMatchObject({
    suppliers: [],
    types: [],
    invoices: [],
    receipts: [],
    purchases: [],
    payouts: [],
    cashbook: [],
    customers: [{ id: 1, name: 'أحمد' }],
    next: 2,
  });
  // ... at version 1: the first save expects version 1 and stores version 2.
  const patches = seen.log.filter((l) => l.startsWith('PATCH '));
  expect(patches[0]).toBe('PATCH /rest/v1/app_state?id=eq.1&version=eq.1');
  expect(patches[1] ?? 'PATCH /rest/v1/app_state?id=eq.1&version=eq.2').toBe(
    'PATCH /rest/v1/app_state?id=eq.1&version=eq.2',
  );
  expect(await page.evaluate(() => localStorage.getItem('fa-off-varno-eg-ver'))).toBe(
    String(patches.length + 1),
  );

  // A reload resumes on the stored document.
  await page.reload();
  await opened(page);
  expect(await page.evaluate(() => (window as unknown as W).FA_DATA().customers[0].name)).toBe('أحمد');
});

test('outside addresses are refused, the application files come from the host', async ({ page }) => {
  await page.goto('/');
  await opened(page);
  const out = await page.evaluate(async () => {
    const tryFetch = (u: string) =>
      fetch(u).then(
        (r) => 'status ' + r.status,
        (e) => String(e.message),
      );
    return [
      await tryFetch('https://example.com/x'),
      await tryFetch(location.origin + '/index.html'),
      await tryFetch('./index.html'),
    ];
  });
  expect(out).toEqual(['local-only build: no network', 'local-only build: no network', 'status 200']);
});

test('the status bar says a save is on its way from the edit until it is stored', async ({ page }) => {
  await page.goto('/');
  await opened(page);
  await addCustomer(page, 'سامي');
  // shown while the save queue waits its 1.5 s before it writes
  await expect(page.locator('#fa-off-badge')).toHaveText('جاري الحفظ على الجهاز…');
  await page.waitForFunction(() => (localStorage.getItem('fa-off-varno-eg-data') || '').includes('سامي'));
  await expect(page.locator('#fa-off-badge')).toHaveText(BADGE);
});

test('the status bar comes back within 3 seconds after removal', async ({ page }) => {
  await page.goto('/');
  await opened(page);
  await page.evaluate(() => document.getElementById('fa-off-badge')!.remove());
  await expect(page.locator('#fa-off-badge')).toHaveText(BADGE, { timeout: 3100 });
});

test('a document larger than local storage still reaches the host and opens again', async ({ page }) => {
  // The host's start-up script: the start document and the direct hand-over.
  const filler = 'ب'.repeat(5_500_000); // 11 MB as the browser counts it: above Chromium's 10 MB
  const start = JSON.stringify({ customers: [{ id: 1, name: 'أحمد', code: 1 }], next: 2, filler });
  // Stand in for a state.json that holds it: the start-up script's start document is this text, and
  // every direct hand-over is recorded before it goes on to the start-up script's own.
  await page.addInitScript((text) => {
    const w = window as unknown as W;
    w.__put = [];
    let hostPut: ((t: string) => void) | undefined;
    Object.defineProperty(w, '__faDeskDoc', { get: () => text, set: () => {} });
    Object.defineProperty(w, '__faDeskPut', {
      get: () => (t: string) => {
        w.__put!.push(t);
        hostPut?.(t);
      },
      set: (f) => (hostPut = f),
    });
    // A document too large for storage is handed over as an object (the host takes what changed).
    let hostPutDoc: ((d: object) => void) | undefined;
    Object.defineProperty(w, '__faDeskPutDoc', {
      get: () => (d: object) => {
        w.__put!.push(JSON.stringify(d));
        hostPutDoc?.(d);
      },
      set: (f) => (hostPutDoc = f),
    });
  }, start);
  await page.goto('/');
  await opened(page);
  expect(await page.evaluate(() => (window as unknown as W).FA_DATA().filler.length)).toBe(5_500_000);

  await addCustomer(page, 'سعيد');
  expect(await page.evaluate(() => (window as unknown as W).__kestFlush())).toBe(true);
  const handed = await page.evaluate(() => {
    const w = window as unknown as W;
    const last = JSON.parse(w.__put![w.__put!.length - 1]);
    return {
      names: last.customers.map((c: { name: string }) => c.name),
      filler: last.filler.length,
      stored: localStorage.getItem('fa-off-varno-eg-data'),
      version: w.__FA_OFFLINE_STATUS().version,
    };
  });
  expect(handed).toMatchObject({ names: ['أحمد', 'سعيد'], filler: 5_500_000, stored: null });
});

test('closing right after an edit: the flush saves at once', async ({ page }) => {
  await page.clock.install();
  await page.goto('/');
  await opened(page);
  // From here the page's timers stand still: the save queue's pause (1.5 s) can never end, so only
  // a flush that does not wait for it can save.
  await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 10_000);
  await addCustomer(page, 'أحمد');
  expect(await page.evaluate(() => (window as unknown as W).__kestFlush())).toBe(true);
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('fa-off-varno-eg-data')!));
  expect(stored.customers.map((c: { name: string }) => c.name)).toEqual(['أحمد']);
});
