import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Rec } from './doc';
import { setLang } from './lang';
import {
  detectKind,
  fileParts,
  findItems,
  headerForm,
  importEdit,
  mapHeaders,
  FROM_DEFAULT,
  MSG,
  parseAmount,
  parseDate,
  parsePhone,
  planAll,
  planPart,
  TEMPLATE_ROWS,
  undoImport,
  type Added,
  type Item,
  type Kind,
  type Part,
} from './import';

describe('header normal form', () => {
  it.each([
    ['الإسم:', 'اسم'],
    ['اسم', 'اسم'],
    ['  رقم   الموبايل (اختياري)', 'رقم الموبايل'],
    ['الكميّة', 'كميه'],
    ['التـاريخ', 'تاريخ'],
    ['Name：', 'name'],
    ['الأصناف', 'اصناف'],
    ['مدين٢', 'مدين2'],
  ])('%s → %s', (text, form) => expect(headerForm(text)).toBe(form));
});

describe('header synonyms', () => {
  it.each<[Kind, string[], Record<string, number>]>([
    ['customers', ['الإسم:', 'رقم الموبايل (اختياري)', 'الرصيد'], { name: 0, phone: 1, bal: 2 }],
    ['customers', ['Customer', 'Mobile'], { name: 0, phone: 1 }],
    // the second pass: a longer header containing a word of four letters or more
    ['cash', ['التاريخ', 'إجمالي المبلغ'], { date: 0, amount: 1 }],
    // an exact word wins over a containing one, whatever the column order
    ['cash', ['المبلغ بالجنيه', 'المبلغ', 'تاريخ'], { date: 2, amount: 1 }],
    // "العميل" is the party of a statement line; its type column is "النوع"
    [
      'stmt',
      ['العميل', 'النوع', 'التاريخ', 'مدين', 'دائن'],
      { party: 0, ptype: 1, date: 2, debit: 3, credit: 4 },
    ],
    ['types', ['الصنف', 'سعر البيع', 'سعر الشراء', 'الكمية الحالية'], { name: 0, price: 1, buy: 2, qty: 3 }],
  ])('%s %j', (kind, row, want) => expect(mapHeaders(row, kind)).toEqual(want));
});

describe('amounts', () => {
  it.each<[string, number | null]>([
    ['', 0],
    ['1250', 1250],
    ['1,250.50', 1250.5],
    ['١٬٢٥٠٫٥', 1250.5],
    ['(300)', -300],
    ['-200', -200],
    [' 1 250 ', 1250],
    // a decimal comma is not read as a thousands comma: 1250,5 is not 12505
    ['1250,5', null],
    ['1.250,50', null],
    ['12abc', null],
    ['(-5)', null],
  ])('%j → %s', (text, n) => expect(parseAmount(text)).toBe(n));
});

describe('phones', () => {
  it.each([
    ['1001234567', '01001234567'],
    ['1001234567.0', '01001234567'],
    ['٠١٠٠ ١٢٣ ٤٥٦٧', '01001234567'],
    ['+20 100-123-4567', '+201001234567'],
    ['0223456789', '0223456789'],
    ['', ''],
  ])('%j → %j', (text, phone) => expect(parsePhone(text)).toBe(phone));
});

describe('dates', () => {
  it.each<[string, string, boolean?]>([
    ['2026-11-30', '2026-11-30'],
    ['2026/1/5 10:30', '2026-01-05'],
    ['30/11/26', '2026-11-30'],
    ['30.11.2026', '2026-11-30'],
    ['٣٠/١١/٢٠٢٦', '2026-11-30'],
    ['46356', '2026-11-30'],
    ['46356.75', '2026-11-30'],
    // a workbook in the 1904 date system counts its serials from 1904-01-01
    ['44894', '2026-11-30', true],
    ['19999', ''],
    ['80001', ''],
    ['31/11/2026', ''],
    ['2026-02-30', ''],
    ['2026-13-01', ''],
    ['13/13/2026', ''],
    ['20261130', ''],
    ['غدا', ''],
    ['', ''],
  ])('%j → %j', (text, day, d1904) => expect(parseDate(text, d1904)).toBe(day));

  it('counts serial days on the calendar, whatever the time zone', () => {
    // 45000 is 2023-03-15; 1 is too small to be a date at all
    expect(parseDate('45000')).toBe('2023-03-15');
    expect(parseDate('60000')).toBe('2064-04-08');
  });
});

