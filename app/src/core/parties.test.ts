import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Rec } from './doc';
import {
  addParty,
  sameNameParty,
  checkCode,
  codeBoxPick,
  deleteParty,
  hasMovements,
  limitState,
  monthlyOf,
  saveDiscount,
  voidMonthly,
  linkCandidates,
  linkParties,
  linkSuggestion,
  listView,
  partyCode,
  pickParties,
  saveDetails,
  saveLimit,
  saveOpening,
  toggleArchive,
  unlinkParty,
  type PartyKind,
} from './parties';

const cust = (id: number, code: number | undefined, name = 'عميل ' + id, extra: Partial<Rec> = {}): Rec => ({
  id,
  name,
  ...(code === undefined ? {} : { code }),
  ...extra,
});
const docWith = (patch: Partial<Doc>): Doc => ({ ...emptyDoc(), next: 100, ...patch });

describe('adding a party', () => {
  it('a customer added after codes 1, 2 and 7 gets code 8, the tier and the next id', () => {
    const doc = docWith({ customers: [cust(1, 1), cust(2, 2), cust(3, 7)] });
    const out = addParty('customers', { name: '  سعيد  ', phone: ' ٠١٠ ', opening: '', tier: 4 })(doc);
    expect(out.customers[3]).toEqual({ id: 100, name: 'سعيد', phone: '010', code: 8, tier: 4 });
    expect(out.next).toBe(101);
    expect(doc.customers).toHaveLength(3);
  });

  it.each<[string, string, number | undefined]>([
    ['a number', '1500', 1500],
    ['Arabic-Indic digits', '٢٥٠', 250],
    ['a negative number', '-40', -40],
    ['zero', '0', undefined],
    ['text', 'abc', undefined],
  ])('previous balance typed as %s', (_n, typed, want) => {
    const out = addParty('suppliers', { name: 'مورد', phone: '', opening: typed })(docWith({}));
    expect(out.suppliers[0].opening).toBe(want);
    expect(out.suppliers[0]).not.toHaveProperty('code');
  });

  it('an empty name adds nothing', () => {
    const doc = docWith({});
    expect(addParty('customers', { name: '   ', phone: '', opening: '' })(doc)).toBe(doc);
  });
});

describe('the code box', () => {
  // display codes: 12 (stored), 2 (position), 5 archived, 7 stored twice (first wins)
  const doc = docWith({
    customers: [cust(1, 12), cust(2, undefined), cust(3, 5, 'مؤرشف', { arch: true }), cust(4, 7), cust(5, 7)],
  });
  it.each<[string, string, string, number | null, boolean?]>([
    ['Arabic-Indic one and two', '١٢', '12', 1],
    ['Extended Arabic-Indic digits', '۱۲', '12', 1],
    ['a missing code falls back to the position', '2', '2', 2],
    ['letters and spaces are dropped', ' 1a2 ', '12', 1],
    ['an archived party is not picked', '5', '5', null],
    ['an archived party is picked where archived ones are listed', '٥', '5', 3, true],
    ['the first of two equal codes', '7', '7', 4],
    ['no match keeps the digits', '99', '99', null],
    ['leading zeros are not the code', '07', '07', null],
    ['empty', '', '', null],
  ])('%s', (_n, typed, digits, id, withArchived) => {
    const r = codeBoxPick(doc, 'customers', typed, withArchived);
    expect([r.digits, r.party?.id ?? null]).toEqual([digits, id]);
  });

  it('suppliers match by their position', () => {
    const d = docWith({ suppliers: [cust(1, undefined), cust(2, undefined)] });
    expect(codeBoxPick(d, 'suppliers', '٢').party?.id).toBe(2);
    expect(partyCode(d, 'suppliers', 2)).toBe(2);
  });
});

describe('saving details', () => {
  const doc = docWith({ customers: [cust(1, 1, 'أحمد', { tier: 2 }), cust(2, 2, 'سامي')] });
  it.each<[string, string, string]>([
    ['zero', '0', 'اكتب كود صحيح (رقم أكبر من صفر)'],
    ['empty', '', 'اكتب كود صحيح (رقم أكبر من صفر)'],
    ["another customer's code", '٢', 'الكود 2 مستخدم للعميل: سامي'],
    ['its own code', '1', ''],
    ['a free code', '30', ''],
  ])('a code that is %s', (_n, typed, msg) => {
    expect(checkCode(doc, 1, typed)).toBe(msg);
    const out = saveDetails('customers', 1, { name: 'أحمد', phone: '', code: typed, tier: 2 })(doc);
    if (msg) expect(out).toBe(doc);
    else expect(out.customers[0].code).toBe(Number(typed));
  });

  it('trims name and phone, stores the phone in ASCII digits and removes the tier when none is chosen', () => {
    const out = saveDetails('customers', 1, { name: ' أحمد علي ', phone: ' ٠١٠۰ ', code: '1', tier: 0 })(doc);
    expect(out.customers[0]).toEqual({ id: 1, name: 'أحمد علي', phone: '0100', code: 1 });
    expect(out.customers[1]).toBe(doc.customers[1]);
  });

  it.each<[string, number]>([
    ['1500.5', 1500.5],
    ['١٠٠٠', 1000],
    ['abc', 0],
    ['', 0],
  ])('opening and limit typed as %j save %d', (typed, want) => {
    expect(saveOpening('customers', 2, typed)(doc).customers[1].opening).toBe(want);
    expect(saveLimit(2, typed)(doc).customers[1].limit).toBe(want);
  });
});

