import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Rec } from './doc';
import {
  hdSheet,
  layoutOf,
  letterhead,
  setTemplate,
  sheetLogo,
  skinTitle,
  stdSheet,
  templateOptions,
  ysSheet,
} from './sheet';

const volumeLine = { dens: 'سوبر', qty: 2, w: 160, l: 200, h: 20, price: 2300, disc: 5 };
const widthLine = { dens: 'لباد', qty: 3, w: 160, l: 0, h: 0, price: 85, disc: 0, m: 3 };
const unitLine = { dens: 'مخدة', qty: 4, w: 0, l: 0, h: 0, price: 150, disc: 0, u: 'قطعة' };

function docWith(more: Partial<Doc>): Doc {
  return {
    ...emptyDoc(),
    customers: [
      { id: 1, name: 'أحمد سمير', code: 7, phone: ' 0100 ' },
      { id: 2, name: 'بدون كود' },
    ],
    suppliers: [{ id: 3, name: 'مورد الخامات' }],
    ...more,
  };
}

const invoice: Rec = {
  id: 50,
  no: 2001,
  ser: 'f',
  custId: 1,
  date: '2026-03-05',
  cash: false,
  lines: [volumeLine],
  disc: 10,
  vat: true,
  transport: 100,
  prev: 500,
  down: 300,
  note: ' تسليم المخزن ',
};

describe('standard sheet of a sales invoice', () => {
  const doc = docWith({ invoices: [invoice], receipts: [{ id: 60, invId: 50, amount: 200 }] });
  const s = stdSheet(doc, invoice, 'sale');

  it('shows the top band, the party strip and the line', () => {
    expect(s.title).toEqual({ label: 'فاتورة فوم', value: 'رقم 2001' });
    expect(skinTitle(s.title)).toEqual({ label: 'رقم الفاتورة', value: '2001' });
    expect(s.type).toEqual({ label: 'نوع البيع', value: 'آجل' });
    expect(s.party).toEqual({ code: '7', name: 'أحمد سمير', phone: '0100' });
    expect(s.note).toBe('تسليم المخزن');
    expect(s.lines).toEqual([
      {
        qty: '2',
        w: '160',
        l: '200',
        h: '20',
        dens: 'سوبر',
        price: '2,300 / م³',
        disc: '5%',
        unit: '1,398',
        amount: '2,797',
      },
    ]);
  });

  it('sums up with the discount value, the volume, VAT, previous balance and what was paid', () => {
    expect(s.grid.map((c) => [c.label, c.value])).toEqual([
      ['خصم', '10%'],
      ['قيمة الخصم', '280'],
      ['إجمالي الحجم م³', '1.28'],
      ['إجمالي الفاتورة', '2,797'],
      ['قيمة الفاتورة', '2,970'],
      ['حساب سابق', '500'],
      ['نقل', '100'],
      ['تنزيل دفعة', '500'],
      ['ضريبة 14% (مشمولة)', '352.42'],
    ]);
    // 2970 + 500 − 300 − 200
    expect(s.final).toEqual({ label: 'إجمالي الحساب', value: '2,970 ج.م' });
    expect(s.words).toBe('المبلغ كتابة: ألفان وتسعمائة وسبعون جنيهاً لا غير.');
  });

  it('shows the width and unit lines with their units and empty measures', () => {
    const inv = { ...invoice, lines: [widthLine, unitLine], vat: false };
    const lines = stdSheet(doc, inv, 'sale').lines;
    expect(lines.map((l) => [l.w, l.l, l.h, l.price, l.disc, l.amount])).toEqual([
      ['160', '0', '', '85 / متر', '', '408'],
      ['', '', '', '150 / قطعة', '', '600'],
    ]);
    expect(stdSheet(doc, inv, 'sale').grid.some((c) => c.cls === 'fa-vat')).toBe(false);
  });

  it('shows 0 paid for an invoice without down payment or receipts', () => {
    const inv = { ...invoice, id: 51, down: 0 };
    expect(stdSheet(docWith({}), inv, 'sale').grid.find((c) => c.label === 'تنزيل دفعة')?.value).toBe('0');
  });
});

describe('standard sheet of a quote and a purchase', () => {
  it('a quote has no previous balance or payment, and its final band is the total', () => {
    const quote: Rec = { ...invoice, ser: undefined, no: 4, prev: 0, down: 0 };
    const s = stdSheet(docWith({}), quote, 'quote');
    expect(s.title).toEqual({ label: 'بيان بيع رقم', value: '4' });
    expect(s.type).toEqual({ label: 'النوع', value: 'عرض سعر' });
    expect(s.grid.map((c) => c.label)).not.toContain('حساب سابق');
    expect(s.grid.map((c) => c.label)).not.toContain('تنزيل دفعة');
    expect(s.final).toEqual({ label: 'الإجمالي', value: '2,970 ج.م' });
  });

  it.each([
    ['A-17', 'A-17'],
    ['', '90'],
  ])(
    'a purchase with supplier number %j is titled %j and takes the supplier and its paid amount',
    (no, shown) => {
      const p: Rec = {
        id: 90,
        suppId: 3,
        no,
        date: '2026-01-01',
        cash: true,
        lines: [unitLine],
        prev: 0,
        paid: 600,
      };
      const s = stdSheet(docWith({}), p, 'purchase');
      expect(s.title).toEqual({ label: 'فاتورة شراء رقم', value: shown });
      expect(s.type).toEqual({ label: 'نوع الشراء', value: 'نقدي' });
      expect(s.party.name).toBe('مورد الخامات');
      expect(s.party.code).toBe('1');
      expect(s.final.value).toBe('0 ج.م');
    },
  );
});

