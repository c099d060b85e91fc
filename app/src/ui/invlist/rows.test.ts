import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Rec } from '../../core/doc';
import { rowsOf } from './rows';

const inv = (id: number, no: number, price: number): Rec => ({
  id,
  no,
  custId: 1,
  date: '2026-01-01',
  lines: [{ dens: 'x', qty: 1, w: 0, l: 0, h: 0, price, disc: 0, u: 'قطعة' }],
});

describe('list rows kept per document', () => {
  const doc: Doc = {
    ...emptyDoc(),
    customers: [{ id: 1, name: 'أ', code: 1 }],
    invoices: [inv(1, 1, 100), inv(2, 2, 200)],
  };

  it('are reused for a document with the same records, and follow receipts, records and names', () => {
    const rows = rowsOf(doc);
    // the collection copied without a change of its records
    expect(rowsOf({ ...doc, invoices: [...doc.invoices] })).toBe(rows);
    // a payment: figures follow, the unpaid row is the same object
    const paid = rowsOf({ ...doc, receipts: [{ id: 5, invId: 2, amount: 200 }] });
    expect(paid.map((r) => r.rem)).toEqual([0, 100]);
    expect(paid[1]).toBe(rows[1]);
    // a corrected invoice and a renamed tab are seen
    const fixed = rowsOf({ ...doc, invoices: [inv(1, 1, 150), doc.invoices[1]] });
    expect(fixed.map((r) => r.total)).toEqual([200, 150]);
    const named = rowsOf({ ...doc, stn: { n: 'فاتورة عادية' } });
    expect(named[0].number).toBe('فاتورة عادية 2');
  });
});