describe('movements, archive and delete', () => {
  const base = docWith({
    customers: [cust(1, 1), cust(2, 2), cust(3, 3), cust(4, 4), cust(5, 5), cust(6, 6)],
    suppliers: [
      cust(1, undefined),
      cust(2, undefined),
      cust(3, undefined),
      cust(4, undefined),
      cust(5, undefined),
    ],
    invoices: [{ id: 10, custId: 1, lines: [] }],
    cashbook: [
      { id: 11, kind: 'in', custId: 2, amount: 5 },
      { id: 12, kind: 'out', suppId: 3, amount: 5 },
    ],
    mdisc: [
      { id: 13, custId: 3, amount: 5, void: true },
      { id: 14, custId: 4, amount: 5 },
    ],
    xst: [
      { id: 15, kind: 'customers', pid: 5, credit: 5 },
      { id: 16, kind: 'suppliers', pid: 6, credit: 5 },
    ],
    purchases: [{ id: 17, suppId: 1, amount: 5 }],
    payouts: [{ id: 18, suppId: 2, amount: 5 }],
  });
  it.each<[PartyKind, number, boolean, string]>([
    ['customers', 1, true, 'an invoice'],
    ['customers', 2, true, 'a cash-book receipt'],
    ['customers', 3, false, 'only a void monthly discount'],
    ['customers', 4, true, 'a monthly discount'],
    ['customers', 5, true, 'a statement entry'],
    ['customers', 6, false, "a supplier's statement entry with the same id"],
    ['suppliers', 1, true, 'a purchase'],
    ['suppliers', 2, true, 'a payout'],
    ['suppliers', 3, true, 'a cash-book payment'],
    ['suppliers', 4, false, 'nothing'],
  ])('%s %d with %s: movements %s', (kind, id, moving) => {
    expect(hasMovements(base, kind, id)).toBe(moving);
    const out = deleteParty(kind, id)(base);
    expect(out[kind].some((p: Rec) => p.id === id)).toBe(!!moving);
  });

  it('archiving keeps the party and restoring removes the flag', () => {
    const archived = toggleArchive('customers', 1)(base);
    expect(archived.customers[0]).toEqual({ ...base.customers[0], arch: true });
    expect(toggleArchive('customers', 1)(archived).customers[0]).toEqual(base.customers[0]);
  });
});

describe('the registry list', () => {
  const many = (n: number, archivedEvery = 0) =>
    docWith({
      customers: Array.from({ length: n }, (_, i) =>
        cust(
          i + 1,
          i + 1,
          'عميل ' + (i + 1),
          archivedEvery && (i + 1) % archivedEvery === 0 ? { arch: true } : {},
        ),
      ),
    });

  it.each<[string, Doc, boolean]>([
    ['12 customers: no search', many(12), false],
    ['13 customers, archived ones counted', many(13, 2), true],
  ])('%s', (_n, doc, search) => {
    expect(listView(doc, 'customers', { archived: false, query: '', shown: 40 }).showSearch).toBe(search);
  });

  it('matches name, phone or the exact display code and pages by 40', () => {
    const doc = many(100, 10);
    doc.customers[4] = { ...doc.customers[4], phone: '01222' };
    const v = (query: string, shown = 40, archived = false) =>
      listView(doc, 'customers', { archived, query, shown });
    expect(v('').rows).toHaveLength(40);
    expect(v('').more).toBe(50);
    expect(v('', 80).more).toBe(10);
    expect(v('', 40, true).rows.map((r) => r.id)).toEqual([10, 20, 30, 40, 50, 60, 70, 80, 90, 100]);
    expect(v('', 40).archivedCount).toBe(10);
    expect(v('١٥').rows.map((r) => r.id)).toEqual([15]);
    expect(v('0122').rows.map((r) => r.id)).toEqual([5]);
    // a phone typed or stored in Arabic digits is found by either form
    expect(v('٠١٢٢').rows.map((r) => r.id)).toEqual([5]);
    doc.customers[6] = { ...doc.customers[6], phone: '٠١٥٥٥' };
    expect(v('0155').rows.map((r) => r.id)).toEqual([7]);
    expect(v(' عميل 9').rows.map((r) => r.id)).toEqual([9, 91, 92, 93, 94, 95, 96, 97, 98, 99]);
  });
});

