// Two machines against one factory server: both edit, one loses the connection, edits on, and comes
// back; both end with every record and the record edited on both is on the review list. The owner
// creates an accountant, who then cannot change prices. The server is a throwaway one
// (tools/hub-test-start.sh: its own PostgreSQL in a temporary folder).
import { execFileSync } from 'node:child_process';
import { closeSync, mkdtempSync, openSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { expect, test, type Browser, type BrowserContext, type Page } from '@playwright/test';

const HUB_PORT = Number(process.env.E2E_HUB_PORT || Number(process.env.E2E_PORT || 47900) + 90);
let hub = { url: '', password: '', dir: '' };

test.beforeAll(() => {
  test.setTimeout(300_000);
  // The server stays in the background: its output goes to a file, not to a pipe that would stay open.
  const file = join(mkdtempSync(join(tmpdir(), 'kest-hub-')), 'start.txt');
  const fd = openSync(file, 'w');
  execFileSync('bash', ['../tools/hub-test-start.sh', String(HUB_PORT)], {
    stdio: ['ignore', fd, 'inherit'],
  });
  closeSync(fd);
  const out = readFileSync(file, 'utf8');
  const v = (k: string) => out.match(new RegExp('^' + k + '=(.*)$', 'm'))?.[1] ?? '';
  hub = { url: v('URL'), password: v('PASSWORD'), dir: v('DIR') };
});

test.afterAll(() => {
  if (hub.dir) execFileSync('bash', ['../tools/hub-test-start.sh', '--stop', hub.dir]);
});

/** A machine of the factory: its own browser storage, the server's address set on it. */
async function machine(browser: Browser): Promise<{ ctx: BrowserContext; page: Page }> {
  const ctx = await browser.newContext();
  await ctx.addInitScript((url) => {
    (window as unknown as { __faOverdueOff: boolean }).__faOverdueOff = true;
    if (!localStorage.getItem('fa-hub')) localStorage.setItem('fa-hub', url);
  }, hub.url);
  const page = await ctx.newPage();
  await page.goto('/');
  return { ctx, page };
}

async function login(page: Page, name: string, password: string): Promise<void> {
  await page.locator('.fa-lg input').first().fill(name);
  await page.locator('.fa-lg input[type="password"]').fill(password);
  await page.locator('.fa-lg input[type="password"]').press('Enter');
  // the entry splash's button (pressed by the program itself only in the local-only edition)
  await page.getByRole('button', { name: 'دخول', exact: true }).click();
  await expect(page.locator('.fa-tabrow')).toBeVisible();
}

type Doc = Record<string, any>;
const shown = (page: Page): Promise<Doc> => page.evaluate(() => (window as any).FA_DATA());
// Edits through the program's own edit operation (FA_SET), as the screens make them.
const addCustomer = (page: Page, name: string) =>
  page.evaluate(
    (name) =>
      (window as any).FA_SET((d: Doc) => ({
        ...d,
        customers: [...d.customers, { id: d.next, name }],
        next: d.next + 1,
      })),
    name,
  );
const rename = (page: Page, from: string, to: string) =>
  page.evaluate(
    ([from, to]) =>
      (window as any).FA_SET((d: Doc) => ({
        ...d,
        customers: d.customers.map((c: Doc) => (c.name === from ? { ...c, name: to } : c)),
      })),
    [from, to],
  );
const flush = (page: Page) => page.evaluate(() => (window as any).__kestFlush());
const names = (d: Doc) => (d.customers ?? []).map((c: Doc) => c.name).sort();

test('two machines edit, one offline, and both end with every record', async ({ browser }) => {
  test.setTimeout(180_000);
  const a = await machine(browser);
  await login(a.page, 'owner', hub.password);
  await addCustomer(a.page, 'الأول');
  await flush(a.page);

  const b = await machine(browser);
  await login(b.page, 'owner', hub.password);
  expect(names(await shown(b.page))).toEqual(['الأول']);

  // B loses the connection to the server and goes on working on the device.
  await b.ctx.route(hub.url + '/**', (r) => r.abort());
  await rename(b.page, 'الأول', 'الأول من ب');
  await addCustomer(b.page, 'من ب');
  await flush(b.page);
  await expect(b.page.locator('#fa-off-badge')).toContainText('تعديل محفوظ على الجهاز');

  // Meanwhile A changes the same customer and adds one (the same id B took for its own).
  await rename(a.page, 'الأول', 'الأول من أ');
  await addCustomer(a.page, 'من أ');
  await flush(a.page);

  // B is back: its next reload merges record by record.
  await b.ctx.unroute(hub.url + '/**');
  await expect
    .poll(async () => names(await shown(b.page)), { timeout: 60_000 })
    .toEqual(['الأول من ب', 'من أ', 'من ب']);
  // A's periodic reload brings B's work.
  await expect
    .poll(async () => names(await shown(a.page)), { timeout: 40_000 })
    .toEqual(['الأول من ب', 'من أ', 'من ب']);
  // ids stay unique and the counter is above them all
  const d = await shown(a.page);
  const ids = d.customers.map((c: Doc) => c.id);
  expect(new Set(ids).size).toBe(3);
  expect(d.next).toBeGreaterThan(Math.max(...ids));

  // The record edited on both machines is on B's review list until it is seen.
  const btn = b.page.locator('#fa-off-confb');
  await expect(btn).toContainText('اتعدلت في مكانين: ');
  await btn.click();
  const panel = b.page.locator('#fa-off-confpanel');
  await expect(panel).toContainText('عميل — الأول من ب');
  const rows = panel.locator('.fa-off-confrow');
  const before = await rows.count();
  await rows.filter({ hasText: 'الأول من ب' }).getByRole('button', { name: 'تم الاطلاع' }).click();
  await expect(rows).toHaveCount(before - 1);
  await a.ctx.close();
  await b.ctx.close();
});

test('the owner creates an accountant, who then cannot change prices', async ({ browser }) => {
  test.setTimeout(120_000);
  const a = await machine(browser);
  await login(a.page, 'owner', hub.password);
  await a.page.evaluate(() =>
    (window as any).FA_SET((d: Doc) => ({
      ...d,
      types: [...d.types, { id: d.next, name: 'بلوك 20', price: 100, buy: 80 }],
      next: d.next + 1,
    })),
  );
  await flush(a.page);
  await a.page.locator('.fa-tabrow .fa-tabs').getByText('الإعدادات', { exact: true }).click();
  await a.page.locator('.fa-subnav button', { hasText: 'المستخدمين' }).click();
  const form = a.page.locator('.fa-users .fa-card').filter({ hasText: 'إضافة مستخدم' });
  await form.locator('select').nth(1).selectOption('accountant');
  await form.getByLabel('اسم المستخدم (حروف إنجليزي وأرقام)').fill('samir');
  await form.getByLabel('كلمة السر (8 على الأقل)').fill('samir-pass-1');
  await form.getByRole('button', { name: 'إنشاء' }).click();
  await expect(a.page.getByText('تم إنشاء المستخدم ✓ اعطه الاسم وكلمة السر')).toBeVisible();
  await expect(a.page.locator('.fa-user').filter({ hasText: 'samir' })).toContainText('محاسب');

  const c = await machine(browser);
  await login(c.page, 'samir', 'samir-pass-1');
  await c.page.evaluate(() =>
    (window as any).FA_SET((d: Doc) => ({ ...d, types: d.types.map((t: Doc) => ({ ...t, price: 90 })) })),
  );
  await expect(
    c.page.getByText('غير مسموح: تعديل الأسعار/الخصومات/الصلاحيات للمدير أو بصلاحية'),
  ).toBeVisible();
  expect((await shown(c.page)).types[0].price).toBe(100);
  // adding a customer is an accountant's work
  await addCustomer(c.page, 'من المحاسب');
  await flush(c.page);
  await expect.poll(async () => names(await shown(a.page)), { timeout: 40_000 }).toContain('من المحاسب');
  await a.ctx.close();
  await c.ctx.close();
});
