import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Rec } from './doc';
import {
  changedPrice,
  emptyForm,
  emptyLine,
  formFaults,
  formFromRecord,
  formTotals,
  repriceLines,
  setLineCode,
  setLineName,
  unknownNames,
  type EditorForm,
  type LineForm,
} from './editor';
import { balances, creditWarning, invoiceNo, prevBalance, quoteNo, suggestions } from './editorAccount';
import { addPartyEdit, assemble, deleteInvoiceEdit, deleteQuoteEdit, saveEdit } from './editorSave';
import type { ItemType } from './items';

const doc = (over: Partial<Doc> = {}): Doc => ({ ...emptyDoc(), ...over });
const line = (over: Partial<LineForm>): LineForm => ({ ...emptyLine(), ...over });
const form = (over: Partial<EditorForm>): EditorForm => ({
  ...emptyForm(over.mode ?? 'sale', over.ser),
  ...over,
});
const invs = (ser: string | undefined, nos: number[]): Rec[] =>
  nos.map((no, i) => ({ id: 1000 + no * 10 + i, no, ...(ser ? { ser } : {}), custId: 1, lines: [] }));

// A volume type (per m³), a unit type and a width type, with tier prices.
const TYPES: ItemType[] = [
  { id: 1, name: 'فوم 16', code: 11, price: 2000, tiers: [1500, null, null, 2100, null] },
  { id: 2, name: 'مرتبة سوست', code: 12, price: 150, unit: 'قطعة' },
  { id: 3, name: 'شريحة', code: 13, price: 85, cat: 50, buy: 60 },
];
const CATS = [{ id: 50, name: 'شرائح', calc: 2 }];

describe('numbering of sales invoices and quotes', () => {
  it.each([
    ['an empty document starts the normal tab at 2001', doc(), '', 2001],
    ['a start number of the normal tab is used as it is', doc({ invSt: { n: 500 } }), '', 500],
    [
      'invoices up to 510 with start 500 give 511',
      doc({ invSt: { n: 500 }, invoices: invs(undefined, [500, 510, 505]) }),
      '',
      511,
    ],
    ['invoices of tab "f" do not move the normal tab', doc({ invoices: invs('f', [2001, 2600]) }), '', 2001],
    [
      'tab "f" counts its own invoices only',
      doc({ invoices: [...invs('f', [2600]), ...invs(undefined, [2900])] }),
      'f',
      2601,
    ],
    [
      'a start not above the last number has no effect',
      doc({ invSt: { s: 300 }, invoices: invs('s', [2010]) }),
      's',
      2011,
    ],
    ['the whole part of a start number counts', doc({ invSt: { n: '500.7' } }), '', 500],
    ['a start of another tab is ignored', doc({ invSt: { f: 9000 } }), '', 2001],
  ] as const)('%s', (_name, d, ser, expected) => {
    expect(invoiceNo(d, ser)).toBe(expected);
  });

  it('counts quotes from 1 on their own', () => {
    expect(quoteNo(doc())).toBe(1);
    expect(
      quoteNo(
        doc({
          invoices: invs(undefined, [2005]),
          quotes: [
            { id: 1, no: 3 },
            { id: 2, no: 7 },
          ],
        }),
      ),
    ).toBe(8);
  });

  it('sees a newly added invoice after an edit (no stale memo)', () => {
    const d = doc({ invoices: invs(undefined, [2001]) });
    expect(invoiceNo(d, '')).toBe(2002);
    const d2 = { ...d, invoices: [...d.invoices, ...invs(undefined, [2002])] };
    expect(invoiceNo(d2, '')).toBe(2003);
  });
});