describe('layout and logo', () => {
  it.each<[Rec, 'sale' | 'quote' | 'purchase', string]>([
    [{ id: 1 }, 'sale', 'std'],
    [{ id: 1, tpl: 'dovani' }, 'sale', 'dovani'],
    [{ id: 1, tpl: 'zilaf' }, 'sale', 'zilaf'],
    [{ id: 1, tpl: 'dovani' }, 'quote', 'std'],
    [{ id: 1, tpl: 'zilaf' }, 'purchase', 'std'],
  ])('%j as %s uses %s', (rec, kind, layout) => {
    expect(layoutOf(rec, kind)).toBe(layout);
  });

  const [FACTORY, F_LOGO, N_LOGO] = ['data:image/png;base64,RkE=', 'data:image/png;base64,Rg==', 'blob:n'];
  const doc = docWith({ brand: { logo: FACTORY, logos: { f: F_LOGO, n: N_LOGO } } });
  it.each<[Rec, 'sale' | 'quote' | 'purchase', string]>([
    [{ id: 1, ser: 'f' }, 'sale', F_LOGO],
    [{ id: 1, ser: 's' }, 'sale', FACTORY],
    [{ id: 1 }, 'sale', N_LOGO],
    [{ id: 1, ser: 'f' }, 'purchase', FACTORY],
  ])('%j as %s shows %s', (rec, kind, logo) => {
    expect(sheetLogo(doc, rec, kind)).toBe(logo);
  });
  it('never shows a picture from an outside address', () => {
    const outside = docWith({ brand: { logo: 'http://example.com/a.png', logos: { f: 'https://x/f.png' } } });
    expect(sheetLogo(outside, { id: 1, ser: 'f' }, 'sale')).toBe('');
  });
  it('is empty without any logo', () => {
    expect(sheetLogo(docWith({}), { id: 1 }, 'sale')).toBe('');
  });
});

describe('second template sheet', () => {
  it('fills the table to 15 rows and leaves an unpaid payment empty', () => {
    const inv: Rec = {
      ...invoice,
      tpl: 'dovani',
      lines: [volumeLine, widthLine, unitLine],
      down: 0,
      disc: 0,
    };
    const s = ysSheet(docWith({}), inv);
    expect(s.rows).toHaveLength(15);
    expect(s.rows.filter((r) => r === null)).toHaveLength(12);
    expect(s.rows.slice(0, 3).map((r) => [r?.item, r?.unit, r?.h])).toEqual([
      ['فوم سوبر', 'متر مكعب', '20'],
      ['فوم لباد', 'متر مكعب', ''],
      ['مخدة', 'قطعة', ''],
    ]);
    expect([s.date, s.no]).toEqual(['5/3/2026', '02001']);
    expect(Object.fromEntries(s.foot.map((c) => [c.label, c.value]))).toMatchObject({
      'إجمالي الفاتورة': '3,805',
      خصم: '',
      نقل: '100',
      دفعة: '',
    });
  });

  it('writes the discount as % and the number', () => {
    const s = ysSheet(docWith({}), { ...invoice, tpl: 'dovani', disc: 10 });
    expect(s.foot.find((c) => c.label === 'خصم')?.value).toBe('%10');
  });
});

describe('delivery note', () => {
  const note: Rec = {
    id: 70,
    no: 1,
    custId: 2,
    date: '2026-03-05',
    tpl: 'zilaf',
    lines: [
      { dens: 'لباد', qty: 3, w: 160, l: 200, h: 0, price: 85, disc: 0 },
      { dens: 'فضلة', qty: 7, w: 0, l: 0, h: 0, price: 42.5, disc: 0, k: true },
    ],
    transport: 0,
    prev: 100,
    down: 0,
  };
  const s = hdSheet(docWith({}), note);

  it('shows the weekday, the padded number and the customer by position code', () => {
    expect([s.weekday, s.date, s.title]).toEqual(['الخميس', '05/03/2026', 'إذن تسليم 00001']);
    expect(s.party).toEqual({ code: '2', name: 'بدون كود', phone: '' });
  });

  it('prices by width and by kilogram', () => {
    expect(s.lines.map((l) => [l.n, l.qty, l.w, l.l, l.piece, l.amount])).toEqual([
      ['1', '3', '160', '200', '136', '408'],
      ['2', '7 كجم', '', '', '42.5', '298'],
    ]);
    expect(s.totals.map((c) => [c.label, c.value])).toEqual([
      ['إجمالي الفاتورة', '706'],
      ['نقل', ''],
      ['رصيد سابق', '100'],
      ['تنزيل دفعة', ''],
      ['إجمالي الحساب', '806'],
    ]);
  });
});