const sheet = (name: string, rows: string[][]) => ({ name, rows });

describe('header row and data rows', () => {
  it('finds the header below a title, numbers rows as the sheet does and skips blank and example rows', () => {
    const s = sheet('x', [
      ['كشف عملاء المصنع'],
      [],
      ['الاسم', 'التليفون', 'الرصيد'],
      ['(مثال) محمد', '0100', '5'],
      ['  مثال: علي'],
      ['', '  ', ''],
      [' سعيد ', '', '10'],
    ]);
    expect(findItems(s, 'customers')).toEqual({
      items: [{ row: 7, f: { name: 'سعيد', phone: '', bal: '10' } }],
    });
  });

  it.each<[Kind, string]>([
    ['customers', MSG.noHeader],
    ['cash', MSG.noHeaderCash],
    ['stmt', MSG.noHeaderStmt],
  ])('a %s sheet without its headers fails', (kind, msg) => {
    expect(
      findItems(
        sheet('x', [
          ['a', 'b'],
          ['1', '2'],
        ]),
        kind,
      ),
    ).toEqual({ error: msg });
  });

  it('looks for the header only in the first twelve rows', () => {
    const rows = Array.from({ length: 12 }, () => ['عنوان']);
    expect(findItems(sheet('x', [...rows, ['الاسم'], ['علي']]), 'customers')).toEqual({
      error: MSG.noHeader,
    });
  });
});

describe('sheet kind', () => {
  it.each<[string, string[][], Kind | null]>([
    ['كشف حساب العملاء', [], 'stmt'],
    ['الخزنة', [], 'cash'],
    ['الأصناف', [['الاسم']], 'types'],
    ['Products', [], 'types'],
    ['العملاء', [], 'customers'],
    ['الموردين', [], 'suppliers'],
    ['Vendors', [], 'suppliers'],
    ['ورقة1', [['الاسم', 'التاريخ', 'مدين', 'دائن']], 'stmt'],
    ['ورقة1', [['التاريخ', 'وارد', 'منصرف']], 'cash'],
    ['ورقة1', [['الاسم', 'الوحدة']], 'types'],
    // by headers alone, a list of names is not told apart: customers or suppliers?
    ['ورقة1', [['الاسم', 'السعر']], null],
  ])('%s', (name, rows, kind) => expect(detectKind(sheet(name, rows))).toBe(kind));
});