// One customer with every kind of movement; the expected balance is written out term by term.
// Invoice 10: unit line 4 × 150 = 600, down 100, receipt 50 → 450 open.
// Invoice 11: 200, cash (down 200) → 0 open.
const unitLine = (qty: number, price: number) => ({
  dens: 'مرتبة سوست',
  qty,
  w: 0,
  l: 0,
  h: 0,
  price,
  disc: 0,
  u: 'قطعة',
});
const ACCOUNT = doc({
  types: TYPES,
  customers: [
    { id: 1, name: 'أحمد علي', opening: 1000, code: 5, tier: 3, limit: 10000 },
    { id: 2, name: 'محمود', code: 6, tier: 1 },
  ],
  suppliers: [{ id: 3, name: 'مصنع النور', opening: 500 }],
  invoices: [
    {
      id: 10,
      no: 2001,
      custId: 1,
      lines: [unitLine(4, 150)],
      down: 100,
      prev: 1000,
      op: 1000,
      date: '2026-12-01',
    },
    { id: 11, no: 2002, custId: 1, lines: [unitLine(1, 200)], down: 200, cash: true, prev: 1450, op: 1000 },
    { id: 12, no: 2003, custId: 2, lines: [unitLine(1, 70)], down: 0 },
  ],
  receipts: [{ id: 20, invId: 10, amount: 50 }],
  cashbook: [
    { id: 30, kind: 'in', custId: 1, amount: 25 },
    { id: 31, kind: 'out', suppId: 3, amount: 40 },
    { id: 32, kind: 'out', custId: 1, amount: 999 },
  ],
  mdisc: [
    { id: 40, custId: 1, amount: 30 },
    { id: 41, custId: 1, amount: 500, void: true },
  ],
  xst: [
    { id: 50, kind: 'customers', pid: 1, debit: 0, credit: 15 },
    { id: 51, kind: 'suppliers', pid: 3, debit: 5, credit: 100 },
    { id: 52, kind: 'suppliers', pid: 1, debit: 0, credit: 777 },
  ],
  purchases: [
    { id: 60, suppId: 3, amount: 1000, paid: 300 },
    { id: 61, suppId: 3, amount: 80 },
  ],
  payouts: [{ id: 70, suppId: 3, amount: 200 }],
  next: 100,
});

describe('previous balance', () => {
  const cust1 = 1000 + 450 + 0 - 25 - 30 - 15; // opening + open invoices − cash in − monthly discount − credit
  const supp3 = 500 + 700 + 80 - 200 - 95 - 40; // opening + unpaid purchases − payouts − credits − cash out
  it.each([
    ['a new invoice: the customer’s whole account', form({ partyId: 1 }), cust1],
    ['a quote: always 0', form({ mode: 'quote', partyId: 1 }), 0],
    ['a purchase: the supplier’s own balance', form({ mode: 'supplier', partyId: 3 }), supp3],
    ['a correction of the same customer: the stored prev', form({ partyId: 1, editId: 11 }), 1450],
    ['a correction moved to another customer: his whole account', form({ partyId: 2, editId: 11 }), 70],
    ['no party chosen', form({}), 0],
  ])('%s', (_name, f, expected) => {
    expect(prevBalance(ACCOUNT, f)).toBeCloseTo(expected, 9);
  });

  it('a correction after the opening balance went from 0 to 1000 shows 1000 more than the stored prev', () => {
    const before = doc({
      customers: [{ id: 1, name: 'س', opening: 0 }],
      invoices: [{ id: 5, no: 2001, custId: 1, lines: [unitLine(1, 100)], prev: 300, op: 0 }],
    });
    const after = { ...before, customers: [{ id: 1, name: 'س', opening: 1000 }] };
    expect(prevBalance(before, form({ partyId: 1, editId: 5 }))).toBe(300);
    expect(prevBalance(after, form({ partyId: 1, editId: 5 }))).toBe(1300);
  });

  it('follows a receipt added after the tables were built', () => {
    const f = form({ partyId: 1 });
    const first = prevBalance(ACCOUNT, f);
    const paid = { ...ACCOUNT, receipts: [...ACCOUNT.receipts, { id: 99, invId: 10, amount: 100 }] };
    expect(prevBalance(paid, f)).toBeCloseTo(first - 100, 9);
    expect(balances(paid, 'customers').get(2)).toBe(70);
  });
});

