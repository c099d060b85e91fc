import { expect, test, type Page } from '@playwright/test';
import { open, openSubTab } from './fixtures';

// The suppliers' purchase list in both languages: every value starts on the side its heading starts
// on (the right in Arabic, the left in English), the date of fixed reading order among them.

const DOC = {
  next: 100,
  suppliers: [
    { id: 3, name: 'مصنع النور', opening: 400 },
    { id: 4, name: 'شركة الكيماويات المتحدة', opening: 0 },
  ],
  purchases: [
    { id: 31, suppId: 3, date: '2026-12-01', amount: 3450, paid: 1000, no: 'A-17' },
    { id: 32, suppId: 4, date: '2026-12-03', amount: 125000, paid: 125000, no: '88', cash: true },
  ],
};

/** For each of the first five columns (the texts), how far the value's text sits from its heading's. */
async function offsets(page: Page, rtl: boolean): Promise<number[]> {
  return page.locator('.fa-replist .fa-reptb').evaluate((table, rtl) => {
    const edge = (cell: Element) => {
      const r = document.createRange();
      r.selectNodeContents(cell);
      const box = r.getBoundingClientRect();
      const pad = parseFloat(getComputedStyle(cell).paddingInlineStart);
      const cellBox = cell.getBoundingClientRect();
      // the text's distance from the cell's starting side, less the cell's padding
      return (rtl ? cellBox.right - box.right : box.left - cellBox.left) - pad;
    };
    const heads = Array.from(table.querySelectorAll('thead th')).slice(0, 5);
    const row = Array.from(table.querySelectorAll('tbody tr')[0].children).slice(0, 5);
    return heads.map((h, i) => Math.round(Math.abs(edge(h) - edge(row[i]))));
  }, rtl);
}

test('the purchase list lines each value up under its heading in Arabic and in English', async ({ page }) => {
  await open(page, DOC, 'الموردين');
  await openSubTab(page, 'list');
  await expect(page.locator('.fa-replist .fa-reptb tbody tr')).toHaveCount(2);
  // only the code column is a number among the first five, and it is drawn as text: all start-aligned
  expect(await offsets(page, true)).toEqual([0, 0, 0, 0, 0]);
  await page.locator('#fa-langbtn').first().click();
  await expect(page.locator('html')).toHaveAttribute('dir', 'ltr');
  await expect(page.locator('.fa-replist thead th').first()).toHaveText('Date');
  expect(await offsets(page, false)).toEqual([0, 0, 0, 0, 0]);
});
