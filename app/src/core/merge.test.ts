import { describe, expect, it } from 'vitest';
import { conflictLabel, mergeDocs, NUMBER_NOTE, RENUMBERED_NOTE } from './merge';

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

  it('without a base a record that differs on the two sides keeps the local form and is reported', () => {
    const local = { ...base, customers: [{ id: 1, name: 'أحمد علي' }] };
    const { doc, conflicts } = mergeDocs(undefined, local, base);
    expect(doc.customers).toEqual([{ id: 1, name: 'أحمد علي' }]);
    expect(conflicts.map((c) => [c.coll, c.id, c.server])).toEqual([
      ['customers', 1, { id: 1, name: 'أحمد' }],
    ]);
  });

  // A restored machine (no stored base) must not wipe what the other machines added.
  it.each([
    ['null', null],
    ['an empty object', {}],
    ['missing', undefined],
  ])('with the base %s nothing hosted is removed', (_n, b) => {
    const hosted = {
      ...base,
      invoices: [...base.invoices, inv(7, 12, 50)],
      attendance: [{ id: 8, empId: 1, date: '2026-12-01' }],
      next: 9,
    };
    const local = { customers: [], invoices: [inv(3, 11, 200)], next: 4 };
    const { doc } = mergeDocs(b, local, hosted);
    expect(doc.invoices).toEqual(hosted.invoices);
    expect(doc.customers).toEqual(base.customers);
    expect(doc.attendance).toEqual(hosted.attendance);
    expect(doc.next).toBe(9);
  });

  describe('records created on both sides under one id', () => {
    // Both machines started from next 4: the host made customer 4 and invoice 5 for it, the local
    // copy made customer 4 "محلي" with invoice 5, a receipt 6 on that invoice and a cash row 7.
    const hosted = {
      ...base,
      customers: [...base.customers, { id: 4, name: 'مستضاف' }],
      invoices: [...base.invoices, { id: 5, no: 12, custId: 4 }],
      next: 6,
    };
    const local = {
      ...base,
      customers: [...base.customers, { id: 4, name: 'محلي' }],
      invoices: [...base.invoices, { id: 5, no: 12, custId: 4 }, { id: 9, no: 13, custId: 1 }],
      receipts: [{ id: 6, invId: 5, amount: 10 }],
      cashbook: [{ id: 7, custId: 4, amount: 10 }],
      next: 10,
    };
    const { doc, conflicts } = mergeDocs(base, local, hosted);

    it('keeps the hosted records and gives the local ones fresh ids above both counters', () => {
      // fresh ids from max(6, 10) = 10: customer 4 → 10; invoice 5 is the same text on both sides,
      // but it points to customer 4, which moved, so the local one differs once it follows: it
      // moves too (11). Invoice 9 exists only locally and keeps its id.
      expect(doc.customers).toEqual([...base.customers, { id: 4, name: 'مستضاف' }, { id: 10, name: 'محلي' }]);
      expect(doc.invoices).toEqual([
        ...base.invoices,
        { id: 5, no: 12, custId: 4 },
        // its number 12 is the hosted invoice's too: the next free one after 13
        { id: 11, no: 14, custId: 10 },
        { id: 9, no: 13, custId: 1 },
      ]);
      expect(doc.next).toBe(12);
    });

    it('moves the local records that point to them', () => {
      expect(doc.receipts).toEqual([{ id: 6, invId: 11, amount: 10 }]);
      expect(doc.cashbook).toEqual([{ id: 7, custId: 10, amount: 10 }]);
    });

    it('reports each moved record with its new id', () => {
      expect(conflicts.map((c) => [c.coll, c.from, c.id, c.label])).toEqual([
        ['customers', 4, 10, 'محلي' + RENUMBERED_NOTE],
        ['invoices', 5, 11, 'فاتورة 14' + NUMBER_NOTE(12) + RENUMBERED_NOTE],
      ]);
    });
  });

  describe('numbers given on two machines', () => {
    // Both machines last saw invoice 2014, quote 3 and customer return 1; the host then took ids
    // from 20, the local copy (which had made other records) from 25.
    const b = {
      invoices: [{ id: 10, no: 2014 }],
      quotes: [{ id: 11, no: 3 }],
      rets: [{ id: 12, kind: 'c', no: 1 }],
      purchases: [{ id: 13, no: '14' }],
      next: 20,
    };
    const add = (key: string, ...recs: object[]) => ({
      ...b,
      [key]: [...((b as Record<string, unknown>)[key] as object[]), ...recs],
    });
    it.each([
      ['an invoice of the same series', 'invoices', [{ id: 20, no: 2015 }], [{ id: 25, no: 2015 }], [2016]],
      [
        'an invoice of another series',
        'invoices',
        [{ id: 20, no: 2015, ser: 'f' }],
        [{ id: 25, no: 2015 }],
        [2015],
      ],
      // only the one that collides moves, past every number in the merged list
      [
        'two invoices, the first taken',
        'invoices',
        [{ id: 20, no: 2015 }],
        [
          { id: 25, no: 2015 },
          { id: 26, no: 2016 },
        ],
        [2017, 2016],
      ],
      [
        'a delivery note of a series',
        'invoices',
        [{ id: 20, no: 7, ser: 's' }],
        [{ id: 25, no: 7, ser: 's' }],
        [8],
      ],
      ['a quote', 'quotes', [{ id: 20, no: 4 }], [{ id: 25, no: 4 }], [5]],
      [
        'a return of the same kind',
        'rets',
        [{ id: 20, kind: 'c', no: 2 }],
        [{ id: 25, kind: 'c', no: 2 }],
        [3],
      ],
      [
        'a return of the other kind',
        'rets',
        [{ id: 20, kind: 's', no: 1 }],
        [{ id: 25, kind: 'c', no: 2 }],
        [2],
      ],
      // the supplier's own invoice number: two suppliers may well use the same
      ['a purchase', 'purchases', [{ id: 20, no: '15' }], [{ id: 25, no: '15' }], ['15']],
    ])('%s: the local new record takes the next free number when it is taken', (_n, key, h, recs, nos) => {
      const l: { id: number; no: unknown }[] = recs;
      const { doc, conflicts } = mergeDocs(
        b,
        { ...add(key, ...l), next: 27 },
        { ...add(key, ...h), next: 21 },
      );
      const ids = l.map((r) => r.id);
      const list = doc[key] as { id: number; no: unknown }[];
      expect(ids.map((id) => list.find((r) => r.id === id)?.no)).toEqual(nos);
      // the host's record keeps its number
      expect(list.find((r) => r.id === 20)).toEqual(h[0]);
      const moved = l.filter((r, i) => r.no !== nos[i]);
      expect(conflicts.map((c) => [c.coll, c.id, c.label, c.server.id])).toEqual(
        moved.map((r) => [
          key,
          r.id,
          conflictLabel(key, { ...r, no: nos[l.indexOf(r)] }) + NUMBER_NOTE(r.no),
          20,
        ]),
      );
    });

    it("the device's correction of a renumbered invoice's paid amount follows its number", () => {
      const local = {
        ...add('invoices', { id: 25, no: 2015 }),
        fixes: [{ id: 26, invId: 25, no: 2015, from: 100, to: 90 }],
        next: 27,
      };
      const { doc } = mergeDocs(b, local, add('invoices', { id: 20, no: 2015 }));
      expect(doc.fixes).toEqual([{ id: 26, invId: 25, no: 2016, from: 100, to: 90 }]);
    });

    it('without a base a local invoice the host lacks is renumbered too; one the host has is not', () => {
      const local = {
        invoices: [
          { id: 10, no: 2014, v: 2 },
          { id: 25, no: 2014 },
        ],
        next: 27,
      };
      const { doc } = mergeDocs(null, local, b);
      expect(doc.invoices).toEqual([
        { id: 10, no: 2014, v: 2 },
        { id: 25, no: 2015 },
      ]);
    });
  });

  it("customers' prices follow an item type that took a fresh id", () => {
    // Both machines added item type 3; the local one also priced it for an old and a new customer.
    const b = {
      types: [{ id: 1, name: 'بلوك' }],
      customers: [{ id: 2, name: 'أحمد', prices: { 1: 50 } }],
      next: 3,
    };
    const hosted = { ...b, types: [...b.types, { id: 3, name: 'مرتبة' }], next: 4 };
    const local = {
      ...b,
      types: [...b.types, { id: 3, name: 'شلتة' }],
      customers: [
        { id: 2, name: 'أحمد', prices: { 1: 50, 3: 70 } },
        { id: 4, name: 'سيد', prices: { 3: 65 } },
      ],
      next: 5,
    };
    const { doc } = mergeDocs(b, local, hosted);
    expect(doc.types).toEqual([...hosted.types, { id: 5, name: 'شلتة' }]);
    expect(doc.customers).toEqual([
      { id: 2, name: 'أحمد', prices: { 1: 50, 5: 70 } },
      { id: 4, name: 'سيد', prices: { 5: 65 } },
    ]);
    expect(doc.next).toBe(6);
  });

  it('a record created on both sides with the same content is kept once', () => {
    const c = { id: 4, name: 'هو' };
    const local = { ...base, customers: [...base.customers, c], next: 5 };
    const { doc, conflicts } = mergeDocs(base, local, local);
    expect(doc.customers).toEqual(local.customers);
    expect(conflicts).toEqual([]);
    expect(doc.next).toBe(5);
  });

  // Lists outside the eleven collections are merged record by record too.
  it.each(['quotes', 'categories', 'employees', 'attendance', 'advplan', 'advded', 'counts', 'fixes'])(
    '%s: records added on each side are all kept, a local delete goes',
    (key) => {
      const b = {
        ...base,
        [key]: [
          { id: 20, v: 1 },
          { id: 21, v: 1 },
        ],
        next: 22,
      };
      const local = {
        ...b,
        [key]: [
          { id: 20, v: 2 },
          { id: 22, v: 1 },
        ],
        next: 23,
      };
      const hosted = {
        ...b,
        [key]: [
          { id: 20, v: 1 },
          { id: 21, v: 1 },
          { id: 30, v: 1 },
        ],
        next: 31,
      };
      const { doc } = mergeDocs(b, local, hosted);
      expect(doc[key]).toEqual([
        { id: 20, v: 2 },
        { id: 30, v: 1 },
        { id: 22, v: 1 },
      ]);
    },
  );

  it('a list that holds no records (names) is still taken whole', () => {
    const b = { ...base, whos: ['علي'] };
    const { doc } = mergeDocs(b, { ...b, whos: ['علي', 'سيد'] }, { ...b, whos: ['حسن'] });
    expect(doc.whos).toEqual(['علي', 'سيد']);
  });

  it.each([
    ['unchanged on the host: removed', { days: 7 }, undefined],
    ['changed on the host: the hosted value stays', { days: 5 }, { days: 5 }],
  ])('a settings key deleted locally and %s', (_n, h, out) => {
    const local: Record<string, unknown> = { ...base };
    delete local.bk;
    const { doc } = mergeDocs(base, local, { ...base, bk: h });
    expect(doc.bk).toEqual(out);
  });

  it('a record list deleted locally deletes the records the host did not change', () => {
    const b = { ...base, attendance: [{ id: 20 }, { id: 21 }] };
    const local: Record<string, unknown> = { ...b };
    delete local.attendance;
    const { doc } = mergeDocs(b, local, { ...b, attendance: [{ id: 20 }, { id: 21, late: 1 }, { id: 22 }] });
    expect(doc.attendance).toEqual([{ id: 21, late: 1 }, { id: 22 }]);
  });

  it.each([
    [120, 118, 120],
    [118, 120, 120],
    ['x', undefined, 1],
    [undefined, 7, 7],
  ])('local next %s and hosted next %s merge to %i: next never goes back', (l, h, n) => {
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