describe('parts of a file', () => {
  const customers = sheet('العملاء', [['الاسم'], ['علي']]);
  const noHeader = sheet('الخزنة', [['a'], ['b']]);
  const odd = sheet('ملاحظات', [['x']]);
  const headerOnly = sheet('الموردين', [['الاسم']]);
  const items = (s = customers) => (findItems(s, 'customers') as { items: Item[] }).items;

  it.each<[string, Parameters<typeof fileParts>, string[], string]>([
    [
      'every sheet by its kind, the others named',
      [[customers, noHeader, odd], null],
      ['customers'],
      MSG.ignored + MSG.sheetPrefix('الخزنة') + MSG.noHeaderCash + ' | ' + MSG.unknownSheet('ملاحظات'),
    ],
    ['nothing to import: the first message', [[odd, noHeader], null], [], MSG.unknownSheet('ملاحظات')],
    ['headers without rows', [[headerOnly], null], [], MSG.noRows],
    ['no sheets in the one-file mode', [[], null], [], MSG.noRows],
    ['no sheets in a one-kind mode', [[], 'customers'], [], MSG.readError],
    // one kind: the sheet of that kind, else the first, without the sheet prefix
    ['one kind, its own sheet', [[odd, customers], 'customers'], ['customers'], ''],
    ['one kind, the first sheet', [[noHeader], 'customers'], [], MSG.noHeader],
  ])('%s', (_, args, kinds, red) => {
    const r = fileParts(...args);
    expect(r.parts.map((p) => p.kind)).toEqual(kinds);
    expect(r.red).toBe(red);
    if (kinds.length) expect(r.parts[0].items).toEqual(items());
  });

  it('names in English the sheets of a workbook that names none, and keeps the names a file gives', () => {
    // the reader names the sheets of such a workbook "ورقة 1", "ورقة 2", ...
    const unnamed = [
      sheet('ورقة 1', [['a']]),
      sheet('ورقة 12', [
        ['التاريخ', 'وارد'],
        ['x', '1'],
      ]),
    ];
    const named = [sheet('ورقة العملاء', [['a']]), sheet('ورقة 3 قديمة', [['a']])];
    setLang('en');
    try {
      expect(fileParts(unnamed, null).red).toContain('Could not tell what sheet «Sheet 1» is.');
      expect(MSG.sheetPrefix('ورقة 12')).toBe('Sheet «Sheet 12»: ');
      expect(named.map((s) => MSG.sheetPrefix(s.name))).toEqual([
        'Sheet «ورقة العملاء»: ',
        'Sheet «ورقة 3 قديمة»: ',
      ]);
    } finally {
      setLang('ar');
    }
    // in Arabic the name shows as the reader gave it
    expect(MSG.sheetPrefix('ورقة 12')).toBe('ورقة «ورقة 12»: ');
  });
});

// ---- plans ----

function items(rows: Record<string, string>[]): Item[] {
  return rows.map((f, i) => ({ row: i + 2, f }));
}

/** A small factory: two customers (one coded 5), a supplier, two categories, three types, cash and statement lines. */
function fixture(): Doc {
  return {
    ...emptyDoc(),
    customers: [
      { id: 1, name: 'أحمد علي', code: 5 },
      { id: 2, name: 'Sara  Store', code: 1 },
    ],
    suppliers: [
      { id: 3, name: 'مصنع النيل' },
      { id: 4, name: 'أحمد علي' },
    ],
    categories: [
      { id: 10, name: 'سفنج', start: 100 },
      { id: 11, name: 'مراتب' },
    ],
    types: [
      { id: 20, name: 'سفنج 25', code: 100, cat: 10 },
      { id: 21, name: 'مرتبة', code: 7, cat: 11 },
      { id: 22, name: 'قديم' }, // no code: counts its id
    ],
    cashbook: [{ id: 30, date: '2026-11-01', kind: 'in', amount: 500, custId: 2, note: 'دفعة' }],
    xst: [
      { id: 31, kind: 'customers', pid: 2, date: '2026-10-01', text: 'فاتورة 1', debit: 3000, credit: 0 },
    ],
    next: 40,
  };
}

const notes = (list: { row: number; msg: string }[]) => list.map((n) => [n.row, n.msg]);

describe('customers and suppliers plan', () => {
  it('adds new names with codes and openings, skips existing ones and lists errors', () => {
    const p = planPart(fixture(), {
      kind: 'customers',
      sheet: 'العملاء',
      items: items([
        { name: 'محمود', phone: '1001234567', bal: '1,500' },
        { name: 'sara store', phone: '', bal: '' },
        { name: '', phone: '0100', bal: '' },
        { name: 'كريم', phone: '', bal: 'كتير' },
        { name: 'محمود ', phone: '', bal: '' },
        { name: 'هاني', phone: '', bal: '(200)' },
      ]),
    });
    expect(p.add).toEqual([
      { id: 40, name: 'محمود', phone: '01001234567', opening: 1500, code: 6 },
      { id: 41, name: 'هاني', phone: '', opening: -200, code: 7 },
    ]);
    expect(notes(p.skipped)).toEqual([
      [3, MSG.exists],
      [6, MSG.exists],
    ]);
    expect(notes(p.errors)).toEqual([
      [4, MSG.emptyName],
      [5, MSG.badBal],
    ]);
  });

  it('gives suppliers no code and no opening of 0', () => {
    const p = planPart(fixture(), {
      kind: 'suppliers',
      sheet: 's',
      items: items([{ name: 'جديد', phone: '', bal: '0' }]),
    });
    expect(p.add).toEqual([{ id: 40, name: 'جديد', phone: '' }]);
  });
});

