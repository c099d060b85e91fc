// Backups as the owner uses them: a section deleted after its forced backup download and merged back
// from that file, and a day copy of the host restored whole.
import { expect, test, type Page } from '@playwright/test';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { open, saved, type SavedDoc } from './fixtures';

const line = (dens: string, qty: number, price: number) => ({ dens, qty, price, u: 'قطعة' });

/** Two customers, three invoices (one in the "f" series), receipts on two of them and a cash row. */
const DOC = {
  customers: [
    { id: 1, name: 'أحمد علي', code: 1, phone: '0100' },
    { id: 2, name: 'محمود حسن', code: 2 },
  ],
  suppliers: [],
  types: [{ id: 3, name: 'سوستة', code: 601, price: 10 }],
  invoices: [
    // 30 × 10 = 300, 100 paid down
    { id: 4, no: 1, custId: 1, date: '2026-12-01', lines: [line('سوستة', 30, 10)], disc: 0, down: 100 },
    // 50 × 10 = 500, less 10 % = 450
    { id: 5, no: 2, custId: 2, date: '2026-12-02', lines: [line('سوستة', 50, 10)], disc: 10, down: 0 },
    {
      id: 6,
      no: 1,
      ser: 'f',
      custId: 1,
      date: '2026-12-03',
      lines: [line('سوستة', 7, 10)],
      disc: 0,
      down: 0,
    },
  ],
  receipts: [
    { id: 7, invId: 4, amount: 50, date: '2026-12-05' },
    { id: 8, invId: 5, amount: 200, date: '2026-12-06' },
  ],
  purchases: [],
  payouts: [],
  cashbook: [{ id: 9, date: '2026-12-05', kind: 'in', amount: 75, custId: 2, note: '' }],
  next: 10,
  bk: { last: new Date().toISOString() },
};

/** Each invoice by series and number, with its customer's name, lines and the receipts on it. */
function invoicesOf(d: SavedDoc) {
  const names = new Map<number, string>(d.customers.map((c: SavedDoc) => [c.id, c.name]));
  return Object.fromEntries(
    (d.invoices as SavedDoc[]).map((inv) => [
      (inv.ser ?? 'n') + inv.no,
      {
        cust: names.get(inv.custId),
        lines: inv.lines,
        disc: inv.disc,
        down: inv.down,
        paid: (d.receipts as SavedDoc[]).filter((r) => r.invId === inv.id).map((r) => r.amount),
      },
    ]),
  );
}

async function openSettings(page: Page, sub?: string) {
  await page.locator('.fa-tabrow .fa-tabs').getByText('الإعدادات', { exact: true }).click();
  if (sub) await page.locator('.fa-settings .fa-subnav').getByText(sub, { exact: true }).click();
}

