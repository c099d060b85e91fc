import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc } from './doc';
import {
  addBarePurchase,
  addPayout,
  addReceipt,
  addWho,
  DEFAULT_WHOS,
  deleteWho,
  NO_PAY,
  payFields,
  readPay,
  renameWho,
  whosOf,
  type Pay,
} from './payment';
import { ownBalance, remainingOn } from './statement';

describe('payment details written into a record', () => {
  it.each<[string, Pay, object]>([
    ['cash without a handler writes nothing', NO_PAY, {}],
    ['cash with a handler', { ...NO_PAY, who: 'محمد' }, { who: 'محمد' }],
    [
      'a cheque with number and due date',
      { pm: 'cheque', chq: ' 1234 ', due: '2026-05-01', who: 'أحمد' },
      { pm: 'cheque', chq: '1234', due: '2026-05-01', who: 'أحمد' },
    ],
    [
      'a cheque number of spaces only and no date',
      { pm: 'cheque', chq: '   ', due: '', who: '' },
      { pm: 'cheque' },
    ],
    [
      'back to the wallet after typing a cheque',
      { pm: 'voda', chq: '55', due: '2026-01-01', who: '' },
      { pm: 'voda' },
    ],
    ['InstaPay', { ...NO_PAY, pm: 'insta' }, { pm: 'insta' }],
  ])('%s', (_n, pay, want) => {
    expect(payFields(pay)).toEqual(want);
  });

  it('reads a record back into the picker, absent fields empty', () => {
    expect(readPay({ id: 1, pm: 'cheque', chq: '9' })).toEqual({ pm: 'cheque', chq: '9', due: '', who: '' });
    expect(readPay({ id: 1, pm: 'bogus' })).toEqual(NO_PAY);
  });
});

describe('cash handlers', () => {
  const withMoves = (whos?: string[]): Doc => ({
    ...emptyDoc(),
    ...(whos ? { whos } : {}),
    invoices: [{ id: 1, who: 'محمد' }],
    receipts: [
      { id: 2, who: 'محمد' },
      { id: 3, who: 'أحمد' },
    ],
    cashbook: [{ id: 4, who: 'محمد' }],
    payouts: [{ id: 5 }],
    next: 10,
  });

  it('a document without a list shows the defaults; the first addition stores them with it', () => {
    const doc = withMoves();
    expect(whosOf(doc)).toEqual(DEFAULT_WHOS);
    expect(DEFAULT_WHOS[DEFAULT_WHOS.length - 1]).toBe('أخرى');
    const ch = addWho(doc, '  سيد ');
    expect(ch.msg).toBe('');
    expect(ch.edit!(doc).whos).toEqual([...DEFAULT_WHOS, 'سيد']);
  });

  it('renames in the list and in every record that names the handler, in one edit', () => {
    const doc = withMoves();
    const out = renameWho(doc, 'محمد', ' حماده ').edit!(doc);
    expect(out.whos).toEqual(['حماده', 'أحمد', 'محمود', 'أخرى']);
    expect([out.invoices[0].who, out.receipts[0].who, out.receipts[1].who, out.cashbook[0].who]).toEqual([
      'حماده',
      'حماده',
      'أحمد',
      'حماده',
    ]);
    expect(out.payouts).toBe(doc.payouts);
  });

  it.each<[string, (d: Doc) => { msg: string; edit?: unknown }, string]>([
    ['renaming to an existing name', (d) => renameWho(d, 'محمد', 'أحمد'), 'الاسم موجود بالفعل'],
    ['renaming to an empty name', (d) => renameWho(d, 'محمد', '  '), ''],
    ['renaming to the same name', (d) => renameWho(d, 'محمد', 'محمد '), ''],
    ['adding an existing name', (d) => addWho(d, ' محمود'), 'الاسم موجود بالفعل'],
    [
      'deleting a handler with movements',
      (d) => deleteWho(d, 'أحمد'),
      'لا يمكن حذف اسم عليه حركات، غيّر اسمه بدلاً من ذلك',
    ],
    ['deleting the only handler left', () => deleteWho({ ...emptyDoc(), whos: ['سيد'] }, 'سيد'), ''],
  ])('%s is refused', (_n, change, msg) => {
    const r = change(withMoves());
    expect(r).toEqual({ msg });
  });

  it('deletes a handler nobody names', () => {
    const doc = withMoves();
    expect(deleteWho(doc, 'محمود').edit!(doc).whos).toEqual(['محمد', 'أحمد', 'أخرى']);
  });
});

describe('receipts and payouts', () => {
  const line = { dens: 'x', qty: 1, w: 0, l: 0, h: 0, price: 300, disc: 0, u: 'قطعة' };
  const doc: Doc = {
    ...emptyDoc(),
    customers: [{ id: 1, name: 'س' }],
    suppliers: [{ id: 2, name: 'م' }],
    invoices: [{ id: 3, no: 1, custId: 1, date: '2026-01-01', lines: [line], down: 0 }],
    next: 4,
  };

  it.each(['0', '-5', 'abc', ''])('a receipt of %j is ignored', (typed) => {
    expect(addReceipt(3, typed, '2026-02-01', NO_PAY)).toBeNull();
  });

  it('a receipt of 500 on 300 open settles the invoice and puts the customer below zero', () => {
    const pay: Pay = { pm: 'cheque', chq: 'A1', due: '2026-03-01', who: 'أحمد' };
    const out = addReceipt(3, '٥٠٠', '2026-02-01', pay)!(doc);
    expect(out.receipts).toEqual([
      {
        id: 4,
        invId: 3,
        amount: 500,
        date: '2026-02-01',
        pm: 'cheque',
        chq: 'A1',
        due: '2026-03-01',
        who: 'أحمد',
      },
    ]);
    expect(out.next).toBe(5);
    expect(remainingOn(out, out.invoices[0])).toBe(-200);
    expect(ownBalance(out, 'customers', 1)).toBe(-200);
  });

  it.each<[string, number | null]>([
    ['0', null],
    ['abc', null],
    ['250', 250],
    ['-50', null],
    ['3,000', 3000],
    ['٢٫٥', 2.5],
  ])('a payout typed %j', (typed, amount) => {
    const edit = addPayout(2, typed, '2026-02-01', { ...NO_PAY, pm: 'insta' });
    if (amount === null) return expect(edit).toBeNull();
    const out = edit!(doc);
    expect(out.payouts).toEqual([{ id: 4, suppId: 2, amount, date: '2026-02-01', pm: 'insta' }]);
    expect(ownBalance(out, 'suppliers', 2)).toBe(-amount);
  });

  it.each<[string, number | null]>([
    ['-500', null],
    ['0', null],
    ['abc', null],
    ['', null],
    ['3,000', 3000],
    ['٢٫٥', 2.5],
  ])('a bare purchase typed %j', (typed, amount) => {
    const edit = addBarePurchase(2, typed, 'خامات', '2026-02-01');
    if (amount === null) return expect(edit).toBeNull();
    expect(edit!(doc).purchases).toEqual([{ id: 4, suppId: 2, amount, note: 'خامات', date: '2026-02-01' }]);
  });

  it('a bare purchase without text is noted "مشتريات"', () => {
    const out = addBarePurchase(2, '1200', '  ', '2026-02-01')!(doc);
    expect(out.purchases).toEqual([{ id: 4, suppId: 2, amount: 1200, note: 'مشتريات', date: '2026-02-01' }]);
    expect(ownBalance(out, 'suppliers', 2)).toBe(1200);
  });
});