describe('item types plan', () => {
  const plan = (rows: Record<string, string>[]) =>
    planPart(fixture(), {
      kind: 'types',
      sheet: 'الأصناف',
      items: items(
        rows.map((r) => ({ name: '', cat: '', unit: '', price: '', buy: '', qty: '', code: '', ...r })),
      ),
    });

  it('keeps a free code, allocates the rest by category start and lists taken codes as changed', () => {
    const p = plan([
      { name: 'سفنج 30', cat: 'سفنج', unit: 'متر مكعب', price: '2300', buy: '2200', qty: '10' },
      { name: 'مخدة', code: '50', unit: 'قطعة', price: '80' },
      { name: 'مرتبة طبية', cat: 'مراتب', code: '7' },
      { name: 'وسادة', code: '50' },
    ]);
    expect(p.add).toEqual([
      {
        id: 40,
        name: 'سفنج 30',
        price: 2300,
        code: 101,
        unit: 'متر مكعب',
        cat: 10,
        buy: 2200,
        tiers: [null, null, null, null, null],
        qty: 10,
        qid: 40,
      },
      { id: 41, name: 'مخدة', price: 80, code: 50, unit: 'قطعة', tiers: [null, null, null, null, null] },
      // no start number: one above the highest code of all types (101 given to the first row)
      { id: 42, name: 'مرتبة طبية', price: 0, code: 102, cat: 11, tiers: [null, null, null, null, null] },
      { id: 43, name: 'وسادة', price: 0, code: 103, tiers: [null, null, null, null, null] },
    ]);
    expect(notes(p.changed)).toEqual([
      [4, MSG.codeChanged(7, 102)],
      [5, MSG.codeChanged(50, 103)],
    ]);
  });

  it('raises an allocated code past codes already taken', () => {
    const doc = fixture();
    doc.types = [...doc.types, { id: 23, name: 'x', code: 101, cat: 11 }];
    const p = planPart(doc, {
      kind: 'types',
      sheet: 't',
      items: items([{ name: 'سفنج 40', cat: 'سفنج', unit: '', price: '', buy: '', qty: '', code: '' }]),
    });
    expect(p.add[0].code).toBe(102);
  });

  it.each<[Record<string, string>, string]>([
    [{ name: 'سفنج 25' }, MSG.exists],
    [{ name: 'a', cat: 'كراسي' }, MSG.noCat('كراسي')],
    [{ name: 'a', unit: 'جالون' }, MSG.badUnit('جالون')],
    [{ name: 'a', price: '(300)' }, MSG.badPrice],
    [{ name: 'a', buy: 'x' }, MSG.badBuy],
    [{ name: 'a', qty: '1,5' }, MSG.badQty],
    [{ name: 'a', code: '2.5' }, MSG.badCode],
    [{ name: 'a', code: '0' }, MSG.badCode],
  ])('%j: %s', (row, msg) => {
    const p = plan([row]);
    expect(p.add).toEqual([]);
    expect([...p.errors, ...p.skipped].map((e) => e.msg)).toEqual([msg]);
  });
});