describe('sheets printed in English', () => {
  const doc = docWith({ invoices: [invoice], receipts: [{ id: 60, invId: 50, amount: 200 }] });

  it('prints the fixed texts in English and keeps names, notes and figures as they are', () => {
    const s = stdSheet(doc, invoice, 'sale', 'en');
    expect(s.title).toEqual({ label: 'Foam invoice', value: 'No. 2001' });
    expect(skinTitle(s.title, 'en')).toEqual({ label: 'Invoice no.', value: '2001' });
    expect(s.type).toEqual({ label: 'Sale type', value: 'Credit' });
    // the customer's name, the item type and the note are the user's and stay Arabic
    expect([s.party.name, s.lines[0].dens, s.note]).toEqual(['أحمد سمير', 'سوبر', 'تسليم المخزن']);
    expect(s.lines[0].price).toBe('2,300 / m³');
    expect(s.grid.map((c) => c.label)).toContain('VAT 14% (included)');
    expect(s.final).toEqual({ label: 'Account total', value: '2,970 EGP' });
    // no English form of the words exists: the amount is written in Arabic words
    expect(s.words).toBe('Amount in words: ألفان وتسعمائة وسبعون جنيهاً لا غير.');
  });

  it('prints a stored unit in English and a renamed tab as the factory named it', () => {
    const inv = { ...invoice, lines: [widthLine, unitLine], vat: false };
    const renamed = docWith({ stn: { f: 'فاتورة المعرض' } });
    expect(stdSheet(doc, inv, 'sale', 'en').lines.map((l) => l.price)).toEqual(['85 / m', '150 / Piece']);
    expect(stdSheet(renamed, inv, 'sale', 'en').title.label).toBe('فاتورة المعرض');
    expect(stdSheet(renamed, { ...inv, ser: 's' }, 'sale', 'en').title.label).toBe('Sponge invoice');
    // the document keeps its Arabic unit
    expect(unitLine.u).toBe('قطعة');
  });

  it('prints the second template and the delivery note in English', () => {
    const ys = ysSheet(docWith({}), { ...invoice, tpl: 'dovani', lines: [volumeLine, unitLine] }, 'en');
    expect(ys.rows.slice(0, 2).map((r) => [r?.item, r?.unit])).toEqual([
      ['Foam سوبر', 'Cubic metre'],
      ['مخدة', 'Piece'],
    ]);
    expect(ys.foot.map((c) => c.label)).toEqual([
      'Invoice total',
      'Discount',
      'Transport',
      'Previous balance',
      'Payment',
      'Account total',
    ]);
    const hd = hdSheet(
      docWith({}),
      {
        id: 70,
        no: 1,
        custId: 2,
        date: '2026-03-05',
        tpl: 'zilaf',
        lines: [{ dens: 'فضلة', qty: 7, price: 42.5, k: true }],
      },
      'en',
    );
    expect([hd.weekday, hd.date, hd.title, hd.lines[0].qty]).toEqual([
      'Thursday',
      '05/03/2026',
      'Delivery note 00001',
      '7 kg',
    ]);
  });
});

describe('invoice template setting', () => {
  it('offers the third template only while it is stored', () => {
    expect(templateOptions('').map((o) => o.label)).toEqual(['القالب القياسي', 'قالب الدوفاني']);
    expect(templateOptions('zilaf').map((o) => o.value)).toEqual(['', 'dovani', 'zilaf']);
  });

  it('stores the choice in the brand and the standard one as nothing', () => {
    const d = setTemplate('dovani')(docWith({ brand: { name: 'م' } }));
    expect(d.brand).toEqual({ name: 'م', template: 'dovani' });
    expect(setTemplate('')(d).brand).toEqual({ name: 'م' });
  });
});

describe('letterhead', () => {
  it.each([
    ['no brand: the built-in name and line', {}, { name: 'N', sub: 'S', addr: '', phone: '', tax: '' }],
    [
      'the factory data, trimmed',
      { brand: { name: 'مصنع', addr: ' 5 ش النصر ', phone: ' 0100 ', tax: ' 123-456-789 ' } },
      { name: 'مصنع', sub: '', addr: '5 ش النصر', phone: '0100', tax: '123-456-789' },
    ],
    [
      'blank or unreadable extras are not set',
      { brand: { name: ' ', sub: 'x', addr: '  ', tax: 5 } },
      { name: 'N', sub: 'x', addr: '', phone: '', tax: '' },
    ],
  ])('%s', (_, more, out) => expect(letterhead(docWith(more), 'N', 'S')).toEqual(out));
});
