import { describe, expect, it } from 'vitest';
// @ts-expect-error plain JavaScript tool without type declarations
import { generate } from '../../tools/gen.mjs';

const COLLECTIONS = [
  'customers',
  'suppliers',
  'categories',
  'types',
  'invoices',
  'quotes',
  'receipts',
  'purchases',
  'payouts',
  'cashbook',
  'rets',
  'xst',
  'mdisc',
  'fixes',
  'employees',
  'attendance',
  'advances',
  'advplan',
  'advded',
  'counts',
  'vehicles',
];

describe('synthetic documents', () => {
  const doc = generate(7, 'small');

  it('are the same for the same seed and differ for another', () => {
    expect(JSON.stringify(generate(7, 'small'))).toBe(JSON.stringify(doc));
    expect(JSON.stringify(generate(8, 'small'))).not.toBe(JSON.stringify(doc));
  });

  it('fill every collection with records whose ids are unique and below the counter', () => {
    const ids = new Set<number>();
    for (const key of COLLECTIONS) {
      expect(doc[key].length, key).toBeGreaterThan(0);
      for (const r of doc[key]) {
        expect(ids.has(r.id), `${key} ${r.id}`).toBe(false);
        ids.add(r.id);
        expect(r.id).toBeLessThan(doc.next);
      }
    }
  });

  it('refer only to records that exist', () => {
    const has = (key: string) => new Set(doc[key].map((r: { id: number }) => r.id));
    const customers = has('customers');
    const invoices = has('invoices');
    const types = new Set(doc.types.map((t: { name: string }) => t.name));
    expect(doc.invoices.every((i: { custId: number }) => customers.has(i.custId))).toBe(true);
    expect(doc.receipts.every((r: { invId: number }) => invoices.has(r.invId))).toBe(true);
    expect(
      doc.invoices.every((i: { lines: { dens: string }[] }) => i.lines.every((l) => types.has(l.dens))),
    ).toBe(true);
  });

  it('give customers unique codes and dates in order with the ids', () => {
    const codes = doc.customers.map((c: { code: number }) => c.code);
    expect(new Set(codes).size).toBe(codes.length);
    const dates = doc.invoices.map((i: { date: string }) => i.date);
    expect([...dates].sort()).toEqual(dates);
  });
});
