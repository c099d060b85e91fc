import { expect, test, type Page } from '@playwright/test';
import { DOC_KEY } from './fixtures';

// The main screen in Chromium: which screen is shown, the tabs, the toolbar, the automatic backup
// and the idle logout. The local backend's auto-entry presses the splash's "دخول" by itself.

const TABS = [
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
const today = () => new Date().toISOString().slice(0, 10);

/**
 * Before the page's scripts: seeds the stored document once per browser tab (a reload keeps what the
 * program saved), notes whether the entry splash ever appeared, and sets test page globals.
 */
async function prepare(page: Page, opts: { doc?: object; globals?: Record<string, number> } = {}) {
  await page.addInitScript(
    ({ key, doc, globals }) => {
      if (doc && !sessionStorage.getItem('seeded')) {
        localStorage.setItem(key, JSON.stringify(doc));
        sessionStorage.setItem('seeded', '1');
      }
      Object.assign(window, globals || {});
      // removed local-storage keys, kept across reloads of this tab
      const remove = Storage.prototype.removeItem;
      Storage.prototype.removeItem = function (k: string) {
        if (this === localStorage)
          sessionStorage.setItem('removed', (sessionStorage.getItem('removed') || '') + k + ';');
        return remove.call(this, k);
      };
      const w = window as unknown as { __sawSplash?: boolean };
      new MutationObserver(() => {
        if (document.querySelector('.bsm')) w.__sawSplash = true;
      }).observe(document, { childList: true, subtree: true });
    },
    { key: DOC_KEY, doc: opts.doc, globals: opts.globals },
  );
}

/** A document that is not due for a backup, so no download gets in the way. */
const fresh = (extra: object = {}) => ({ bk: { last: new Date().toISOString() }, ...extra });

// the nine section tabs (the owner's dashboard tab "ملخص الأداء" comes before them)
const tabButtons = (page: Page) => page.locator('.fa-tabrow .fa-tabs button:not(#fd-tab)');

async function working(page: Page) {
  await expect(page.locator('.fa-topbar')).toBeVisible();
}

test('opens through the entry splash onto the working screen with nine tabs', async ({ page }) => {
  await prepare(page, { doc: fresh() });
  await page.goto('/');
  await working(page);
  expect(await page.evaluate(() => (window as unknown as { __sawSplash?: boolean }).__sawSplash)).toBe(true);
  await expect(tabButtons(page)).toHaveText(TABS);
  await expect(tabButtons(page).first()).toHaveClass(/\bon\b/);
  // top bar: fallback name, clock and date, toolbar in its order
  await expect(page.locator('.tb-clock').first()).toHaveText(/^🕒 \d\d:\d\d$/);
  await expect(page.locator('.tb-date')).toHaveText(/^\d\d\/\d\d\/\d{4}$/);
  const tools = page.locator('.fa-toolrow');
  await expect(tools.locator('#fa-updbtn')).toHaveText('تحديث');
  await expect(tools.locator('#fa-outbtn')).toHaveText('خروج');
  const order = await tools.evaluate((el) =>
    Array.from(el.querySelectorAll('#fa-updbtn, .fa-prset, .fa-fico, .fa-lslot, #fa-outbtn')).map(
      (e) => e.id || e.className,
    ),
  );
  expect(order).toEqual([
    'fa-updbtn',
    'fa-in fa-prset no-print', // paper
    'fa-in fa-prset no-print', // orientation
    'fa-in fa-prset fa-prlang no-print', // the printed documents' language, beside them
    'fa-fico no-print',
    'fa-lslot',
    'fa-outbtn',
  ]);
  expect(await page.evaluate(() => getComputedStyle(document.querySelector('.app-shell')!).direction)).toBe(
    'rtl',
  );
  // a single factory: no factory choice
  await expect(page.locator('.fa-facsel')).toHaveCount(0);
});

test('with skip in entry the splash is never shown', async ({ page }) => {
  await prepare(page, { doc: fresh({ entry: { skip: true } }) });
  await page.goto('/');
  await working(page);
  await page.waitForTimeout(600);
  expect(await page.evaluate(() => (window as unknown as { __sawSplash?: boolean }).__sawSplash)).toBeFalsy();
});

test('each tab shows its own section; settings opens on its general sub-tab', async ({ page }) => {
  await prepare(page, { doc: fresh() });
  await page.goto('/');
  await working(page);
  for (const label of TABS) {
    await tabButtons(page)
      .filter({ hasText: new RegExp(`^${label}$`) })
      .click();
    await expect(page.locator('.fa-tabs button.on')).toHaveText(label);
    await expect(page.locator('.sec-w')).toHaveCount(1);
    await expect(page.locator('.sec-w')).toHaveAttribute('data-sec', label);
  }
  const sub = page.locator('.fa-subnav button');
  await expect(sub).toHaveText([
    'إعدادات عامة',
    'الشريط المتحرك',
    'نسخ احتياطي',
    'المستخدمين',
    'استيراد من إكسيل',
    'الشاشة الافتتاحية',
    'شكل الفاتورة',
    'بطاقات لوحة التحكم',
  ]);
  await expect(page.locator('.fa-subnav button.on')).toHaveText('إعدادات عامة');

  // the entry sub-tab: a two-press reset and collapsible cards, closed at first
  await sub.filter({ hasText: 'الشاشة الافتتاحية' }).click();
  const reset = page.locator('.ent-reset');
  await expect(reset).toHaveText('↺ رجوع كل شيء للافتراضي');
  await page.evaluate(() => localStorage.setItem('fa-fsz', 'l'));
  await reset.click();
  await expect(reset).toHaveText('اضغط تاني للتأكيد: رجوع الخطوط للوضع الافتراضي');
  await reset.click();
  await expect(reset).toHaveText('↺ رجوع كل شيء للافتراضي');
  expect(await page.evaluate(() => localStorage.getItem('fa-fsz'))).toBeNull();
  await expect(page.locator('.ent-col').nth(0).locator('.ent-ibh b')).toHaveText([
    'الخطوط (النوع والحجم والسُمك)',
    'الشاشة الافتتاحية',
  ]);
  await expect(page.locator('.ent-col').nth(1).locator('.ent-ibh b')).toHaveText([
    'خلفية شاشة الدخول',
    'روابط التواصل الاجتماعي',
    'الزخرفة',
  ]);
  await expect(page.locator('.ent-ibb')).toHaveCount(0);
  const card = page.locator('.ent-ibh').first();
  await expect(card).toContainText('▾');
  await card.click();
  await expect(card).toContainText('▴');
  await expect(page.locator('.ent-ibb')).toHaveCount(1);
});

test('the print settings are kept on the device', async ({ page }) => {
  await prepare(page, { doc: fresh() });
  await page.goto('/');
  await working(page);
  const [paper, orient] = [page.locator('.fa-prset').nth(0), page.locator('.fa-prset').nth(1)];
  await expect(paper).toHaveValue('A4');
  await paper.selectOption('A5');
  await orient.selectOption({ label: 'عرضي' });
  expect(JSON.parse((await page.evaluate(() => localStorage.getItem('fa-print'))) || '{}')).toEqual({
    paper: 'A5',
    orient: 'landscape',
  });
  await page.reload();
  await working(page);
  await expect(page.locator('.fa-prset').nth(0)).toHaveValue('A5');
  await expect(page.locator('.fa-prset').nth(1)).toHaveValue('landscape');
});

test('an empty document is not backed up and no backup is asked for', async ({ page }) => {
  const names: string[] = [];
  page.on('download', (d) => names.push(d.suggestedFilename()));
  await page.goto('/');
  await working(page);
  await page.waitForTimeout(1500);
  expect(names).toEqual([]);
  await expect(page.locator('.bk-bar')).toHaveCount(0);
});

test('a first ready screen without backups downloads one, and a reload the same day does not', async ({
  page,
}) => {
  const names: string[] = [];
  page.on('download', (d) => names.push(d.suggestedFilename()));
  await prepare(page, { doc: { customers: [{ id: 1, name: 'حسن', code: 1 }], next: 2 } });
  await page.goto('/');
  await working(page);
  await expect(page.locator('.bk-bar.bk-ok')).toHaveText(
    '✓ نزلت نسخة احتياطية تلقائي: backup-' + today() + '.json',
  );
  await expect.poll(() => names).toEqual(['backup-' + today() + '.json']);
  // the moment of the backup reaches the stored document
  await expect
    .poll(
      async () =>
        JSON.parse((await page.evaluate((k) => localStorage.getItem(k), DOC_KEY)) || '{}').bk?.last ?? '',
      {
        timeout: 10_000,
      },
    )
    .toMatch(new RegExp('^' + today()));
  await page.reload();
  await working(page);
  await page.waitForTimeout(1500);
  expect(names).toHaveLength(1);
  await expect(page.locator('.bk-bar')).toHaveCount(0);
});

test('with the automatic backup off a due backup is offered, not downloaded', async ({ page }) => {
  const names: string[] = [];
  page.on('download', (d) => names.push(d.suggestedFilename()));
  const old = new Date(Date.now() - 9 * 86_400_000 - 3_600_000).toISOString();
  await prepare(page, {
    doc: { bk: { auto: false, days: 7, last: old }, customers: [{ id: 1, name: 'حسن', code: 1 }], next: 2 },
  });
  await page.goto('/');
  await working(page);
  const bar = page.locator('.bk-bar');
  await expect(bar).toContainText('آخر نسخة احتياطية من 9 يوم.');
  await page.waitForTimeout(800);
  expect(names).toEqual([]);
  await bar.getByRole('button', { name: 'نزّل نسخة دلوقتي' }).click();
  await expect.poll(() => names).toEqual(['backup-' + today() + '.json']);
  await expect(bar).toHaveCount(0);
});

test('correction notices are acknowledged with "تم"; the title follows the factory name', async ({
  page,
}) => {
  await prepare(page, {
    doc: fresh({
      brand: { name: '  مصنع النور ', sub: 'سطر تحت الاسم' },
      fixes: [
        { id: 1, no: 7, from: 1000, to: 950, seen: true },
        { id: 2, no: 8, from: 2000, to: 1900 },
      ],
      next: 3,
    }),
  });
  await page.goto('/');
  await working(page);
  await expect(page).toHaveTitle('مصنع النور');
  await expect(page.locator('.tb-sub')).toHaveText('سطر تحت الاسم');
  const notice = page.locator('.fa-ok');
  await expect(notice.locator('.fa-okl')).toHaveText(['فاتورة 8: من 2,000 ج.م إلى 1,900 ج.م']);
  await notice.locator('.fa-link').click();
  await expect(notice).toHaveCount(0);
});

test('the logout dialog: outside click and "إلغاء" keep the session, "تأكيد" brings the login form', async ({
  page,
}) => {
  await prepare(page, { doc: fresh() });
  await page.goto('/');
  await working(page);
  const dialog = page.locator('.fa-outmodal');
  await page.locator('#fa-outbtn').click();
  await expect(dialog.locator('.fa-outq')).toHaveText('هل تريد الخروج؟');
  await dialog.click({ position: { x: 10, y: 10 } });
  await expect(dialog).toHaveCount(0);
  await page.locator('#fa-outbtn').click();
  await dialog.getByRole('button', { name: 'إلغاء' }).click();
  await expect(dialog).toHaveCount(0);
  await page.locator('#fa-outbtn').click();
  await dialog.getByRole('button', { name: 'تأكيد' }).click();
  await expect(page.locator('.fa-lg input[type=password]')).toBeVisible();
  await expect(page.locator('.app-head .app-sub')).toHaveText('خامات وشاسيهات واسفنج وفوم');
  // the login button waits for both fields; the auto-entry leaves the form alone
  const btn = page.locator('.fa-lg button');
  await expect(btn).toBeDisabled();
  await page.waitForTimeout(1200);
  await expect(page.locator('.fa-lg')).toBeVisible();
});

test('the idle logout ends a session left alone, and interaction keeps it', async ({ page }) => {
  await prepare(page, {
    doc: fresh({ entry: { skip: true } }),
    globals: { __faIdleMs: 8000, __faIdleTick: 200 },
  });
  // The page's clock is the test's: it moves only when the test says, by exactly as much.
  const T0 = Date.parse('2026-03-01T08:00:00Z');
  await page.clock.install({ time: T0 });
  await page.clock.pauseAt(T0 + 1000);
  await page.goto('/');
  await working(page);
  await page.clock.runFor(1000);
  await page.mouse.click(700, 600);
  await page.evaluate(() => ((window as unknown as { __mark: number }).__mark = 1));
  const marked = () => page.evaluate(() => (window as unknown as { __mark?: number }).__mark === 1);
  // keep busy for longer than the limit: a click a second for 10 s
  for (let i = 0; i < 10; i++) {
    await page.mouse.click(700, 600);
    await page.clock.runFor(1000);
  }
  expect(await marked()).toBe(true);
  expect(await page.evaluate(() => sessionStorage.getItem('removed') || '')).not.toContain('fa-session-v1');
  // then leave it alone: 7.8 s after the last click the session stays, at 8 s it is dropped and the
  // page loads again
  expect(await page.evaluate(() => localStorage.getItem('fa-session-v1'))).toContain('refresh');
  await page.clock.runFor(6800);
  expect(await marked()).toBe(true);
  const loaded = page.waitForEvent('load');
  await page.clock.runFor(400);
  await page.clock.resume();
  await loaded;
  await working(page);
  expect(await marked()).toBe(false);
  expect(await page.evaluate(() => sessionStorage.getItem('removed') || '')).toContain('fa-session-v1;');
});
