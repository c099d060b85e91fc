import { describe, expect, it } from 'vitest';
import { conflictLabel, mergeDocs } from './merge';

const inv = (id: number, no: number, total: number) => ({ id, no, total });

describe('mergeDocs', () => {
  const base = {
    customers: [{ id: 1, name: 'أحمد' }],
    invoices: [inv(2, 10, 100), inv(3, 11, 200)],
    bk: { days: 7 },
    next: 4,
  };

  it('a customer renamed offline and unchanged on the host takes the new name without conflict', () => {
    const local = { ...base, customers: [{ id: 1, name: 'أحمد علي' }] };
    const { doc, conflicts } = mergeDocs(base, local, base);
    expect(doc.customers).toEqual([{ id: 1, name: 'أحمد علي' }]);
    expect(conflicts).toEqual([]);
  });

  it('an invoice changed on both sides keeps the offline version and is reported', () => {
    const local = { ...base, invoices: [inv(2, 10, 150), inv(3, 11, 200)] };
    const hosted = { ...base, invoices: [inv(2, 10, 120), inv(3, 11, 200)] };
    const { doc, conflicts } = mergeDocs(base, local, hosted);
    expect(doc.invoices).toEqual([inv(2, 10, 150), inv(3, 11, 200)]);
    expect(conflicts).toEqual([
      { coll: 'invoices', id: 2, label: 'فاتورة 10', local: inv(2, 10, 150), server: inv(2, 10, 120) },
    ]);
  });

  it.each([
    ['unchanged on the host: removed', base, [inv(3, 11, 200)], 0],
    [
      'changed on the host: kept as hosted, reported',
      { ...base, invoices: [inv(2, 10, 90), inv(3, 11, 200)] },
      [inv(2, 10, 90), inv(3, 11, 200)],
      1,
    ],
  ])('an invoice deleted offline and %s', (_n, hosted, invoices, n) => {
    const local = { ...base, invoices: [inv(3, 11, 200)] };
    const { doc, conflicts } = mergeDocs(base, local, hosted);
    expect(doc.invoices).toEqual(invoices);
    expect(conflicts).toHaveLength(n);
    if (n) expect(conflicts[0].local).toBeNull();
  });

  it('without a base nothing hosted is removed and local-only records are appended', () => {
    const local = { customers: [{ id: 9, name: 'جديد' }], next: 10 };
    const { doc, conflicts } = mergeDocs(null, local, base);
    expect(doc.customers).toEqual([
      { id: 1, name: 'أحمد' },
      { id: 9, name: 'جديد' },
    ]);
    expect(doc.invoices).toEqual(base.invoices);
    expect(conflicts).toEqual([]);
  });

  it('a record created on both sides under one id takes the local one without conflict', () => {
    const local = { ...base, customers: [...base.customers, { id: 5, name: 'محلي' }] };
    const hosted = { ...base, customers: [...base.customers, { id: 5, name: 'مستضاف' }] };
    const { doc, conflicts } = mergeDocs(base, local, hosted);
    expect(doc.customers[1]).toEqual({ id: 5, name: 'محلي' });
    expect(conflicts).toEqual([]);
  });

  it.each([
    [120, 118, 120],
    [118, 120, 120],
    ['x', undefined, 1],
  ])('local next %s and hosted next %s merge to %i', (l, h, n) => {
    expect(mergeDocs({}, { next: l }, { next: h }).doc.next).toBe(n);
  });

  it.each([
    ['changed locally only', { days: 3 }, { days: 7 }, { days: 3 }],
    ['changed on both sides: local wins', { days: 3 }, { days: 5 }, { days: 3 }],
    ['changed on the host only', { days: 7 }, { days: 5 }, { days: 5 }],
  ])('a settings key %s', (_n, l, h, out) => {
    const { doc, conflicts } = mergeDocs(base, { ...base, bk: l }, { ...base, bk: h });
    expect(doc.bk).toEqual(out);
    expect(conflicts).toEqual([]);
  });

  it('changes none of its inputs and shares nothing with them', () => {
    const local = { ...base, customers: [{ id: 1, name: 'ب' }] };
    const frozen = JSON.stringify([base, local]);
    const { doc } = mergeDocs(base, local, base);
    doc.customers[0].name = 'x';
    expect(JSON.stringify([base, local])).toBe(frozen);
  });

  it.each([
    ['invoices', { id: 4 }, 'فاتورة 4'],
    ['customers', { id: 4 }, '4'],
    ['cashbook', { id: 4, cat: 'غاز', amount: 50 }, 'غاز 50'],
    ['cashbook', { id: 4 }, 'حركة '],
    ['receipts', { id: 4, no: 7 }, '7'],
    ['xst', { id: 4, name: 'سطر' }, 'سطر'],
  ])('label of a %s record %j', (coll, rec, label) => {
    expect(conflictLabel(coll, rec)).toBe(label);
  });
});