test('an invoices section deleted after its backup download comes back whole by merging that file', async ({
  page,
}) => {
  await open(page, DOC);
  await openSettings(page);
  const row = page.locator('#bk-delete .bk-sec[data-sec="invoices"]');
  await expect(row).toContainText('الفواتير (3)');
  // customers cannot go while invoices point at them
  await expect(page.locator('#bk-delete .bk-sec[data-sec="customers"]')).toContainText(
    'مش هينفع الحذف دلوقتي: لسه فيه بيانات مرتبطة في (الفواتير، الخزنة). امسحها الأول.',
  );
  await row.getByRole('button', { name: 'حذف كل الفواتير' }).click();
  await expect(row).toContainText('هتمسح 3 فاتورة (وكل الدفعات المسجلة عليها) نهائيًا من البرنامج.');
  const go = row.getByRole('button', { name: 'تأكيد حذف الفواتير' });
  await row.locator('input').fill('حذ');
  await expect(go).toBeDisabled();
  await row.locator('input').fill(' حذف ');
  const download = page.waitForEvent('download');
  await go.click();
  const file = await download;
  expect(file.suggestedFilename()).toMatch(
    /^backup-before-delete-invoices-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d\.json$/,
  );
  const path = join(test.info().outputDir, file.suggestedFilename());
  await file.saveAs(path);
  expect(JSON.parse(readFileSync(path, 'utf8')).invoices).toHaveLength(3);
  await expect(page.locator('#bk-delete')).toContainText(
    '✓ اتمسح قسم الفواتير (3). نزل ملف نسخة قبل الحذف: ',
  );
  await saved(page, (d) => d.invoices?.length === 0 && d.receipts?.length === 0);

  await openSettings(page, 'نسخ احتياطي');
  await page.locator('#bk-merge input[type=file]').setInputFiles(path);
  await expect(page.locator('#bk-merge')).toContainText(
    'هيتم إضافة الناقص من النسخة دي للبيانات الحالية بدون حذف. متأكد؟',
  );
  await page.locator('#bk-merge').getByRole('button', { name: 'أيوه، ادمج' }).click();
  await expect(page.locator('#bk-merge')).toContainText(
    'تم الدمج ✓ (لم يُحذف أو يُعدّل أي شيء). المضاف: عملاء 0 · موردين 0 · فواتير 3 · دفعات 2 · مشتريات 0 · سداد موردين 0 · حركات خزنة 0. تم تخطي 1 سجل موجود بالفعل.',
  );
  const back = await saved(page, (d) => d.invoices?.length === 3);
  expect(invoicesOf(back)).toEqual(invoicesOf(DOC));
  expect(back.cashbook).toEqual(DOC.cashbook);

  // the balances as the customers' list shows them: 300 − 100 − 50 + 70 = 220; 450 − 200 − 75 = 175
  await page.locator('.fa-tabrow .fa-tabs').getByText('العملاء', { exact: true }).click();
  await expect(page.locator('.fa-parties')).toContainText('220');
  await expect(page.locator('.fa-parties')).toContainText('175');
});

test("yesterday's day copy of the host is restored whole after a backup of the current data", async ({
  page,
}) => {
  const day = new Date(Date.now() - 86_400_000).toISOString().slice(0, 10);
  const copy = {
    ...DOC,
    customers: [DOC.customers[0]],
    invoices: [DOC.invoices[0]],
    receipts: [],
    cashbook: [],
  };
  writeFileSync(join(process.env.E2E_ROOT!, 'backups', 'state-' + day + '.json'), JSON.stringify(copy));
  await open(page, { ...DOC, next: 50 });
  await page.evaluate(() => {
    const w = window as unknown as { __faDeskReplace: () => void; replaced: number };
    const replace = w.__faDeskReplace;
    w.replaced = 0;
    w.__faDeskReplace = () => {
      w.replaced++;
      replace();
    };
  });
  await openSettings(page, 'نسخ احتياطي');
  const card = page.locator('#bk-restore');
  await card.locator(`button[data-day="${day}"]`).click();
  await expect(card).toContainText('النسخة: ' + day + ' (1 فاتورة · 1 عميل · 0 مورد).');
  const go = card.getByRole('button', { name: 'استرجاع النسخة كاملة' });
  await expect(go).toBeDisabled();
  await card.locator('input:not([type=file])').fill('استرجاع');
  const download = page.waitForEvent('download');
  await go.click();
  const before = await download;
  expect(before.suggestedFilename()).toMatch(/^backup-before-restore-.*\.json$/);
  await expect(card).toContainText('✓ اترجعت النسخة.');
  const d = await saved(page, (x) => x.customers?.length === 1);
  expect(d.invoices).toEqual(copy.invoices);
  expect(d.receipts).toEqual([]);
  // the counter never goes back
  expect(d.next).toBe(50);
  // the start-up script was told first that this save replaces the document (the host would
  // refuse a document with fewer records otherwise)
  expect(await page.evaluate(() => (window as unknown as { replaced: number }).replaced)).toBe(1);
});
