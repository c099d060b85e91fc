import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc } from './doc';
import { setLang } from './lang';
import {
  beforeDeleteName,
  clearSection,
  deletable,
  sectionRows,
  typedWord,
  type SectionKey,
} from './sectionDelete';

const doc = (parts: Record<string, unknown>): Doc => ({ ...emptyDoc(), ...parts }) as Doc;
const row = (d: Doc, key: SectionKey) => sectionRows(d).find((r) => r.key === key)!;

describe('sections to delete', () => {
  it('lists the nine sections in order with their counts', () => {
    const d = doc({ invoices: [{ id: 1 }], purchases: [{ id: 2 }], payouts: [{ id: 3 }, { id: 4 }] });
    expect(sectionRows(d).map((r) => [r.key, r.count])).toEqual([
      ['invoices', 1],
      ['quotes', 0],
      ['purchases', 3],
      ['rets', 0],
      ['cashbook', 0],
      ['employees', 0],
      ['customers', 0],
      ['suppliers', 0],
      ['types', 0],
    ]);
    expect(row(d, 'quotes').button).toBe('عروض الأسعار');
    expect(row(d, 'invoices').button).toBe('الفواتير');
  });

  it('names the sections and their blockers in English for the English interface', () => {
    setLang('en');
    try {
      const d = doc({ customers: [{ id: 1 }], invoices: [{ id: 9 }], rets: [{ id: 8 }] });
      const c = row(d, 'customers');
      expect([c.name, c.what, c.blockers, c.count]).toEqual([
        'Customers',
        'customers (and their statements)',
        ['Invoices', 'Returns'],
        1,
      ]);
      // the buttons read "Delete all " + these, as the other buttons are written
      expect(sectionRows(d).map((r) => r.button)).toEqual([
        'invoices',
        'price quotes',
        'purchase invoices from suppliers',
        'returns',
        'cash box entries',
        'employees',
        'customers',
        'suppliers',
        'items',
      ]);
    } finally {
      setLang('ar');
    }
  });

  it.each([
    ['customers', { invoices: [{ id: 9 }] }, ['الفواتير']],
    ['customers', { quotes: [{ id: 9 }], rets: [{ id: 8 }] }, ['بيانات البيع', 'المرتجعات']],
    ['customers', { cashbook: [{ id: 9, custId: 1 }] }, ['الخزنة']],
    ['customers', { cashbook: [{ id: 9, suppId: 1 }] }, []],
    ['suppliers', { payouts: [{ id: 9 }] }, ['فواتير الشراء']],
    ['suppliers', { rets: [{ id: 9 }], cashbook: [{ id: 8, suppId: 2 }] }, ['المرتجعات', 'الخزنة']],
    ['invoices', { invoices: [{ id: 9 }] }, []],
  ] as const)('%s with %j is blocked by %j', (key, parts, blockers) => {
    const d = doc({ customers: [{ id: 1 }], suppliers: [{ id: 2 }], ...parts });
    expect(row(d, key).blockers).toEqual(blockers);
    expect(deletable(row(d, key))).toBe(blockers.length === 0);
  });

  it('cannot delete an empty section', () => expect(deletable(row(emptyDoc(), 'types'))).toBe(false));
});

describe('clearing a section', () => {
  const full = doc({
    customers: [{ id: 1 }],
    suppliers: [{ id: 2 }],
    invoices: [{ id: 3 }],
    receipts: [{ id: 4 }],
    fixes: [{ id: 5 }],
    rets: [{ id: 6 }],
    xst: [
      { id: 7, kind: 'customers', ret: 6 },
      { id: 8, kind: 'customers' },
      { id: 9, kind: 'suppliers' },
    ],
    mdisc: [{ id: 10 }],
    employees: [{ id: 11 }],
    attendance: [{ id: 12 }],
    advances: [{ id: 13 }],
    advplan: [{ id: 14 }],
    advded: [{ id: 15 }],
    types: [{ id: 16 }],
    next: 17,
  });
  const ids = (d: Doc, k: string) => ((d[k] ?? []) as { id: number }[]).map((r) => r.id);

  it.each([
    ['invoices', { invoices: [], receipts: [], fixes: [] }],
    ['rets', { rets: [], xst: [8, 9] }],
    ['employees', { employees: [], attendance: [], advances: [], advplan: [], advded: [] }],
    ['types', { types: [] }],
  ] as const)('%s clears what belongs to it and nothing else', (key, want) => {
    const out = clearSection(key)(full);
    for (const [k, v] of Object.entries(want)) expect(ids(out, k)).toEqual(v);
    for (const k of Object.keys(full)) if (!(k in want)) expect(out[k]).toBe(full[k]);
    expect(out.next).toBe(17);
  });

  it('clears customers with their discounts and statement lines once nothing points at them', () => {
    expect(clearSection('customers')(full)).toBe(full);
    const free = clearSection('customers')(clearSection('rets')(clearSection('invoices')(full)));
    expect(ids(free, 'customers')).toEqual([]);
    expect(ids(free, 'mdisc')).toEqual([]);
    expect(ids(free, 'xst')).toEqual([9]);
    expect(ids(free, 'suppliers')).toEqual([2]);
  });
});

describe('confirming', () => {
  it.each([
    ['حذف', true],
    [' حذف ', true],
    ['حذ', false],
    ['حذف حذف', false],
    ['', false],
  ])('typed %j confirms: %s', (typed, ok) => expect(typedWord(typed, 'حذف')).toBe(ok));

  it('names the backup before a delete by the section and the UTC moment', () =>
    expect(beforeDeleteName('invoices', Date.UTC(2026, 11, 16, 9, 5, 7, 450))).toBe(
      'backup-before-delete-invoices-2026-12-16T09-05-07.json',
    ));
});
