// The spreadsheet import as the owner uses it: download the all-kinds template, fill it, choose it,
// read the preview, confirm, find the records in their screens, undo.
import { expect, test } from '@playwright/test';
import { open, saved } from './fixtures';
import { TEMPLATE_ROWS } from '../src/core/import';
import { writeXlsx } from '../src/files/xlsx';

const doc = {
  customers: [{ id: 1, name: 'أحمد علي', phone: '', code: 1 }],
  suppliers: [],
  types: [],
  invoices: [],
  receipts: [],
  purchases: [],
  payouts: [],
  cashbook: [],
  categories: [{ id: 2, name: 'سفنج', start: 100 }],
  next: 10,
};

test('a filled template imports after its preview and shows in its screens', async ({ page }) => {
  await open(page, doc, 'الإعدادات');
  await page.locator('.fa-subnav button').filter({ hasText: 'استيراد من إكسيل' }).click();
  const panel = page.locator('.fa-import');
  await expect(panel.locator('h3')).toHaveText('استيراد من إكسيل');

  const [download] = await Promise.all([
    page.waitForEvent('download'),
    panel.getByRole('button', { name: 'تحميل قالب فاضي (5 أوراق)' }).click(),
  ]);
  expect(download.suggestedFilename()).toBe('قالب-استيراد-كامل.xlsx');

  // the template's sheets and headers, filled below its example rows
  const filled = writeXlsx([
    {
      name: 'العملاء',
      rows: [...TEMPLATE_ROWS.customers, ['منى حسن', '1001234567', '1,500'], ['أحمد علي', '', '']],
    },
    { name: 'الموردين', rows: [...TEMPLATE_ROWS.suppliers, ['مصنع النيل', '', '8000']] },
    {
      name: 'الأصناف',
      rows: [...TEMPLATE_ROWS.types, ['سفنج 30', 'سفنج', 'متر مكعب', '2300', '2200', '10', '']],
    },
    {
      name: 'الخزنة',
      rows: [
        ...TEMPLATE_ROWS.cash,
        // a receipt from a customer of the same file, and a row with a date nobody can read
        ['2026-11-03', 'قبض', '600', 'منى حسن', '', '', 'دفعة'],
        ['بكرة', 'صرف', '50', '', '', 'نقل', ''],
      ],
    },
    {
      name: 'كشف حساب',
      rows: [...TEMPLATE_ROWS.stmt, ['مصنع النيل', 'مورد', '2026-10-01', 'فاتورة 77', '', '1200']],
    },
  ]);
  await panel.locator('input[type="file"]').setInputFiles({
    name: 'بيانات.xlsx',
    mimeType: 'application/octet-stream',
    buffer: Buffer.from(filled),
  });

  const blocks = panel.locator('.imp-block');
  await expect(blocks).toHaveCount(5);
  await expect(blocks.nth(0)).toContainText('هيتضاف: 1');
  await expect(blocks.nth(0)).toContainText('هيتخطى (موجود): 1');
  await expect(blocks.nth(0)).toContainText('صف 4: أحمد علي · موجود بالفعل');
  await expect(blocks.nth(3)).toContainText('وارد 600 · منصرف 0');
  await expect(blocks.nth(3)).toContainText('صف 4: — · التاريخ مش مفهوم (اكتبه 2026-11-30)');
  await expect(blocks.nth(4)).toContainText('1 حساب · مدين 0 · دائن 1,200');
  await expect(panel.locator('.imp-warn')).toBeVisible();
  // the preview follows a switch of the language, and back
  await page.locator('#fa-langbtn').first().click();
  await expect(blocks.nth(0)).toContainText('Row 4: أحمد علي · Already there');
  await expect(blocks.nth(3)).toContainText('In 600 · out 0');
  await expect(blocks.nth(4)).toContainText('1 account · debit 0 · credit 1,200');
  await page.locator('#fa-langbtn').first().click();
  await expect(blocks.nth(3)).toContainText('وارد 600 · منصرف 0');

  // nothing is saved before confirming: customers 1 + suppliers 1 + types 1 + cash 1 + statement 1
  await panel.getByRole('button', { name: 'تأكيد الاستيراد (5)' }).click();
  await expect(panel.locator('.imp-done')).toHaveText(
    'تم إضافة 1 العملاء، 1 الموردين، 1 الأصناف، 1 الخزنة، 1 كشف الحساب وتخطي 1 موجودين و1 فيهم خطأ لم يُضافوا.',
  );
  const after = await saved(page, (d) => d.xst?.length === 1);
  expect(after.customers.map((c: { name: string }) => c.name)).toEqual(['أحمد علي', 'منى حسن']);
  expect(after.customers[1]).toMatchObject({ id: 10, phone: '01001234567', opening: 1500, code: 2 });
  expect(after.types[0]).toMatchObject({ name: 'سفنج 30', code: 100, cat: 2, qty: 10, qid: 12 });
  expect(after.cashbook[0]).toMatchObject({ kind: 'in', amount: 600, custId: 10, date: '2026-11-03' });
  expect(after.next).toBe(15);

  await page.locator('.fa-tabrow .fa-tabs').getByText('العملاء', { exact: true }).click();
  await expect(page.getByText('منى حسن').first()).toBeVisible();
  await page.locator('.fa-tabrow .fa-tabs').getByText('الإعدادات', { exact: true }).click();
  await page.locator('.fa-subnav button').filter({ hasText: 'استيراد من إكسيل' }).click();
  // the screen was left: the undo is gone with it
  await expect(panel.locator('.imp-undo')).toHaveCount(0);
});

test('the last import is undone while the screen stays open', async ({ page }) => {
  await open(page, doc, 'الإعدادات');
  await page.locator('.fa-subnav button').filter({ hasText: 'استيراد من إكسيل' }).click();
  const panel = page.locator('.fa-import');
  await panel.getByRole('button', { name: 'العملاء', exact: true }).click();
  await expect(panel.locator('.imp-note')).toHaveText(
    'أعمدة الملف: الاسم | التليفون | الرصيد (الموجب = عليه فلوس لينا)',
  );
  // a CSV as a spreadsheet program saves it: a byte-order mark, semicolons, a bracketed negative
  const csv = Buffer.concat([
    Buffer.from('\ufeffالاسم;الرصيد\r\n', 'utf8'),
    Buffer.from('سعيد;(200)\r\n', 'utf8'),
  ]);
  await panel
    .locator('input[type="file"]')
    .setInputFiles({ name: 'عملاء.csv', mimeType: 'text/csv', buffer: csv });
  await expect(panel.locator('.imp-block')).toContainText('هيتضاف: 1');
  await panel.getByRole('button', { name: 'تأكيد الاستيراد (1)' }).click();
  await saved(page, (d) => d.customers?.length === 2);
  await panel.getByRole('button', { name: 'تراجع عن الاستيراد ده' }).click();
  await expect(panel.locator('.imp-done')).toHaveText('تم التراجع عن الاستيراد.');
  const back = await saved(page, (d) => d.customers?.length === 1);
  expect(back.next).toBe(11);
});