describe('the picker of a statement', () => {
  const doc = docWith({
    customers: [
      cust(1, 7, 'حسن علي', { phone: '01000' }),
      cust(2, 8, 'منى', { arch: true }),
      cust(3, 9, 'حسنين'),
      ...Array.from({ length: 20 }, (_, i) => cust(10 + i, 10 + i, 'تاجر ' + i)),
    ],
    suppliers: [{ id: 50, name: 'الأمل', code: 7 }],
  });
  it.each<[string, PartyKind, string, number[]]>([
    ['nothing typed offers nothing', 'customers', '  ', []],
    ['a part of the name, in list order', 'customers', ' حسن', [1, 3]],
    ['archived parties too', 'customers', 'منى', [2]],
    ['the code, in Arabic digits too', 'customers', '٨', [2]],
    ['a part of the phone', 'customers', '0100', [1]],
    ['at most eight', 'customers', 'تاجر', [10, 11, 12, 13, 14, 15, 16, 17]],
    ["a supplier's code is not searched", 'suppliers', '7', []],
    ['no match', 'customers', 'زينب', []],
  ])('%s', (_n, kind, typed, ids) => {
    expect(pickParties(doc, kind, typed).map((p) => p.id)).toEqual(ids);
  });
});

describe('same name', () => {
  const doc = docWith({ customers: [cust(1, 1, 'حسن  علي'), cust(2, 2, 'محمود')] });
  it.each([
    ['the same name', 'حسن  علي', 1],
    ['blanks and case aside', '  حسن علي ', 1],
    ['another name', 'حسن', undefined],
    ['a blank box', '  ', undefined],
  ])('%s', (_n, typed, id) => {
    expect(sameNameParty(doc, 'customers', typed)?.id).toBe(id);
  });
  it('a party is no duplicate of itself', () => {
    expect(sameNameParty(doc, 'customers', 'محمود', 2)).toBeUndefined();
  });
});

describe('linking', () => {
  const doc = docWith({
    customers: [cust(1, 1, 'حسن'), cust(2, 2, 'علي', { link: 9 })],
    suppliers: [
      cust(5, undefined, ' حسن '),
      cust(6, undefined, 'حسن', { arch: true }),
      cust(9, undefined, 'علي', { link: 2 }),
    ],
  });

  it('suggests the unlinked, active party of the other kind with the same trimmed name', () => {
    expect(linkSuggestion(doc, 'customers', doc.customers[0])?.id).toBe(5);
    expect(linkCandidates(doc, 'customers').map((p) => p.id)).toEqual([5]);
  });

  it('links both ways and unlinks both ways', () => {
    const linked = linkParties(1, 5)(doc);
    expect([linked.customers[0].link, linked.suppliers[0].link]).toEqual([5, 1]);
    const back = unlinkParty('suppliers', 5)(linked);
    expect(back.customers[0]).toEqual(doc.customers[0]);
    expect(back.suppliers[0]).toEqual(doc.suppliers[0]);
  });

  it('relinking a linked customer releases his old supplier', () => {
    const out = linkParties(2, 5)(doc);
    expect(out.suppliers.map((s: Rec) => s.link)).toEqual([2, undefined, undefined]);
    expect(out.customers[1].link).toBe(5);
  });
});

describe('credit limit', () => {
  const line = { dens: 'x', qty: 1, w: 0, l: 0, h: 0, price: 1000, disc: 0, u: 'قطعة' };
  it.each<[number | undefined, number, boolean]>([
    [undefined, 0, false],
    [0, 0, false],
    [1000, 1000, false],
    [999.99, 999.99, true],
  ])('limit %s on a balance of 1000', (limit, shown, over) => {
    const doc = docWith({
      customers: [cust(1, 1, 'س', limit === undefined ? {} : { limit })],
      invoices: [{ id: 2, no: 1, custId: 1, date: '2026-01-01', lines: [line], down: 0 }],
    });
    expect(limitState(doc, doc.customers[0])).toEqual({ limit: shown, over });
  });
});

describe('the standing discount', () => {
  const doc = docWith({
    customers: [cust(1, 1, 'س'), cust(2, 2, 'ص', { disc: 5, dtype: 'month', dsince: '2026-01' })],
  });
  it.each<[string, number, string, 'inv' | 'month', Partial<Rec>]>([
    ['an invoice discount', 1, '10', 'inv', { disc: 10, dtype: 'inv' }],
    ['held at 100', 1, '150', 'inv', { disc: 100 }],
    ['text reads as 0', 1, 'x', 'inv', { disc: 0 }],
    ['a new monthly discount starts this month', 1, '5', 'month', { dtype: 'month', dsince: '2026-12' }],
    ['a running monthly discount keeps its first month', 2, '7', 'month', { disc: 7, dsince: '2026-01' }],
  ])('%s', (_n, id, typed, kind, want) => {
    const out = saveDiscount(id, typed, kind, '2026-12')(doc);
    expect(out.customers.find((c: Rec) => c.id === id)).toMatchObject(want);
  });

  it('undoing a monthly discount keeps it as void and leaves others alone', () => {
    const d = docWith({
      mdisc: [
        { id: 5, custId: 1, amount: 10 },
        { id: 6, custId: 1, amount: 20 },
      ],
    });
    const out = voidMonthly(5)(d);
    expect(out.mdisc).toEqual([{ id: 5, custId: 1, amount: 10, void: true }, (d.mdisc as Rec[])[1]]);
    expect(monthlyOf(out, 1).map((m) => m.id)).toEqual([6, 5]);
  });
});
