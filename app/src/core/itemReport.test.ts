import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc } from './doc';
import { itemReport, NO_REPORT_FILTER, reportCaption, type ReportFilter } from './itemReport';

const doc: Doc = {
  ...emptyDoc(),
  customers: [
    { id: 1, name: 'معرض الأمل', code: 7 },
    { id: 2, name: 'الأمل للمفروشات', code: 8 },
    { id: 3, name: 'محمود', code: 9 },
  ],
  suppliers: [{ id: 4, name: 'مصنع النور' }],
  invoices: [
    {
      id: 10,
      custId: 1,
      date: '2026-01-10',
      lines: [
        // 2 × 1 × 2 × 0.1 m³ = 0.4 m³ at 3,000 = 1,200
        { dens: 'فوم 16', qty: 2, w: 100, l: 200, h: 10, price: 3000 },
        // 3 × 1,850 less 10 % = 4,995
        { dens: 'مرتبة', qty: 3, u: 'قطعة', price: 1850, disc: 10 },
      ],
    },
    // a delivery note: 3 pieces of width 160 at 85 = 408
    {
      id: 11,
      custId: 2,
      date: '2026-02-10',
      tpl: 'zilaf',
      lines: [{ dens: 'لوح', qty: 3, w: 160, price: 85 }],
    },
    {
      id: 12,
      custId: 3,
      date: '2026-03-10',
      lines: [
        { dens: ' فوم 16 ', qty: 1, w: 100, l: 100, h: 10, price: 3000 },
        { dens: '', qty: 1, u: 'قطعة', price: 5 },
      ],
    },
  ],
  purchases: [
    {
      id: 20,
      suppId: 4,
      date: '2026-01-05',
      amount: 5000,
      items: [
        { name: 'فوم 16', unit: 'م³', qty: 1.5, price: 2700.5 }, // 4,050.75 → 4,051
        { name: 'غراء', unit: 'كجم', qty: 10, price: 40 },
      ],
    },
    { id: 21, suppId: 4, date: '2026-01-06', amount: 900, note: 'مشتريات' },
  ],
};

const f = (over: Partial<ReportFilter>) => ({ ...NO_REPORT_FILTER, ...over });
const rows = (r: ReturnType<typeof itemReport>) =>
  r.groups.map((g) => [g.name, g.lines, g.qty, g.vol, g.total]);

describe('item report', () => {
  it('groups sales lines by trimmed name, largest total first', () => {
    const r = itemReport(doc, 'customers', NO_REPORT_FILTER);
    expect(rows(r)).toEqual([
      ['مرتبة', 1, 3, 0, 4995],
      ['فوم 16', 2, 3, 0.5, 1500],
      ['لوح', 1, 3, 0, 408],
      ['-', 1, 1, 0, 5],
    ]);
    expect(r.sums).toEqual({ lines: 5, qty: 10, vol: 0.5, total: 6908 });
  });

  it('sums purchase items, counting the volume of cubic-metre items only', () => {
    const r = itemReport(doc, 'suppliers', NO_REPORT_FILTER);
    expect(rows(r)).toEqual([
      ['فوم 16', 1, 1.5, 1.5, 4051],
      ['غراء', 1, 10, 0, 400],
    ]);
  });

  it.each([
    ['the code box', f({ code: '7' }), ['مرتبة', 'فوم 16']],
    ['a part of a name', f({ party: 'الأمل' }), ['مرتبة', 'فوم 16', 'لوح']],
    ['a code in the party box', f({ party: '9' }), ['فوم 16', '-']],
    ['a code and a name that do not meet', f({ code: '9', party: 'الأمل' }), []],
    ['the period', f({ from: '2026-02-01', to: '2026-02-28' }), ['لوح']],
    ['an open end', f({ from: '2026-02-10' }), ['لوح', 'فوم 16', '-']],
    ['the item', f({ item: 'فوم' }), ['فوم 16']],
  ])('filters by %s', (_what, filter, names) => {
    expect(itemReport(doc, 'customers', filter).groups.map((g) => g.name)).toEqual(names);
  });

  it('captions the printed report', () => {
    const one = f({ party: 'معرض', from: '2026-01-01' });
    expect(
      reportCaption(doc, 'customers', one, itemReport(doc, 'customers', one).parties, '', '2026-05-01'),
    ).toBe(
      'الكود: 7   |   العميل: معرض الأمل   |   من تاريخ: \u20662026-01-01\u2069   |   إلى تاريخ: \u20662026-05-01\u2069',
    );
    const many = f({ party: 'الأمل', item: 'فوم' });
    expect(
      reportCaption(doc, 'customers', many, itemReport(doc, 'customers', many).parties, 'فوم 16', ''),
    ).toBe('العميل: الأمل   |   الصنف: فوم 16');
    const supp = f({ party: 'النور', to: '2026-01-31' });
    expect(reportCaption(doc, 'suppliers', supp, itemReport(doc, 'suppliers', supp).parties, '', '')).toBe(
      'المورد: مصنع النور   |   من تاريخ: \u2066البداية\u2069   |   إلى تاريخ: \u20662026-01-31\u2069',
    );
  });

  it('writes the caption of a report printed in English, the names as stored', () => {
    const supp = f({ party: 'النور', to: '2026-01-31' });
    const parties = itemReport(doc, 'suppliers', supp).parties;
    expect(reportCaption(doc, 'suppliers', supp, parties, 'فوم 16', '', 'en')).toBe(
      'Supplier: مصنع النور   |   Item: فوم 16   |   From date: \u2066the start\u2069   |   To date: \u20662026-01-31\u2069',
    );
  });
});
