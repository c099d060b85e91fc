import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Rec } from './doc';
import { emptyForm, type EditorForm, type LineForm } from './editor';
import { invoiceNo, NOTE_BASE } from './editorAccount';
import { assemble } from './editorSave';
import { setPermanentPrice } from './custPrices';
import {
  chooseNoteType,
  droppedRows,
  emptyNoteLine,
  noteChangedPrice,
  noteSaveEdit,
  permanentOffer,
  resolveNote,
  typeNotePrice,
} from './delivery';
import { invoiceTotals } from './invoice';
import { pad5 } from './invlist';
import type { ItemType } from './items';

const TODAY = '2026-04-02';
const doc = (over: Partial<Doc> = {}): Doc => ({ ...emptyDoc(), ...over });

// sold by width (price per metre of width) and by kilogram
const SHEET: ItemType = {
  id: 1,
  name: 'شريحة 2 سم',
  code: 1,
  price: 85,
  tiers: [null, null, null, 80, null],
};
const SCRAP: ItemType = { id: 2, name: 'فرم', code: 2, price: 40, kilo: true };
const TYPES = [SHEET, SCRAP];
// tier 4 (cash): 80 for the sheet; his own price 42.5 for scrap
const CUST: Rec = { id: 5, name: 'عم سيد', code: 1, tier: 4, prices: { '2': 42.5 } };
const base = (over: Partial<Doc> = {}) =>
  doc({ brand: { template: 'zilaf' }, types: TYPES, customers: [CUST], next: 50, ...over });

const noteForm = (over: Partial<EditorForm> = {}): EditorForm => ({
  ...emptyForm('sale'),
  tpl: 'zilaf',
  partyId: 5,
  partyName: 'عم سيد',
  lines: [emptyNoteLine()],
  ...over,
});
/** A line with a type chosen from the list, then the typed boxes. */
const typed = (type: ItemType, boxes: Partial<LineForm>): LineForm => {
  const l = chooseNoteType(emptyNoteLine(), type);
  return boxes.price !== undefined ? typeNotePrice({ ...l, ...boxes }, boxes.price) : { ...l, ...boxes };
};

describe('delivery-note numbering', () => {
  it.each<[string, Partial<Doc>, '' | 'f', number, string]>([
    ['the first note of a document is 1', {}, '', 1, '00001'],
    [
      'then one more than the last of the tab',
      { invoices: [{ id: 1, no: 7, tpl: 'zilaf' }] },
      '',
      8,
      '00008',
    ],
    ['another tab counts on its own', { invoices: [{ id: 1, no: 7, tpl: 'zilaf' }] }, 'f', 1, '00001'],
    ["the tab's first number when set", { invSt: { f: 120 } }, 'f', 120, '00120'],
  ])('%s', (_, over, ser, no, shown) => {
    const d = base(over);
    expect(invoiceNo(d, ser, NOTE_BASE)).toBe(no);
    expect(pad5(invoiceNo(d, ser, NOTE_BASE))).toBe(shown);
    const rec = assemble(
      d,
      resolveNote(d, noteForm({ ser, lines: [typed(SCRAP, { qty: '1' })] })),
      TODAY,
    ).rec!;
    expect(rec.no).toBe(no);
  });
});

describe('delivery-note lines at the customer prices', () => {
  it.each<[string, LineForm, number]>([
    // width: 3 pieces × 160 cm at his tier price 80 → 3 × 1.6 × 80 = 384
    ['a width line follows his tier price', typed(SHEET, { qty: '3', w: '160', l: '200' }), 384],
    // a typed price fixes the line: 3 × 1.6 × 85 = 408
    ['a typed price fixes it', typed(SHEET, { qty: '3', w: '160', price: '85' }), 408],
    // kilogram: 7 kg at his own 42.5 = 297.5, rounded 298 in the totals
    ['a kilogram line at his own price', typed(SCRAP, { qty: '7' }), 298],
    // a width typed before the type turned out to be by kilogram does not count
    ['a kilogram line ignores width and length', typed(SCRAP, { qty: '7', w: '160', l: '90' }), 298],
  ])('%s', (_, line, total) => {
    const d = base();
    const shown = resolveNote(d, noteForm({ lines: [line] }));
    expect(invoiceTotals({ id: 0, tpl: 'zilaf', lines: assemble(d, shown, TODAY).rec!.lines }).total).toBe(
      total,
    );
  });

  it('a following line takes a price stored on the document the save meets', () => {
    const f = noteForm({ lines: [typed(SHEET, { qty: '1', w: '100' })] });
    const meanwhile = setPermanentPrice(5, 1, 90)(base());
    // 1 × 1.0 × 90
    expect((noteSaveEdit(f, TODAY)(meanwhile).invoices as Rec[]).at(-1)!.lines).toMatchObject([
      { price: 90 },
    ]);
  });
});

