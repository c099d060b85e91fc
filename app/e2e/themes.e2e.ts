import { expect, test, type Page } from '@playwright/test';
import { oneInvoiceDoc, open, openSection, saved } from './fixtures';

// Themes, sizes and zoom in Chromium: a theme picked on the tab recolours the top bar and the printed
// invoice band and comes back at the next start from the document; a custom theme is added, applied
// and deleted; a built-in one is hidden and restored; the size class and Ctrl + / − / 0 change the
// page zoom and the reset brings it back; the designer's reset wins over a press just before it.

const base = oneInvoiceDoc();

const tile = (page: Page, key: string) => page.locator(`.thm-tile[data-k="${key}"]`);
const bg = (page: Page, sel: string) =>
  page
    .locator(sel)
    .first()
    .evaluate((el) => getComputedStyle(el).backgroundColor);
const zoom = (page: Page) => page.locator('#app').evaluate((el) => Number(el.style.zoom));
const root = (page: Page) => page.locator('html');
/** The text of a style element of the head (empty when there is none). */
const css = (page: Page, id: string) =>
  page.evaluate((id) => document.getElementById(id)?.textContent ?? '', id);

test('a theme picked on the tab colours the top bar and the printed invoice band, and comes back at the next start', async ({
  page,
}) => {
  await open(page, base, 'الثيمات');
  // "Royal Plum": primary #58192a = rgb(88, 25, 42)
  await tile(page, 'plum').locator('.thm-pick').click();
  await expect(root(page)).toHaveAttribute('data-fath', 'plum');
  await expect(tile(page, 'plum')).toContainText('✓');
  expect(await bg(page, '.fa-topbar')).toBe('rgb(88, 25, 42)');

  await openSection(page, 'العملاء');
  await page.locator('.fa-ptabrow').getByText('الفواتير السابقة', { exact: true }).click();
  await page.locator('table.fa-reptb tbody tr').first().click();
  await page.emulateMedia({ media: 'print' });
  expect(await bg(page, '.fa-sheet .fa-sh-top')).toBe('rgb(88, 25, 42)');
  await page.emulateMedia({ media: 'screen' });

  // the choice is kept with the factory's data: without the device's own keys it still comes back
  await saved(page, (d) => Object.values(d.oth ?? {}).includes('plum'));
  await page.evaluate(() => {
    for (const k of Object.keys(localStorage))
      if (k.startsWith('fa-theme:') || k === 'fa-last-th') localStorage.removeItem(k);
  });
  await page.reload();
  await expect(root(page)).toHaveAttribute('data-fath', 'plum');
  expect(await bg(page, '.fa-topbar')).toBe('rgb(88, 25, 42)');
});

test('a custom theme is added, applied, and deleted with its style; a hidden built-in theme is restored', async ({
  page,
}) => {
  await open(page, base, 'الثيمات');
  const add = page.locator('.thm-add');
  await add.locator('.thm-save').click();
  await expect(add.locator('.fa-red')).toHaveText('اكتب اسم الثيم');

  await add.locator('.thm-name').fill('أزرق المصنع');
  await add.locator('input[type=color][data-k=c]').fill('#336699');
  await add.locator('.thm-save').click();
  await expect(page.locator('.thm-msg')).toHaveText('✓ تمت إضافة الثيم وتطبيقه');
  const d = await saved(page, (d) => (d.cth ?? []).length === 1);
  const key: string = d.cth[0].k;
  expect(d.cth[0]).toMatchObject({ n: 'أزرق المصنع', c: '#336699', l: '#f0e7d5', a: '#b8924a' });
  expect(key).toMatch(/^cx[0-9a-z]+$/);
  await expect(root(page)).toHaveAttribute('data-fath', key);
  expect(await bg(page, '.fa-topbar')).toBe('rgb(51, 102, 153)');
  await expect(add.locator('.thm-name')).toHaveValue('');

  // deleting the current theme asks first, then takes its style and attribute off the page at once
  const del = tile(page, key).locator('.thm-del');
  await del.click();
  await expect(del).toHaveText('حذف الثيم ده؟');
  await del.click();
  await expect(page.locator('.thm-msg')).toHaveText('✓ تم حذف الثيم');
  await expect(tile(page, key)).toHaveCount(0);
  await expect(root(page)).not.toHaveAttribute('data-fath', /./);
  await expect(page.locator('#fa-themecss')).toHaveCount(0);
  await saved(page, (d) => (d.cth ?? []).length === 0 && Object.values(d.oth ?? {}).includes(''));

  // a built-in theme is hidden, then brought back
  await tile(page, 'navy').locator('.thm-del').click();
  await tile(page, 'navy').locator('.thm-del').click();
  await expect(tile(page, 'navy')).toHaveCount(0);
  await page.getByText('استرجاع الثيمات المحذوفة (1)').click();
  await expect(page.locator('.thm-msg')).toHaveText('✓ رجعت الثيمات المحذوفة');
  await expect(tile(page, 'navy')).toHaveCount(1);
  await saved(page, (d) => !('hth' in d));
});