describe('the record saved in each mode', () => {
  const TODAY = '2026-12-16';
  const lines = [
    line({ dens: 'مرتبة سوست', qty: '2', price: '150', u: 'قطعة' }),
    line({ dens: 'مرتبة سوست', qty: '0', price: '150', u: 'قطعة' }), // zero amount: dropped
    line({ dens: '', qty: '3', price: '10', u: 'قطعة' }), // no item: dropped
    line({ dens: 'شريحة', qty: '3', w: '160', price: '85', m: 2 }),
  ];

  it('a new cash sale stores its total as down payment and drops lines without amount', () => {
    const f = form({
      partyId: 1,
      cash: true,
      lines,
      disc: '10',
      transport: '50',
      note: ' عاجل ',
      pay: { pm: 'voda', chq: '1', due: '', who: 'محمد' },
    });
    const out = saveEdit(f, TODAY)(ACCOUNT);
    const rec = out.invoices.at(-1)!;
    // 300 + 408 = 708, less 10 % = 637.2, + 50 = 687.2 → 687
    expect(rec).toEqual({
      id: 100,
      no: 2004,
      custId: 1,
      date: TODAY,
      cash: true,
      lines: [
        { dens: 'مرتبة سوست', qty: 2, w: 0, l: 0, h: 0, price: 150, disc: 0, u: 'قطعة' },
        { dens: 'شريحة', qty: 3, w: 160, l: 0, h: 0, price: 85, disc: 0, m: 2 },
      ],
      disc: 10,
      vat: false,
      transport: 50,
      prev: 1380,
      down: 687,
      op: 1000,
      note: 'عاجل',
      pm: 'voda',
      who: 'محمد',
    });
    expect(out.next).toBe(101);
    expect(ACCOUNT.invoices).toHaveLength(3); // the input document is untouched
  });

  it('a credit sale of series "f" with no down payment stores no payment details', () => {
    const f = form({
      partyId: 2,
      ser: 'f',
      lines: [lines[0]],
      pay: { pm: 'cheque', chq: '77', due: '2027-01-01', who: 'محمد' },
    });
    const { rec } = assemble(ACCOUNT, f, TODAY);
    expect(rec).toMatchObject({ ser: 'f', no: 2001, down: 0, prev: 70, cash: false });
    expect(rec).not.toHaveProperty('pm');
    expect(rec).not.toHaveProperty('who');
  });

  it('a correction keeps id, no, ser and date, takes the typed down payment and drops what the form does not produce', () => {
    const d = doc({
      ...ACCOUNT,
      invoices: [
        {
          id: 10,
          no: 2107,
          ser: 's',
          custId: 1,
          date: '2026-01-02',
          lines: [],
          prev: 1000,
          op: 1000,
          by: 'ali',
          tpl: 'dovani',
          xx: 1,
        },
      ],
    });
    const f = { ...formFromRecord(d.invoices[0], 'sale', d.customers), lines: [lines[0]], down: '120' };
    const out = saveEdit(f, TODAY)(d);
    expect(out.next).toBe(d.next);
    expect(out.invoices).toHaveLength(1);
    const rec = out.invoices[0];
    expect(rec).toMatchObject({
      id: 10,
      no: 2107,
      ser: 's',
      date: '2026-01-02',
      down: 120,
      prev: 1000,
      tpl: 'dovani',
    });
    expect(rec).not.toHaveProperty('by');
    expect(rec).not.toHaveProperty('xx');
  });

  it('a new invoice is numbered on the document the save meets', () => {
    const f = form({ partyId: 1, lines: [lines[0]] });
    const moved = { ...ACCOUNT, invoices: [...ACCOUNT.invoices, ...invs(undefined, [2050])], next: 120 };
    expect(saveEdit(f, TODAY)(moved).invoices.at(-1)).toMatchObject({ id: 120, no: 2051 });
  });

  it('a new invoice takes the "dovani" template of the factory', () => {
    const d = { ...ACCOUNT, brand: { template: 'dovani' } };
    expect(assemble(d, form({ partyId: 1, lines: [lines[0]] }), TODAY).rec).toMatchObject({ tpl: 'dovani' });
  });

  it('a quote saves with prev 0, down 0 and its own numbers', () => {
    const f = form({
      mode: 'quote',
      partyId: 1,
      cash: true,
      down: '500',
      lines: [lines[0]],
      pay: { pm: 'voda', chq: '', due: '', who: 'x' },
    });
    const out = saveEdit(f, TODAY)({ ...ACCOUNT, quotes: [{ id: 7, no: 4 }] });
    expect(out.quotes).toHaveLength(2);
    const q = (out.quotes as Rec[])[1];
    expect(q).toMatchObject({ id: 100, no: 5, custId: 1, prev: 0, down: 0, cash: false });
    expect(q).not.toHaveProperty('who');
    expect(out.invoices).toBe(ACCOUNT.invoices);
    // its correction keeps id and no
    const again = saveEdit({ ...formFromRecord(q, 'quote', out.customers), note: 'x' }, '2027-02-02')(out);
    expect((again.quotes as Rec[])[1]).toMatchObject({ id: 100, no: 5, note: 'x', date: TODAY });
  });

  it('a purchase saves the record of a supplier invoice with summary items', () => {
    const f = form({
      mode: 'supplier',
      partyId: 3,
      supNo: ' 77/ب ',
      down: '100',
      vat: true,
      pay: { pm: 'cheque', chq: ' ', due: '', who: '' },
      lines: [
        line({ dens: 'فوم 16', qty: '5', w: '200', l: '100', h: '10', price: '3000', disc: '10' }),
        line({ dens: 'شريحة', qty: '3', w: '160', price: '60', m: 2 }),
        line({ dens: 'مرتبة سوست', qty: '', price: '150', u: 'قطعة' }),
      ],
    });
    const rec = saveEdit(f, TODAY)(ACCOUNT).purchases.at(-1)!;
    // 2700 + 288 = 2988, VAT 418.32 → 3406.32 → 3406
    expect(rec).toMatchObject({
      id: 100,
      suppId: 3,
      amount: 3406,
      note: 'فوم 16، شريحة',
      date: TODAY,
      no: '77/ب',
      paid: 100,
      prev: 945,
      cash: false,
      vat: true,
      items: [
        { name: 'فوم 16', unit: 'م³', qty: 1, price: 2700 },
        { name: 'شريحة', unit: 'قطعة', qty: 3, price: 96 },
      ],
      pm: 'cheque',
    });
    expect(rec).not.toHaveProperty('chq');
    expect(rec.lines).toHaveLength(2);
  });

  it('a cash purchase is paid in full', () => {
    const f = form({ mode: 'supplier', partyId: 3, cash: true, down: '5', lines: [lines[0]] });
    expect(assemble(ACCOUNT, f, TODAY).rec).toMatchObject({ amount: 300, paid: 300, cash: true });
  });

  it.each([
    ['no party', form({ lines: [lines[0]] }), 'party'],
    ['a party that was deleted meanwhile', form({ partyId: 99, lines: [lines[0]] }), 'party'],
    ['a total of 0', form({ partyId: 1, lines: [lines[1]] }), 'total'],
    [
      'an unknown item name',
      form({ partyId: 1, lines: [lines[0], line({ dens: 'كنبة', qty: '1', price: '9', u: 'قطعة' })] }),
      'names',
    ],
    [
      'a correction of an invoice deleted meanwhile',
      form({ partyId: 1, editId: 555, lines: [lines[0]] }),
      'gone',
    ],
  ])('nothing is saved with %s', (_name, f, why) => {
    const { rec, why: got } = assemble(ACCOUNT, f, TODAY);
    expect(rec).toBeNull();
    expect(got).toBe(why);
    expect(saveEdit(f, TODAY)(ACCOUNT)).toBe(ACCOUNT);
  });

  it('a correction saves an unknown name as typed', () => {
    const f = form({
      partyId: 1,
      editId: 10,
      lines: [line({ dens: ' كنبة ', qty: '1', price: '9', u: 'قطعة' })],
    });
    expect(assemble(ACCOUNT, f, TODAY).rec?.lines).toEqual([
      { dens: 'كنبة', qty: 1, w: 0, l: 0, h: 0, price: 9, disc: 0, u: 'قطعة' },
    ]);
  });
});

