#!/usr/bin/env node
// Synthetic business documents for tests and benchmarks: deterministic for a seed, Arabic names,
// every collection filled with records shaped as the screens read them. Ids come from one counter in
// date order, as the program gives them.
//
//   node tools/gen.mjs --seed 1 --size large > large.json
//
// Sizes: tiny, small, medium, large (the "large factory": 1,500 customers, 200 suppliers, 400 item
// types, 40,000 invoices with about 150,000 lines, 30,000 receipts, 15,000 cash-book rows, 60
// employees with two years of attendance exceptions; about 25 MB).

export const SIZES = {
  tiny: {
    customers: 6,
    suppliers: 3,
    types: 8,
    invoices: 30,
    receipts: 15,
    cashbook: 12,
    employees: 3,
    purchases: 6,
    days: 60,
  },
  small: {
    customers: 60,
    suppliers: 12,
    types: 40,
    invoices: 600,
    receipts: 400,
    cashbook: 250,
    employees: 8,
    purchases: 60,
    days: 180,
  },
  medium: {
    customers: 400,
    suppliers: 60,
    types: 150,
    invoices: 8000,
    receipts: 6000,
    cashbook: 3000,
    employees: 25,
    purchases: 600,
    days: 365,
  },
  large: {
    customers: 1500,
    suppliers: 200,
    types: 400,
    invoices: 40000,
    receipts: 30000,
    cashbook: 13500,
    employees: 60,
    purchases: 2500,
    days: 730,
  },
};

