import { expect, test, type Page } from '@playwright/test';
import { open as openWith, saved, SAVE_WAIT_MS } from './fixtures';

// The price list in Chromium: categories and item types are added, a price is changed in place and a
// type deleted with two presses; the saved document (local storage) holds exactly those records.

async function open(page: Page, doc: object) {
  await openWith(page, doc, 'الأصناف');
  await expect(page.locator('table.fa-itt')).toBeVisible();
}

const start = {
  next: 20,
  bk: { last: new Date().toISOString() },
  customers: [],
  categories: [{ id: 3, name: 'بلوكات' }],
  types: [{ id: 4, name: 'سفنج 16', code: 1, price: 2300, cat: 3 }],
};

test('categories and types are added, priced and deleted, and saved in the document', async ({ page }) => {
  await open(page, start);
  const bar = page.locator('.inv-cats');

  // a category of method 2 with start code 100
  const addCat = bar.locator('.it-catadd');
  await addCat.getByPlaceholder('فئة جديدة').fill('مراتب');
  await addCat.locator('select').selectOption('2');
  await addCat.getByPlaceholder('يبدأ من (كود)').fill('١٠٠');
  await addCat.getByRole('button', { name: 'إضافة فئة' }).click();
  await expect(bar.locator('.inv-pill')).toHaveText(['بلوكات', 'مراتب']);

  // two types of it with tier prices
  const row = page.locator('tr.fa-itnew');
  const plus = row.getByTitle('إضافة صنف');
  const tiers = row.locator('td.c-tier input'); // cash, credit, wholesale, half wholesale, retail
  await row.getByPlaceholder('صنف جديد').fill('مرتبة طبية');
  await row.locator('td.c-cat select').selectOption({ label: 'مراتب' });
  await expect(row.locator('.it-nextcode')).toHaveText('100');
  await expect(plus).toBeDisabled(); // no price typed yet
  await tiers.nth(0).fill('90');
  await tiers.nth(2).fill('75');
  await tiers.nth(4).fill('85');
  await plus.click();
  await row.getByPlaceholder('صنف جديد').fill('مرتبة سوست');
  await row.locator('td.c-cat select').selectOption({ label: 'مراتب' });
  await row.locator('td.c-unit select').selectOption('قطعة');
  await tiers.nth(4).fill('120');
  await plus.click();
  await expect(page.locator('.fa-itt tbody tr[data-id]')).toHaveCount(3);

  // change a price in place, then delete a type with two presses
  const first = page.locator('tr[data-id="4"]');
  await first.locator('td.c-tier input').nth(1).fill('2450');
  await first.locator('td.c-tier input').nth(1).blur();
  const del = page.locator('tr[data-id="21"] .it-rowdel');
  await del.click();
  await expect(del).toHaveText('؟');
  await expect(del).toHaveClass(/sure/);
  await del.click();
  await expect(page.locator('.fa-itt tbody tr[data-id]')).toHaveCount(2);

  await expect
    .poll(
      async () => {
        const d = await saved(page);
        return { categories: d.categories, types: d.types, next: d.next };
      },
      { timeout: SAVE_WAIT_MS },
    )
    .toEqual({
      categories: [
        { id: 3, name: 'بلوكات' },
        { id: 20, name: 'مراتب', calc: 2, start: 100 },
      ],
      types: [
        { id: 4, name: 'سفنج 16', code: 1, price: 2300, cat: 3, tiers: [null, null, null, null, 2450] },
        {
          id: 22,
          name: 'مرتبة سوست',
          price: 120,
          code: 101,
          cat: 20,
          unit: 'قطعة',
          tiers: [null, null, null, null, null],
        },
      ],
      next: 23,
    });
});
