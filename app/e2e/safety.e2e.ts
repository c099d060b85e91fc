import { expect, test } from '@playwright/test';
import { DOC_KEY, oneInvoiceDoc } from './fixtures';

// The page under its content security policy: every main tab draws without a refused script, style
// or picture, and nothing is fetched from outside the program, although the document names outside
// pictures (the factory logo, a tab logo, the entry picture): the page drops them when it loads the
// document, and the policy would refuse them anyway.

const OUTSIDE = 'http://example.invalid/';

const doc = oneInvoiceDoc({
  brand: {
    name: 'مصنع الاختبار للإسفنج',
    logo: OUTSIDE + 'logo.png',
    logo2: OUTSIDE + 'logo2.png',
    logos: { n: OUTSIDE + 'tab.png' },
  },
  entry: { img: OUTSIDE + 'entry.png' },
});

test('every tab draws under the policy and no request leaves the program', async ({ page, baseURL }) => {
  const origin = new URL(baseURL!).origin;
  // Every request for an outside address, and how it ended: Chromium reports a request the policy
  // stopped as failed with the reason "csp", before anything leaves the machine.
  const outside: string[] = [];
  const ended = new Map<string, string>();
  const isOutside = (url: string) => !url.startsWith(origin + '/') && !/^(data|blob):/.test(url);
  page.on('request', (r) => {
    if (isOutside(r.url())) outside.push(r.url());
  });
  page.on('requestfailed', (r) => ended.set(r.url(), r.failure()?.errorText ?? ''));
  await page.addInitScript(
    ({ key, doc }) => {
      const w = window as unknown as { __refused: string[]; __faOverdueOff: boolean };
      w.__refused = [];
      w.__faOverdueOff = true; // the overdue customers window would lie over the tabs
      document.addEventListener('securitypolicyviolation', (e) =>
        w.__refused.push(e.violatedDirective + ' ' + e.blockedURI),
      );
      if (!sessionStorage.getItem('seeded')) {
        localStorage.setItem(key, JSON.stringify(doc));
        sessionStorage.setItem('seeded', '1');
      }
    },
    { key: DOC_KEY, doc },
  );
  const start = await page.goto('/');
  const policy = start!.headers()['content-security-policy'];
  expect(policy).toContain("default-src 'self'");
  expect(policy).toContain("img-src 'self' data: blob:");
  // Only requests may name an http(s) address (the factory server's, set on the device); pictures,
  // fonts, scripts and frames stay the program's own. The local backend refuses any outside request
  // while no server is set, which the rest of this test checks.
  const directives = policy.split(';').map((d: string) => d.trim());
  expect(directives).toContain("connect-src 'self' data: blob: http: https:");
  expect(directives.filter((d: string) => !d.startsWith('connect-src')).join(';')).not.toContain('http');

  // The entry picture is gone: the built-in splash shows, and its button enters.
  const enter = page.getByRole('button', { name: 'دخول' });
  // The automatic entry may press it first: then the button is gone, and that is fine.
  if (await enter.isVisible().catch(() => false)) await enter.click({ timeout: 3000 }).catch(() => {});
  const tabs = [
    'العملاء',
    'الموردين',
    'الخزنة',
    'قائمة الدخل',
    'العاملين',
    'الأصناف',
    'المخزن',
    'الثيمات',
    'الإعدادات',
  ];
  for (const tab of tabs) {
    await page.locator('.fa-tabrow').getByText(tab, { exact: true }).click();
    await page.waitForTimeout(300);
  }
  // The invoice's sheet, where the logo would be drawn.
  await page.locator('.fa-tabrow').getByText('العملاء', { exact: true }).click();
  await page.locator('.fa-ptabrow').getByText('الفواتير السابقة', { exact: true }).click();
  await page.locator('table.fa-reptb tbody tr').first().click();
  await expect(page.locator('.fa-inv')).toBeVisible();
  await page.waitForTimeout(500);

  expect(await page.evaluate(() => (window as unknown as { __refused: string[] }).__refused)).toEqual([]);
  expect(outside).toEqual([]);

  // A picture with an outside address put on the page by any other way is refused by the policy.
  const refused = await page.evaluate(
    (src) =>
      new Promise<string>((resolve) => {
        document.addEventListener('securitypolicyviolation', (e) => resolve(e.violatedDirective), {
          once: true,
        });
        const img = document.createElement('img');
        img.src = src;
        document.body.appendChild(img);
      }),
    OUTSIDE + 'late.png',
  );
  expect(refused).toBe('img-src');
  await expect.poll(() => ended.get(OUTSIDE + 'late.png')).toBe('csp');
  expect(outside).toEqual([OUTSIDE + 'late.png']);
});