describe('cash plan', () => {
  const row = (r: Record<string, string>) => ({
    date: '2026-11-05',
    kind: '',
    amount: '',
    in: '',
    out: '',
    cust: '',
    supp: '',
    cat: '',
    from: '',
    note: '',
    ...r,
  });
  const plan = (rows: Record<string, string>[], doc = fixture()) =>
    planPart(doc, { kind: 'cash', sheet: 'الخزنة', items: items(rows.map(row)) });

  it.each<[Record<string, string>, Partial<Rec>]>([
    [
      { kind: 'قبض', amount: '500', cust: ' أحمد  علي' },
      { kind: 'in', amount: 500, custId: 1 },
    ],
    [
      { kind: 'وارد', amount: '100' },
      { kind: 'in', amount: 100, from: FROM_DEFAULT },
    ],
    [
      { kind: 'receipt', amount: '100', note: 'بيع خردة' },
      { kind: 'in', from: 'بيع خردة' },
    ],
    [
      { in: '250', from: 'بنك' },
      { kind: 'in', amount: 250, from: 'بنك' },
    ],
    [
      { out: '300', supp: 'مصنع النيل' },
      { kind: 'out', amount: 300, cat: 'مورد', suppId: 3 },
    ],
    // an empty kind with a negative amount is a payment
    [
      { amount: '-200', cat: 'كهربا ومياه' },
      { kind: 'out', amount: 200, cat: 'أخرى', note: 'كهربا ومياه' },
    ],
    [
      { kind: 'صرف', amount: '90', cat: 'إيجار' },
      { kind: 'out', cat: 'إيجار' },
    ],
    [
      { kind: '-', amount: '90', cat: 'بنزين', note: 'عربية' },
      { cat: 'أخرى', note: 'بنزين - عربية' },
    ],
    [{ date: '46356', kind: 'قبض', amount: '5' }, { date: '2026-11-30' }],
  ])('%j', (r, want) => {
    const p = plan([r]);
    expect(p.errors).toEqual([]);
    expect(p.add[0]).toMatchObject({ id: 40, ...want });
  });

  it.each<[Record<string, string>, string]>([
    [{ date: 'امبارح', amount: '5', kind: 'قبض' }, MSG.badDate],
    [{ in: '500', out: '200' }, MSG.inAndOut],
    [{ in: 'x' }, MSG.badAmount],
    [{ amount: 'x', kind: 'قبض' }, MSG.badAmount],
    // a reversal in a column that says the direction is not booked as money received
    [{ in: '-500' }, MSG.notPositive],
    [{ kind: 'قبض', amount: '-500' }, MSG.notPositive],
    [{ kind: 'تحويل', amount: '5' }, MSG.badKind('تحويل')],
    [{ amount: '5' }, MSG.noKind],
    [{ kind: 'قبض', amount: '0' }, MSG.notPositive],
    [{}, MSG.notPositive],
    [{ kind: 'قبض', amount: '5', supp: 'مصنع النيل' }, MSG.receiptFromSupplier],
    [{ kind: 'قبض', amount: '5', cust: 'مجهول' }, MSG.noCustomer('مجهول')],
    [{ kind: 'صرف', amount: '5', supp: 'مجهول' }, MSG.noSupplier('مجهول')],
    [{ kind: 'صرف', amount: '5', cat: 'مورد' }, MSG.supplierCatNoName],
  ])('%j fails: %s', (r, msg) => {
    const p = plan([r]);
    expect(p.add).toEqual([]);
    expect(p.errors.map((e) => e.msg)).toEqual([msg]);
  });

  it('lets each existing entry absorb one identical row, keyed with the category', () => {
    const same = { date: '2026-11-01', kind: 'قبض', amount: '500', cust: 'sara store', note: 'دفعة' };
    const p = plan([
      same,
      same,
      { kind: 'صرف', amount: '70', cat: 'نقل' },
      { kind: 'صرف', amount: '70', cat: 'غاز' },
    ]);
    expect(notes(p.skipped)).toEqual([[2, MSG.cashExists]]);
    expect(p.add.map((r) => [r.kind, r.amount, r.cat])).toEqual([
      ['in', 500, undefined],
      ['out', 70, 'نقل'],
      ['out', 70, 'غاز'],
    ]);
    expect(p.summary).toBe('وارد 500 · منصرف 140');
  });

  it('adds nothing when the same file is imported a second time', () => {
    const rows: Record<string, string>[] = [
      { kind: 'قبض', amount: '1,250.5', cust: 'أحمد علي' },
      { kind: 'صرف', amount: '40', cat: 'بنزين' },
      { kind: 'صرف', amount: '40', cat: 'بنزين' },
    ];
    const once = planAll(fixture(), [{ kind: 'cash', sheet: 'c', items: items(rows.map(row)) }]).doc;
    const again = plan(rows, once);
    expect(again.add).toEqual([]);
    expect(again.skipped).toHaveLength(3);
  });
});