/** A small, fast, seedable generator (mulberry32). */
function rng(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const FIRST = [
  'محمد',
  'أحمد',
  'محمود',
  'مصطفى',
  'علي',
  'حسن',
  'حسين',
  'إبراهيم',
  'يوسف',
  'عمر',
  'خالد',
  'سعيد',
  'طارق',
  'ياسر',
  'هشام',
  'عادل',
  'سامي',
  'رامي',
  'وليد',
  'شريف',
  'كريم',
  'عماد',
  'جمال',
  'فتحي',
  'ناصر',
  'سيد',
  'رضا',
  'أشرف',
  'مجدي',
  'صبري',
];
const LAST = [
  'عبد الله',
  'عبد الرحمن',
  'السيد',
  'الشافعي',
  'المصري',
  'النجار',
  'الحداد',
  'عبد العزيز',
  'فرج',
  'منصور',
  'سالم',
  'رمضان',
  'شعبان',
  'حمدي',
  'الجمال',
  'عيسى',
  'زكي',
  'البنا',
  'عثمان',
  'قاسم',
];
const TRADE = ['مفروشات', 'معرض', 'موبيليا', 'مراتب', 'أثاث', 'ستائر', 'تنجيد', 'صالون'];
const PLACES = [
  'المحلة',
  'طنطا',
  'المنصورة',
  'دمياط',
  'الزقازيق',
  'شبين الكوم',
  'بنها',
  'كفر الشيخ',
  'القاهرة',
  'الجيزة',
  'دمنهور',
  'الإسكندرية',
];
const SUPPLY = ['كيماويات', 'قماش', 'خيوط', 'سوست', 'بلاستيك', 'كرتون', 'غراء', 'خشب', 'فوم', 'نقل'];
const TITLES = ['عامل إنتاج', 'سائق', 'فني ماكينة', 'أمين مخزن', 'محاسب', 'مشرف وردية', 'عامل تغليف', 'خياط'];
const CASH_OUT = ['نقل', 'كهرباء ومياه', 'غاز', 'إيجار', 'صيانة', 'أخرى'];
const WHOS = ['محمود', 'أحمد', 'سعيد', 'أخرى'];
const UNITS = ['قطعة', 'كيلو', 'متر', 'لفة'];

function dayString(base, offset) {
  const d = new Date(Date.UTC(base[0], base[1] - 1, base[2] + offset));
  return d.toISOString().slice(0, 10);
}

export function generate(seed = 1, size = 'small') {
  const S = SIZES[size];
  if (!S) throw new Error('unknown size: ' + size);
  const r = rng(seed);
  const int = (lo, hi) => lo + Math.floor(r() * (hi - lo + 1));
  const pick = (list) => list[Math.floor(r() * list.length)];
  const chance = (p) => r() < p;
  const round2 = (x) => Math.round(x * 100) / 100;
  const person = () => pick(FIRST) + ' ' + pick(FIRST) + ' ' + pick(LAST);
  const phone = () => '01' + pick(['0', '1', '2', '5']) + String(int(10000000, 99999999));
  let next = 1;
  const id = () => next++;

  // The period ends on a fixed day so that the same seed always gives the same document.
  const start = [2024, 12, 1];
  const days = S.days;

  // Master data.
  const categories = [
    { id: id(), name: 'بلوكات إسفنج' },
    { id: id(), name: 'ألواح', calc: 2, start: 200 },
    { id: id(), name: 'مراتب', calc: 3, start: 400 },
    { id: id(), name: 'مستلزمات', calc: 4, start: 600 },
  ];
  const calcOf = (c) => c.calc ?? 1;
  const types = [];
  for (let i = 0; i < S.types; i++) {
    const cat = categories[i % categories.length];
    const calc = calcOf(cat);
    const density = int(12, 40);
    const base = calc === 1 ? int(2200, 7000) : calc === 4 ? int(15, 450) : int(60, 400);
    const t = {
      id: id(),
      name:
        calc === 4
          ? pick(['سوستة', 'قماش تنجيد', 'خيط', 'غراء', 'بكر', 'كرتون']) + ' ' + (i + 1)
          : (calc === 1 ? 'سفنج ك' : calc === 2 ? 'لوح ك' : 'مرتبة ك') + density + '-' + (i + 1),
      code: (cat.start ?? 1) + i,
      price: base,
      cat: cat.id,
    };
    if (chance(0.7)) t.buy = Math.round(base * (0.6 + r() * 0.2));
    if (chance(0.5))
      t.tiers = [
        Math.round(base * 0.9),
        Math.round(base * 0.95),
        null,
        Math.round(base * 0.97),
        Math.round(base * 1.05),
      ];
    if (calc === 4) t.unit = pick(UNITS);
    if (calc === 3 && chance(0.2)) t.kilo = true;
    types.push(t);
  }
  const customers = [];
  for (let i = 0; i < S.customers; i++) {
    const c = {
      id: id(),
      name: (chance(0.4) ? pick(TRADE) + ' ' : '') + person() + (chance(0.5) ? ' - ' + pick(PLACES) : ''),
      code: i + 1,
    };
    if (chance(0.8)) c.phone = phone();
    if (chance(0.4)) c.tier = int(1, 5);
    if (chance(0.3)) c.opening = int(0, 40) * 500;
    if (chance(0.2)) c.limit = int(5, 60) * 1000;
    if (chance(0.1)) {
      c.disc = int(1, 7);
      c.dtype = chance(0.5) ? 'month' : 'inv';
      c.dsince = dayString(start, int(0, days - 1)).slice(0, 7);
    }
    if (chance(0.08)) {
      c.prices = {};
      for (let k = 0; k < int(1, 4); k++) {
        const t = pick(types);
        c.prices[t.name] = Math.round(t.price * (0.85 + r() * 0.1));
      }
    }
    if (chance(0.03)) c.arch = true;
    customers.push(c);
  }
  const suppliers = [];
  for (let i = 0; i < S.suppliers; i++) {
    const s = { id: id(), name: pick(SUPPLY) + ' ' + person() };
    if (chance(0.8)) s.phone = phone();
    if (chance(0.3)) s.opening = int(0, 30) * 1000;
    suppliers.push(s);
  }
  const employees = [];
  for (let i = 0; i < S.employees; i++) {
    const e = {
      id: id(),
      name: person(),
      title: pick(TITLES),
      salary: int(40, 160) * 50,
      hired: dayString(start, -int(30, 2000)),
    };
    if (chance(0.05)) e.ended = dayString(start, int(days / 2, days - 1));
    if (chance(0.05)) e.off = true;
    employees.push(e);
  }
  const vehicles = [
    {
      id: id(),
      name: 'ربع نقل ' + int(100, 999),
      plate: 'ن ق ل ' + int(1000, 9999),
    },
    {
      id: id(),
      name: 'جامبو ' + int(100, 999),
      plate: 'ط ب ع ' + int(1000, 9999),
    },
  ];
  const link = Math.min(customers.length, suppliers.length) > 2;
  if (link) {
    customers[1].link = suppliers[1].id;
    suppliers[1].link = customers[1].id;
  }

  const payment = () => {
    const p = {};
    const u = r();
    if (u < 0.12) p.pm = 'voda';
    else if (u < 0.2) p.pm = 'insta';
    else if (u < 0.26) {
      p.pm = 'cheque';
      if (chance(0.7)) p.chq = String(int(100000, 999999));
    }
    if (chance(0.6)) p.who = pick(WHOS.slice(0, 3));
    return p;
  };

  const lineOf = (t) => {
    const cat = categories.find((c) => c.id === t.cat);
    const calc = calcOf(cat);
    const qty = calc === 4 ? int(1, 60) : int(1, 25);
    const line = {
      dens: t.name,
      qty,
      w: 0,
      l: 0,
      h: 0,
      price: t.price,
      disc: 0,
    };
    if (calc === 4) line.u = t.unit || 'قطعة';
    else {
      line.w = pick([80, 90, 100, 120, 140, 160, 180, 200]);
      line.l = pick([190, 195, 200]);
      line.h = calc === 3 ? 0 : pick([2, 3, 5, 10, 15, 20, 25]);
      if (calc !== 1) line.m = calc;
    }
    if (chance(0.3)) line.code = String(t.code);
    if (chance(0.05)) line.disc = int(1, 10);
    if (chance(0.1)) line.price = Math.round(t.price * (0.9 + r() * 0.15));
    return { line, calc };
  };
  const lineAmount = ({ line, calc }) => {
    const measure = calc === 4 ? 0 : calc === 1 ? (line.w * line.l * line.h) / 1000000 : line.w / 100;
    return (calc === 4 ? 1 : measure) * line.price * (1 - line.disc / 100) * line.qty;
  };
  const totalOf = (priced, disc, vat, transport) => {
    const sub = priced.reduce((s, p) => s + Math.round(lineAmount(p)), 0);
    const after = sub * (1 - disc / 100);
    return Math.round(after + (vat ? after * 0.14 : 0) + transport);
  };

  const invoices = [];
  const quotes = [];
  const receipts = [];
  const purchases = [];
  const payouts = [];
  const cashbook = [];
  const rets = [];
  const xst = [];
  const mdisc = [];
  const fixes = [];
  const attendance = [];
  const advances = [];
  const advplan = [];
  const advded = [];
  const counts = [];
  const balance = new Map(customers.map((c) => [c.id, c.opening ?? 0]));
  const openInvoices = [];
  const series = { n: 0, f: 0, s: 0 };
  let retNo = { c: 0, s: 0 };
  let quoteNo = 0;

  // Spread each kind of record over the days; a day's records get ids in the order they are made.
  const perDay = (total) => {
    const out = new Array(days).fill(0);
    for (let i = 0; i < total; i++) out[Math.floor(r() * days)]++;
    return out;
  };
  const invDays = perDay(S.invoices);
  const recDays = perDay(S.receipts);
  const cashDays = perDay(S.cashbook);
  const purDays = perDay(S.purchases);
  const quoteDays = perDay(Math.ceil(S.invoices / 40));
  const retDays = perDay(Math.ceil(S.invoices / 80));
  const payDays = perDay(Math.ceil(S.purchases * 0.8));

  const active = customers.filter((c) => !c.arch);
  for (let d = 0; d < days; d++) {
    const date = dayString(start, d);
    for (let k = 0; k < invDays[d]; k++) {
      const c = pick(active);
      const n = int(1, 6) + (chance(0.25) ? 1 : 0);
      const priced = [];
      for (let j = 0; j < n; j++) priced.push(lineOf(pick(types)));
      const disc = c.dtype === 'inv' ? c.disc : chance(0.05) ? int(1, 5) : 0;
      const vat = chance(0.1);
      const transport = chance(0.15) ? int(1, 10) * 50 : 0;
      const total = totalOf(priced, disc, vat, transport);
      const cash = chance(0.25);
      const down = cash ? total : chance(0.4) ? Math.round(total * int(1, 9) * 0.1) : 0;
      const u = r();
      const ser = u < 0.1 ? 'f' : u < 0.15 ? 's' : '';
      series[ser || 'n'] += 1;
      const inv = {
        id: id(),
        no: series[ser || 'n'],
        ...(ser ? { ser } : {}),
        custId: c.id,
        date,
        cash,
        lines: priced.map((p) => p.line),
        disc,
        vat,
        transport,
        prev: balance.get(c.id),
        down,
        op: c.opening ?? 0,
        note: chance(0.1) ? pick(['تسليم بالمخزن', 'على حساب الشهر', 'توصيل للمعرض', 'مقاسات خاصة']) : '',
        ...(down > 0 ? payment() : {}),
      };
      invoices.push(inv);
      balance.set(c.id, balance.get(c.id) + total - down);
      if (total - down > 0) openInvoices.push({ inv, open: total - down });
    }
    for (let k = 0; k < recDays[d] && openInvoices.length; k++) {
      const at = Math.floor(r() * openInvoices.length);
      const o = openInvoices[at];
      const amount = Math.max(1, Math.min(o.open, Math.round(o.open * (0.3 + r() * 0.7))));
      receipts.push({ id: id(), invId: o.inv.id, amount, date, ...payment() });
      o.open -= amount;
      balance.set(o.inv.custId, balance.get(o.inv.custId) - amount);
      if (o.open <= 0) openInvoices.splice(at, 1);
    }
    for (let k = 0; k < quoteDays[d]; k++) {
      const c = pick(active);
      quotes.push({
        id: id(),
        no: ++quoteNo,
        custId: c.id,
        date,
        cash: false,
        lines: [lineOf(pick(types)).line, lineOf(pick(types)).line],
        disc: 0,
        vat: false,
        transport: 0,
        prev: 0,
        down: 0,
        op: 0,
        note: '',
      });
    }
    for (let k = 0; k < purDays[d]; k++) {
      const s = pick(suppliers);
      if (chance(0.3)) {
        purchases.push({
          id: id(),
          suppId: s.id,
          amount: int(5, 200) * 100,
          note: chance(0.5) ? 'مشتريات' : pick(SUPPLY),
          date,
        });
        continue;
      }
      const priced = [lineOf(pick(types)), lineOf(pick(types))];
      priced.forEach((p) => (p.line.price = Math.round(p.line.price * 0.7)));
      const amount = totalOf(priced, 0, false, 0);
      const cash = chance(0.3);
      const paid = cash ? amount : chance(0.3) ? Math.round(amount / 2) : 0;
      purchases.push({
        id: id(),
        suppId: s.id,
        amount,
        note: priced.map((p) => p.line.dens).join('، '),
        date,
        no: chance(0.7) ? String(int(1000, 99999)) : '',
        items: priced.map((p) => ({
          name: p.line.dens,
          unit: p.line.u || 'م³',
          qty: p.line.qty,
          price: p.line.price,
        })),
        paid,
        lines: priced.map((p) => p.line),
        disc: 0,
        vat: false,
        transport: 0,
        prev: 0,
        cash,
        ...(paid > 0 ? payment() : {}),
      });
    }
    for (let k = 0; k < payDays[d]; k++) {
      payouts.push({
        id: id(),
        suppId: pick(suppliers).id,
        amount: int(5, 150) * 100,
        date,
        ...payment(),
      });
    }
    for (let k = 0; k < cashDays[d]; k++) {
      const row = {
        id: id(),
        date,
        kind: chance(0.35) ? 'in' : 'out',
        amount: 0,
        note: '',
      };
      if (row.kind === 'in') {
        row.amount = int(2, 200) * 50;
        if (chance(0.7)) row.custId = pick(active).id;
        else row.from = person();
      } else {
        const u = r();
        if (u < 0.15 && employees.length) {
          row.cat = 'سلف';
          row.empId = pick(employees).id;
          row.amount = int(2, 20) * 50;
        } else if (u < 0.25) {
          row.cat = 'مورد';
          row.suppId = pick(suppliers).id;
          row.amount = int(5, 100) * 100;
        } else {
          row.cat = pick(CASH_OUT);
          row.amount = int(1, 80) * 25;
          row.note = chance(0.5) ? pick(['فاتورة شهر', 'تصليح ماكينة', 'نولون', 'بنزين', 'بوفيه']) : '';
        }
      }
      Object.assign(row, payment());
      cashbook.push(row);
    }
    for (let k = 0; k < retDays[d]; k++) {
      const kind = chance(0.7) ? 'c' : 's';
      const party = kind === 'c' ? pick(active) : pick(suppliers);
      const t = pick(types);
      const items = [
        {
          name: t.name,
          qty: int(1, 5),
          price: t.price,
          ...(chance(0.3) ? { code: String(t.code) } : {}),
        },
      ];
      const amount = items.reduce((s, x) => s + x.qty * x.price, 0);
      const ret = {
        id: id(),
        kind,
        pid: party.id,
        date,
        no: ++retNo[kind],
        items,
        amount,
        note: '',
      };
      rets.push(ret);
      xst.push({
        id: id(),
        kind: kind === 'c' ? 'customers' : 'suppliers',
        pid: party.id,
        date,
        text: 'مرتجع رقم ' + ret.no,
        debit: 0,
        credit: amount,
        ret: ret.id,
      });
    }
    // Attendance by exception: other hours, two periods, or an absence; Fridays off.
    const weekday = new Date(date + 'T00:00:00Z').getUTCDay();
    if (weekday !== 5) {
      for (const e of employees) {
        if (e.off || !chance(0.12)) continue;
        const u = r();
        const rec = { id: id(), empId: e.id, date, pairs: [] };
        if (u < 0.3) {
          rec.absent = true;
        } else if (u < 0.5) {
          rec.pairs = [
            { in: '09:00', out: '13:00' },
            { in: '14:00', out: pick(['17:00', '19:00', '21:00']) },
          ];
        } else {
          rec.pairs = [
            {
              in: pick(['08:00', '09:00', '09:30', '10:00']),
              out: pick(['15:00', '17:00', '18:00', '20:00', '22:00']),
            },
          ];
        }
        attendance.push(rec);
      }
    }
    // Month ends: salaries, instalments, monthly discounts, a stock count.
    if (dayString(start, d + 1).endsWith('-01')) {
      const month = date.slice(0, 7);
      for (const e of employees) {
        if (e.off) continue;
        cashbook.push({
          id: id(),
          date,
          kind: 'out',
          amount: e.salary,
          cat: 'مرتبات',
          empId: e.id,
          sal: month + '-01',
          note: 'مرتب ' + month,
        });
      }
      for (const p of advplan)
        advded.push({
          id: id(),
          planId: p.id,
          empId: p.empId,
          date,
          month,
          amount: p.inst,
        });
      if (employees.length && chance(0.5)) {
        const e = pick(employees);
        const total = int(4, 20) * 500;
        const plan = { id: id(), empId: e.id, date, total, inst: total / 4 };
        advplan.push(plan);
        cashbook.push({
          id: id(),
          date,
          kind: 'out',
          amount: total,
          cat: 'سلف',
          empId: e.id,
          planId: plan.id,
          note: 'سلفة بالتقسيط',
        });
      }
      for (const c of customers) {
        if (c.dtype !== 'month') continue;
        const base = int(0, 200) * 100;
        if (!base) continue;
        mdisc.push({
          id: id(),
          custId: c.id,
          month,
          base,
          pct: c.disc,
          amount: Math.round((base * c.disc) / 100),
          date,
          auto: true,
          seen: chance(0.8),
        });
      }
      counts.push({ id: id(), date, cat: -1, n: types.length });
      if (counts.length > 30) counts.shift();
    }
  }
  for (let i = 0; i < Math.min(40, employees.length * 2); i++) {
    advances.push({
      id: id(),
      empId: pick(employees).id,
      date: dayString(start, int(0, days - 1)),
      amount: int(1, 10) * 100,
    });
  }
  const cashInvoices = invoices.filter((x) => x.cash && x.disc > 0).slice(0, 5);
  for (const inv of cashInvoices) {
    fixes.push({
      id: id(),
      no: inv.no,
      from: inv.down + 10,
      to: inv.down,
      invId: inv.id,
      at: dayString(start, days - 1) + 'T10:00:00.000Z',
      why: 'المدفوع = الإجمالي قبل الخصم',
      seen: false,
    });
  }
  for (const t of types) {
    if (!chance(0.5)) continue;
    t.qty = int(0, 400);
    t.qid = next - 1;
  }

  return {
    customers,
    suppliers,
    categories,
    types,
    invoices,
    quotes,
    receipts,
    purchases,
    payouts,
    cashbook,
    rets,
    xst,
    mdisc,
    fixes,
    employees,
    attendance,
    advances,
    advplan,
    advded,
    counts,
    vehicles,
    whos: WHOS.slice(0, 3),
    next,
    invSt: { n: 1, f: 1, s: 1 },
    stn: { f: 'فواتير المعرض', s: 'فواتير الجملة' },
    stabs: { f: true, s: true },
    invtpl: 1,
    pp: { on: true },
    bk: {
      days: 7,
      auto: false,
      last: dayString(start, days - 1) + 'T09:00:00.000Z',
    },
    brand: {
      name: 'الفارنو لمستلزمات المراتب',
      sub: 'خامات وشاسيهات واسفنج وفوم',
    },
    dash: { hidden: [] },
  };
}

/** The large factory scaled to `invoices` invoices: every count in proportion, the same two years. */
export function scaledLarge(invoices) {
  const f = invoices / SIZES.large.invoices;
  const out = {};
  for (const [k, v] of Object.entries(SIZES.large)) out[k] = k === 'days' ? v : Math.max(1, Math.round(v * f));
  out.invoices = invoices;
  return out;
}

function main(argv) {
  const args = { seed: 1, size: 'small' };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--seed') args.seed = Number(argv[++i]);
    else if (argv[i] === '--size') args.size = argv[++i];
    else if (argv[i] === '--invoices') {
      // node tools/gen.mjs --invoices 80000: the large factory with that many invoices
      const n = Number(argv[++i]);
      if (!Number.isInteger(n) || n < 1) args.size = '';
      else {
        SIZES['n' + n] = scaledLarge(n);
        args.size = 'n' + n;
      }
    } else {
      process.stderr.write('usage: node tools/gen.mjs [--seed N] [--size tiny|small|medium|large | --invoices N]\n');
      process.exit(2);
    }
  }
  if (!Number.isFinite(args.seed) || !SIZES[args.size]) {
    process.stderr.write('usage: node tools/gen.mjs [--seed N] [--size tiny|small|medium|large | --invoices N]\n');
    process.exit(2);
  }
  process.stdout.write(JSON.stringify(generate(args.seed, args.size)));
}

if (import.meta.url === `file://${process.argv[1]}`) main(process.argv.slice(2));