describe('credit-limit warning', () => {
  const cust = { id: 1, limit: 10000 };
  it.each([
    [10000.01, true],
    [10000.004, false],
    [10000, false],
    [25000, true],
  ])('account %d against a limit of 10,000: warned %s', (account, warned) => {
    expect(creditWarning(cust, account) !== null).toBe(warned);
  });
  it('gives the excess, and never warns without a limit', () => {
    expect(creditWarning(cust, 12500)).toEqual({ account: 12500, limit: 10000, excess: 2500 });
    expect(creditWarning({ id: 1, limit: 0 }, 1e9)).toBeNull();
    expect(creditWarning({ id: 1 }, 1e9)).toBeNull();
  });
  it('is reached through a down payment and previous balance as the editor forms them', () => {
    // prev 1380 + total 600 − down 0 = 1980
    const f = form({ partyId: 1, lines: [line({ dens: 'مرتبة سوست', qty: '4', price: '150', u: 'قطعة' })] });
    const account = formTotals(f, TYPES).total + prevBalance(ACCOUNT, f);
    expect(account).toBe(1980);
    expect(creditWarning({ id: 1, limit: 1979.99 }, account)).not.toBeNull();
  });
});

describe('figure boxes that cannot be taken', () => {
  const v = (over: Partial<LineForm>) =>
    line({ dens: 'فوم 16', qty: '1', w: '100', l: '200', h: '10', ...over });
  it.each<[string, Partial<EditorForm>, ReturnType<typeof formFaults>]>([
    ['a sound form', { lines: [v({ price: '1,500', disc: '٥' })], disc: '100', down: '0' }, []],
    [
      'a quantity of 1000000000',
      { lines: [v({ qty: '1000000000' })] },
      [{ row: 0, key: 'qty', fault: 'high' }],
    ],
    ['a quantity of −3', { lines: [v({ qty: '-3' })] }, [{ row: 0, key: 'qty', fault: 'low' }]],
    [
      'a price typed with a decimal comma',
      { lines: [v({ price: '1,50' })] },
      [{ row: 0, key: 'price', fault: 'nan' }],
    ],
    ['a line discount of 150 %', { lines: [v({ disc: '150' })] }, [{ row: 0, key: 'disc', fault: 'high' }]],
    [
      'an invoice discount of 150 %',
      { lines: [v({})], disc: '150' },
      [{ row: null, key: 'disc', fault: 'high' }],
    ],
    [
      'transport "خمسين"',
      { lines: [v({})], transport: 'خمسين' },
      [{ row: null, key: 'transport', fault: 'nan' }],
    ],
    ['a negative down payment', { lines: [v({})], down: '-5' }, [{ row: null, key: 'down', fault: 'low' }]],
    // boxes the form does not use count for nothing
    ['a down payment on a cash sale', { lines: [v({})], cash: true, down: 'x' }, []],
    ['a down payment on a quote', { mode: 'quote', lines: [v({})], down: 'x' }, []],
    ['measures of a unit line', { lines: [v({ u: 'قطعة', w: 'x', h: '-1' })] }, []],
    ['the height of a width line', { lines: [v({ m: 3, h: 'x' })] }, []],
    [
      'two lines, second one wrong twice',
      { lines: [v({}), v({ w: '20000', l: 'ab' })] },
      [
        { row: 1, key: 'w', fault: 'high' },
        { row: 1, key: 'l', fault: 'nan' },
      ],
    ],
  ])('%s', (_, over, faults) => expect(formFaults(form(over))).toEqual(faults));

  it('a form with a wrong box is not saved', () => {
    const d = doc({ customers: [{ id: 1, name: 'أحمد' }], types: TYPES, next: 5 });
    const f = form({ partyId: 1, lines: [v({ price: '2000' })] });
    expect(assemble(d, f, '2026-12-16').why).toBe('');
    expect(assemble(d, { ...f, disc: '150' }, '2026-12-16')).toEqual({ rec: null, why: 'input' });
  });
});

