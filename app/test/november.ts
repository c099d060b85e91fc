// November 2026 of a small factory: the income statement's and the dashboard's worked example.
import { emptyDoc, type Doc } from '../src/core/doc';

export const VOL = { dens: 'سوبر', w: 100, l: 200, h: 10 }; // 0.2 m³ a piece

/**
 * November 2026 of a small factory, every kind of record once, with records just outside the month.
 * Worked figures are in the comments and in the table below.
 */
export function november(): Doc {
  return {
    ...emptyDoc(),
    types: [
      { id: 1, name: 'سوبر', buy: 2000 }, // per m³
      { id: 2, name: 'عرض', buy: 50 }, // per metre of width
      { id: 3, name: 'مخدة', buy: 40 }, // per piece
      { id: 4, name: 'بدون' }, // no purchase price
    ],
    customers: [{ id: 5, name: 'حسن' }],
    suppliers: [{ id: 6, name: 'الأمل' }],
    invoices: [
      // 2 × 0.2 m³ × 3000 = 1200, 10 × 60 = 600: sub 1800, 10 % off 1620, VAT 226.8, transport 100
      // cost 2 × 0.2 × 2000 = 800 and 10 × 40 = 400
      {
        id: 10,
        custId: 5,
        date: '2026-11-05',
        disc: 10,
        vat: true,
        transport: 100,
        lines: [
          { ...VOL, qty: 2, price: 3000 },
          { dens: 'مخدة', u: 'قطعة', qty: 10, price: 60 },
        ],
      },
      // a delivery note on the last day: 3 × 160 cm × 85 = 408, cost 3 × 1.6 × 50 = 240
      {
        id: 11,
        custId: 5,
        date: '2026-11-30',
        tpl: 'zilaf',
        lines: [{ dens: 'عرض', w: 160, qty: 3, price: 85 }],
      },
      // 500 of an item without a purchase price: revenue without cost
      { id: 12, custId: 5, date: '2026-11-20', lines: [{ dens: 'بدون', u: 'قطعة', qty: 1, price: 500 }] },
      // the day after: not counted
      { id: 13, custId: 5, date: '2026-12-01', lines: [{ dens: 'مخدة', u: 'قطعة', qty: 1, price: 9999 }] },
      { id: 14, custId: 5, lines: [{ dens: 'مخدة', u: 'قطعة', qty: 1, price: 9999 }] },
    ],
    mdisc: [
      { id: 30, custId: 5, date: '2026-11-02', amount: 50 },
      { id: 31, custId: 5, date: '2026-11-02', amount: 999, void: true },
    ],
    rets: [
      // one piece of 0.2 m³ back: 600 off net sales, 0.2 × 2000 = 400 off the cost
      {
        id: 20,
        kind: 'c',
        pid: 5,
        date: '2026-11-25',
        amount: 600,
        items: [{ name: 'سوبر', qty: 1, price: 600, w: 100, l: 200, h: 10 }],
      },
      {
        id: 21,
        kind: 's',
        pid: 6,
        date: '2026-11-26',
        amount: 300,
        items: [{ name: 'مخدة', qty: 10, price: 30 }],
      },
    ],
    purchases: [
      { id: 40, suppId: 6, date: '2026-11-03', amount: 5000 },
      { id: 41, suppId: 6, date: '2026-10-31', amount: 99 },
    ],
    cashbook: [
      { id: 50, date: '2026-11-07', kind: 'out', amount: 150, cat: 'نقل' },
      { id: 51, date: '2026-11-07', kind: 'out', amount: 200, cat: 'كهرباء ومياه' },
      { id: 52, date: '2026-11-08', kind: 'out', amount: 70 }, // no category: "أخرى"
      { id: 53, date: '2026-11-08', kind: 'out', amount: 500, cat: 'سلف', empId: 60 },
      { id: 54, date: '2026-11-09', kind: 'out', amount: 1000, cat: 'مرتبات', empId: 60 },
      { id: 55, date: '2026-11-09', kind: 'out', amount: 2000, cat: 'مورد', suppId: 6 },
      { id: 56, date: '2026-11-10', kind: 'in', amount: 1000, custId: 5 },
      { id: 57, date: '2026-11-10', kind: 'in', amount: 250, from: 'إيجار مخزن' },
    ],
    employees: [
      { id: 60, name: 'كريم', salary: 3000, hired: '2026-01-01' },
      { id: 61, name: 'متوقف', salary: 9999, off: true },
    ],
    // hourly rate 3000 / 30 / 8 = 12.5: 2 hours over → 2 × 1.5 × 12.5 = 37.5; 1 hour short → 18.75
    attendance: [
      { id: 70, empId: 60, date: '2026-11-10', pairs: [{ in: '09:00', out: '19:00' }] },
      { id: 71, empId: 60, date: '2026-11-11', pairs: [{ in: '09:00', out: '16:00' }] },
      { id: 72, empId: 60, date: '2026-11-12', absent: true, pairs: [{ in: '09:00', out: '23:00' }] },
    ],
    next: 100,
  };
}