describe('the saved delivery note', () => {
  it('is an ordinary sales invoice with tpl "zilaf", and says beforehand which lines it drops', () => {
    const f = noteForm({
      ser: 'f',
      lines: [
        typed(SHEET, { qty: '3', w: '160', l: '200' }),
        typed(SCRAP, { qty: '7', w: '30' }),
        typed(SHEET, { qty: '2' }), // no width: dropped
        typed(SHEET, { qty: '2', w: '100', price: '0' }), // price 0: dropped
        emptyNoteLine(), // nothing typed: dropped without a mark
      ],
      transport: '50',
      down: '100',
      pay: { pm: 'insta', chq: '', due: '', who: '' },
    });
    const d = base();
    expect(droppedRows(resolveNote(d, f))).toEqual([2, 3]);
    const out = noteSaveEdit(f, TODAY)(d);
    // 384 + 297.5 → 384 + 298 = 682, + 50 transport = 732
    expect((out.invoices as Rec[]).at(-1)).toEqual({
      id: 50,
      no: 1,
      ser: 'f',
      custId: 5,
      date: TODAY,
      cash: false,
      lines: [
        { dens: 'شريحة 2 سم', qty: 3, w: 160, l: 200, h: 0, price: 80, disc: 0 },
        { dens: 'فرم', qty: 7, w: 0, l: 0, h: 0, price: 42.5, disc: 0, k: true },
      ],
      disc: 0,
      vat: false,
      transport: 50,
      prev: 0,
      down: 100,
      op: 0,
      note: '',
      tpl: 'zilaf',
      pm: 'insta',
    });
    expect(out.next).toBe(51);
  });

  it('a stored customer price of 0 makes the line one that is dropped, and marked', () => {
    const d = base({ customers: [{ ...CUST, prices: { '1': 0 } }] });
    const shown = resolveNote(d, noteForm({ lines: [typed(SHEET, { qty: '1', w: '100' })] }));
    expect(shown.lines[0].price).toBe('0');
    expect(droppedRows(shown)).toEqual([0]);
  });

  it('a correction keeps id, number, series and the date it was first saved', () => {
    const saved: Rec = {
      id: 30,
      no: 12,
      ser: 's',
      custId: 5,
      date: '2026-03-30',
      cash: false,
      lines: [{ dens: 'فرم', qty: 7, w: 0, l: 0, h: 0, price: 42.5, disc: 0, k: true }],
      disc: 0,
      vat: false,
      transport: 0,
      prev: 0,
      down: 0,
      op: 0,
      note: '',
      tpl: 'zilaf',
    };
    const d = base({ invoices: [saved] });
    const fix = noteForm({
      editId: 30,
      lines: [{ ...emptyNoteLine(), follow: false, dens: 'فرم', qty: '10', price: '42.5', k: true }],
    });
    const out = noteSaveEdit(fix, TODAY)(d);
    expect(out.invoices).toEqual([
      expect.objectContaining({ id: 30, no: 12, ser: 's', date: '2026-03-30', tpl: 'zilaf' }),
    ]);
    expect((out.invoices as Rec[])[0].lines).toMatchObject([{ qty: 10, price: 42.5, k: true }]);
    expect(out.next).toBe(50);
  });
});

describe('the permanent-price link and the changed-price mark', () => {
  const shownLine = (l: LineForm, c: Rec | undefined = CUST) =>
    resolveNote(base({ customers: c ? [c] : [] }), noteForm({ partyId: c ? 5 : null, lines: [l] })).lines[0];

  it.each<[string, LineForm, Rec | undefined, ItemType | undefined, number | null]>([
    ['a following line at the tier price: no stored price, offered', typed(SHEET, {}), CUST, SHEET, 80],
    ['a following line at his own price: nothing to offer', typed(SCRAP, {}), CUST, SCRAP, null],
    ['a typed price other than his own: offered', typed(SCRAP, { price: '45' }), CUST, SCRAP, 45],
    ['a typed 0: not offered', typed(SCRAP, { price: '0' }), CUST, SCRAP, null],
    ['no customer chosen: not offered', typed(SHEET, {}), undefined, SHEET, null],
    [
      'no type chosen: not offered',
      { ...emptyNoteLine(), price: '45', follow: false },
      CUST,
      undefined,
      null,
    ],
  ])('%s', (_, l, c, type, want) => expect(permanentOffer(shownLine(l, c), c, type)).toBe(want));

  it.each<[string, LineForm, number | null]>([
    ['a following line is never marked', typed(SHEET, {}), null],
    ['a typed price other than his price shows his price', typed(SHEET, { price: '85' }), 80],
    ['within 0.001 of his price: no mark', typed(SHEET, { price: '80.0005' }), null],
  ])('%s', (_, l, want) => expect(noteChangedPrice(l, CUST, SHEET)).toBe(want));
});