describe('statement lines plan', () => {
  const row = (r: Record<string, string>) => ({
    party: 'sara store',
    ptype: '',
    date: '2026-11-02',
    text: '',
    debit: '',
    credit: '',
    ...r,
  });
  const plan = (rows: Record<string, string>[]) =>
    planPart(fixture(), { kind: 'stmt', sheet: 'كشف حساب', items: items(rows.map(row)) });

  it('adds lines by party name, skips totals silently and duplicates with a note', () => {
    const p = plan([
      { debit: '1,000', text: 'فاتورة 2' },
      { party: 'مصنع النيل', credit: '250' },
      { party: 'أحمد علي', ptype: 'مورد', debit: '10' },
      { party: 'الإجمالي', date: '' },
      { party: '', text: 'المجموع', date: '' },
      { text: 'فاتورة 1', date: '1/10/2026', debit: '3000', credit: '0' },
    ]);
    expect(p.add).toEqual([
      { id: 40, kind: 'customers', pid: 2, date: '2026-11-02', text: 'فاتورة 2', debit: 1000, credit: 0 },
      { id: 41, kind: 'suppliers', pid: 3, date: '2026-11-02', text: 'دائن', debit: 0, credit: 250 },
      { id: 42, kind: 'suppliers', pid: 4, date: '2026-11-02', text: 'مدين', debit: 10, credit: 0 },
    ]);
    expect(p.errors).toEqual([]);
    expect(notes(p.skipped)).toEqual([[7, MSG.stmtExists]]);
    expect(p.summary).toBe('3 حساب · مدين 1,010 · دائن 250');
  });

  it.each<[Record<string, string>, string]>([
    [{ party: '' }, MSG.emptyName],
    [{ date: '31/11/2026', debit: '1' }, MSG.badDate],
    [{ debit: '-5' }, MSG.badDebitCredit],
    [{ debit: 'x' }, MSG.badDebitCredit],
    [{ debit: '0' }, MSG.bothZero],
    [{ debit: '5', credit: '5' }, MSG.bothSet],
    [{ party: 'أحمد علي', debit: '5' }, MSG.bothParties],
    [{ party: 'مجهول', debit: '5' }, MSG.noParty('مجهول', 'both')],
    [{ party: 'مصنع النيل', ptype: 'عميل', debit: '5' }, MSG.noParty('مصنع النيل', 'customers')],
    [{ party: 'sara store', ptype: 's', debit: '5' }, MSG.noParty('sara store', 'suppliers')],
  ])('%j fails: %s', (r, msg) => {
    const p = plan([r]);
    expect(p.add).toEqual([]);
    expect(p.errors.map((e) => e.msg)).toEqual([msg]);
  });
});