describe('lines', () => {
  it('a code finds the type: its name, tier price, unit and width mode', () => {
    expect(setLineCode(emptyLine(), '١١', TYPES, CATS, 'sale', 1)).toMatchObject({
      code: '١١',
      dens: 'فوم 16',
      price: '1500',
      u: '',
      m: 0,
    });
    expect(setLineCode(emptyLine(), '13', TYPES, CATS, 'sale', 3)).toMatchObject({
      dens: 'شريحة',
      price: '85',
      u: '',
      m: 2,
    });
    expect(setLineCode(emptyLine(), '13', TYPES, CATS, 'supplier', 1)).toMatchObject({ price: '60' });
    expect(setLineCode(line({ dens: 'x', price: '5' }), '99', TYPES, CATS, 'sale', 3)).toMatchObject({
      code: '99',
      dens: 'x',
      price: '5',
    });
  });

  it('a name finds the type by prefix and resets the price, and sets the code', () => {
    const l = setLineName(line({ price: '999' }), 'مر', TYPES, CATS, 'sale', 4);
    expect(l).toMatchObject({ dens: 'مر', price: '150', u: 'قطعة', code: '12' });
    expect(setLineName(line({ price: '999' }), 'م', TYPES, CATS, 'sale', 3)).toMatchObject({
      dens: 'م',
      price: '999',
    });
  });

  it('changing the customer from tier 3 to tier 1 re-prices untouched lines only', () => {
    const lines = [
      line({ dens: 'فوم 16', price: '2000' }), // the tier-3 price: re-priced
      line({ dens: 'فوم 16', price: '1800' }), // a typed price: kept
      line({ dens: 'فوم 16', price: '' }), // empty: re-priced
      line({ dens: 'فوم', price: '2000' }), // not exactly a type name: kept
      line({ dens: 'مرتبة سوست', price: '150' }), // no tier-1 price: the base price
    ];
    expect(repriceLines(lines, TYPES, 3, 1).map((l) => l.price)).toEqual([
      '1500',
      '1800',
      '1500',
      '2000',
      '150',
    ]);
    expect(repriceLines(lines, TYPES, 3, 3)).toBe(lines);
  });

  it('marks a typed price that differs from the price the type gives', () => {
    expect(changedPrice(line({ dens: 'فوم 16', price: '1800' }), TYPES, 'sale', 3)).toBe(2000);
    expect(changedPrice(line({ dens: 'فوم 16', price: '2000.0005' }), TYPES, 'sale', 3)).toBeNull();
    expect(changedPrice(line({ dens: 'فوم 16', price: '1500' }), TYPES, 'sale', 1)).toBeNull();
    expect(changedPrice(line({ dens: 'شريحة', price: '85' }), TYPES, 'supplier', 3)).toBe(60);
    expect(changedPrice(line({ dens: 'كنبة', price: '85' }), TYPES, 'sale', 3)).toBeNull();
  });

  it('lists each unknown name once, trimmed, with its first line', () => {
    const ls = [
      line({ dens: ' كنبة', price: '7' }),
      line({ dens: 'فوم 16' }),
      line({ dens: 'كنبة ', price: '9' }),
      line({ dens: '  ' }),
    ];
    const out = unknownNames(ls, TYPES);
    expect(out.map((u) => [u.name, u.line.price])).toEqual([['كنبة', '7']]);
  });
});