test('the size class and Ctrl + / − / 0 change the zoom, and the reset brings it back', async ({ page }) => {
  await open(page, base, 'الإعدادات');
  // 1440 px wide: min(1.5, 1440 / 760) = 1.5 at medium size
  await expect.poll(() => zoom(page)).toBe(1.5);
  await page.keyboard.press('Control+=');
  await expect.poll(() => zoom(page)).toBe(1.65); // 1.5 × 1.1
  await page.keyboard.press('Control+-');
  await page.keyboard.press('Control+-');
  await expect.poll(() => zoom(page)).toBe(1.35); // 1.5 × 0.9
  await page.keyboard.press('Control+0');
  await expect.poll(() => zoom(page)).toBe(1.5);

  await page.locator('.fa-subnav').getByText('الشاشة الافتتاحية', { exact: true }).click();
  await page.locator('[data-card="fonts"] .ent-ibh').click();
  await page.locator('.fnt-size').getByText('كبير', { exact: true }).click();
  // 1.5 × 1.2, lowered by 0.07 while the page is wider than the window
  await expect.poll(() => zoom(page)).toBeGreaterThan(1.5);
  expect(await page.evaluate(() => localStorage.getItem('fa-fsz'))).toBe('l');
  await expect(page.locator('.fnt-size .on')).toHaveText('كبير');

  await page.locator('.fnt-wt[data-part="sub"]').getByText('عريض', { exact: true }).click();
  await expect.poll(() => css(page, 'fa-wtcss')).toContain('.fa-subnav button{font-weight:700 !important}');

  const reset = page.locator('.ent-reset');
  await reset.click();
  await expect(reset).toHaveText('اضغط تاني للتأكيد: رجوع الخطوط للوضع الافتراضي');
  await reset.click();
  await expect.poll(() => zoom(page)).toBe(1.5);
  await expect(page.locator('.fnt-size .on')).toHaveText('متوسط');
  await expect.poll(() => css(page, 'fa-wtcss')).toBe('');
  expect(await page.evaluate(() => [localStorage.getItem('fa-fsz'), localStorage.getItem('fa-wts')])).toEqual(
    [null, null],
  );
});

test('the designer shows a press at once, saves it after a pause, and its reset drops a press just before it', async ({
  page,
}) => {
  await open(page, { ...base, ui2: { الخزنة: { head: 20 } } }, 'الإعدادات', undefined);
  await page.locator('.fa-subnav').getByText('الشاشة الافتتاحية', { exact: true }).click();
  await page.locator('[data-card="menus"] .ent-ibh').click();
  const panel = page.locator('.dsn-panel');
  await panel.locator('.dsn-tabs').getByText('الخزنة', { exact: true }).click();
  const head = panel.locator('.dsn-step[data-k="head"]');
  await expect(head.locator('.dsn-val')).toHaveText('20');
  await head.getByText('+', { exact: true }).click();
  await expect(head.locator('.dsn-val')).toHaveText('21');
  await expect.poll(() => css(page, 'fa-uicss')).toContain('.dsn-prev2 h2');
  await saved(page, (d) => d.ui2?.['الخزنة']?.head === 21);

  // a press, then at once the section's reset: the press is not written back after it
  await head.getByText('+', { exact: true }).click();
  await panel.getByText('رجوع للأصل (قسم الخزنة)', { exact: true }).click();
  await saved(page, (d) => !('ui2' in d));
  await expect(head.locator('.dsn-val')).toHaveText('15');
  await expect(panel.getByText('رجوع للأصل (قسم الخزنة)', { exact: true })).toBeDisabled();
  // a later press elsewhere is saved after anything still pending: the cash box stays reset
  await panel.locator('.dsn-tabs').getByText('المخزن', { exact: true }).click();
  await panel.locator('.dsn-step[data-k="card"]').getByText('+', { exact: true }).click();
  const d = await saved(page, (d) => d.ui2?.['المخزن']?.card === 11);
  expect(Object.keys(d.ui2)).toEqual(['المخزن']);
});