describe('a whole import', () => {
  const parts: Part[] = [
    // given out of order: the statement and cash sheets name customers added by the same file
    {
      kind: 'stmt',
      sheet: 'كشف حساب',
      items: items([{ party: 'جديد', ptype: '', date: '2026-11-01', text: '', debit: '100', credit: '' }]),
    },
    {
      kind: 'cash',
      sheet: 'الخزنة',
      items: items([
        {
          date: '2026-11-03',
          kind: 'قبض',
          amount: '60',
          in: '',
          out: '',
          cust: 'جديد',
          supp: '',
          cat: '',
          from: '',
          note: '',
        },
      ]),
    },
    { kind: 'customers', sheet: 'العملاء', items: items([{ name: 'جديد', phone: '', bal: '' }]) },
    {
      kind: 'types',
      sheet: 'الأصناف',
      items: items([{ name: 'كرسي', cat: '', unit: '', price: '5', buy: '', qty: '3', code: '' }]),
    },
  ];

  it('plans the kinds in order on the document the earlier ones leave, as the confirming edit does', () => {
    const { plans, doc } = planAll(fixture(), parts);
    expect(plans.map((p) => [p.plan.kind, p.plan.add.length, p.plan.errors.length])).toEqual([
      ['customers', 1, 0],
      ['types', 1, 0],
      ['cash', 1, 0],
      ['stmt', 1, 0],
    ]);
    let added: Added | null = null;
    const out = importEdit(parts, (a) => (added = a))(fixture());
    expect(out).toEqual(doc);
    expect(out.next).toBe(44);
    expect(added).toEqual({ customers: [40], suppliers: [], types: [41], cash: [42], stmt: [43] });
  });

  it('undoes the import, keeping what others used since', () => {
    let added!: Added;
    const imported = importEdit(parts, (a) => (added = a))(fixture());
    const base = fixture();
    const clean = undoImport(added)(imported);
    expect(clean.customers).toEqual(base.customers);
    expect(clean.types).toEqual(base.types);
    expect(clean.cashbook).toEqual(base.cashbook);
    expect(clean.xst).toEqual(base.xst);

    // since the import: an invoice for the new customer selling the new item type
    const used = {
      ...imported,
      invoices: [{ id: 50, custId: 40, lines: [{ dens: 'كرسي', qty: 1 }] }],
    };
    const kept = undoImport(added)(used);
    expect(kept.customers.map((c) => c.id)).toEqual([1, 2, 40]);
    expect(kept.cashbook.map((c) => c.id)).toEqual([30]);

    // an item type counted since is kept too
    const counted = { ...imported, types: imported.types.map((t) => (t.id === 41 ? { ...t, qid: 60 } : t)) };
    expect(undoImport(added)(counted).types.map((t) => t.id)).toEqual([20, 21, 22, 41]);
  });
});

describe('templates', () => {
  it('hold a header row each kind recognises and an example row it skips', () => {
    for (const [kind, rows] of Object.entries(TEMPLATE_ROWS) as [Kind, string[][]][]) {
      expect(findItems(sheet('x', rows), kind)).toEqual({ items: [] });
      expect(rows[1][0].startsWith('(مثال) ')).toBe(true);
    }
  });

  it('in English keep the Arabic column words and write the example in English, still skipped', () => {
    const arabic = Object.fromEntries(Object.entries(TEMPLATE_ROWS).map(([k, rows]) => [k, rows[0]]));
    setLang('en');
    try {
      for (const [kind, rows] of Object.entries(TEMPLATE_ROWS) as [Kind, string[][]][]) {
        expect(rows[0]).toEqual(arabic[kind]);
        expect(rows[1][0].startsWith('(example) ')).toBe(true);
        // the unit is one of the program's units as the document keeps them
        expect(rows[1].filter((c) => /[\u0600-\u06ff]/.test(c))).toEqual(
          kind === 'types' ? ['متر مكعب'] : [],
        );
        expect(findItems(sheet('x', rows), kind)).toEqual({ items: [] });
      }
    } finally {
      setLang('ar');
    }
  });

  it('skips an example row by its mark, and reads a real name that starts with the word', () => {
    const rows = [['الاسم'], ['(مثال) أ'], ['مثال: ب'], ['( Example ) c'], ['Example Trading'], ['example']];
    expect(findItems(sheet('x', rows), 'customers')).toEqual({
      items: [
        { row: 5, f: expect.objectContaining({ name: 'Example Trading' }) },
        { row: 6, f: expect.objectContaining({ name: 'example' }) },
      ],
    });
  });
});