describe('party suggestions and new parties', () => {
  const d = doc({
    customers: [
      { id: 1, name: 'أحمد علي', code: 5, phone: '0100' },
      { id: 2, name: 'أحمد', code: 6, arch: true },
      ...Array.from({ length: 10 }, (_, i) => ({ id: 10 + i, name: 'أحمد ' + i, code: 20 + i })),
    ],
  });
  it('offers up to 8 unarchived parties containing the text, in list order, and the add button unless the name exists', () => {
    const s = suggestions(d, 'customers', ' أحمد ');
    expect(s.list).toHaveLength(8);
    expect(s.list[0]).toEqual({ id: 1, code: 5, name: 'أحمد علي', phone: '0100', bal: 0 });
    expect(s.list.some((x) => x.id === 2)).toBe(false);
    expect(s.canAdd).toBe(false); // an archived "أحمد" bears exactly the name
    expect(suggestions(d, 'customers', 'أحمد ع').canAdd).toBe(true);
    expect(suggestions(d, 'customers', '  ')).toEqual({ list: [], canAdd: false });
  });
  it('a new customer gets the next code and the cash tier; a supplier neither', () => {
    const out = addPartyEdit('customers', ' سعيد ')(d);
    expect(out.customers.at(-1)).toEqual({ id: 1, name: 'سعيد', phone: '', code: 30, tier: 4 });
    expect(out.next).toBe(2);
    expect(addPartyEdit('suppliers', 'مورد')(d).suppliers).toEqual([{ id: 1, name: 'مورد', phone: '' }]);
  });
});

describe('deleting from the lists', () => {
  const d = doc({
    invoices: [{ id: 1 }, { id: 2 }],
    receipts: [
      { id: 3, invId: 1 },
      { id: 4, invId: 2 },
      { id: 5, invId: 1 },
    ],
    quotes: [{ id: 6 }, { id: 7 }],
  });
  it('an invoice goes with its receipts', () => {
    const out = deleteInvoiceEdit(1)(d);
    expect(out.invoices.map((r) => r.id)).toEqual([2]);
    expect(out.receipts.map((r) => r.id)).toEqual([4]);
    expect(out.quotes).toBe(d.quotes);
  });
  it('a quote goes alone', () => {
    const out = deleteQuoteEdit(6)(d);
    expect((out.quotes as Rec[]).map((r) => r.id)).toEqual([7]);
    expect(out.invoices).toBe(d.invoices);
    expect(out.receipts).toBe(d.receipts);
  });
});
