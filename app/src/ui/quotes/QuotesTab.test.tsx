// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { emptyDoc, type Doc, type Rec } from '../../core/doc';
import { installFormDocPath } from '../../print/formDoc';
import { cleanupPrint } from '../../print/print';
import { discardParked } from '../invoice/parked';
import { T } from '../invoice/texts';
import { PAGE_CARDS, QuotesTab } from './QuotesTab';
import { QT } from './texts';

const line = (qty: number, price: number) => ({
  dens: 'مرتبة',
  qty,
  w: 0,
  l: 0,
  h: 0,
  price,
  disc: 0,
  u: 'قطعة',
});
const quote = (id: number, no: number, custId: number, date: string, qty: number, price: number): Rec => ({
  id,
  no,
  custId,
  date,
  cash: false,
  lines: [line(qty, price)],
  disc: 0,
  vat: false,
  transport: 0,
  prev: 0,
  down: 0,
  op: 0,
  note: '',
});

const BASE: Partial<Doc> = {
  customers: [
    { id: 1, name: 'أحمد علي', code: 7, tier: 3, opening: 500 },
    { id: 2, name: 'محمود حسن', code: 8, tier: 3 },
  ],
  types: [{ id: 10, name: 'مرتبة', code: 11, price: 1500, unit: 'قطعة' }],
  invoices: [
    { id: 20, no: 2001, custId: 1, date: '2026-01-05', lines: [line(1, 900)], prev: 0, op: 500, down: 0 },
  ],
  receipts: [{ id: 21, invId: 20, amount: 100, date: '2026-01-06' }],
  quotes: [
    quote(30, 2, 1, '2026-02-01', 2, 1500),
    quote(31, 10, 2, '2026-03-01', 1, 1250.5),
    quote(32, 9, 1, '2026-02-20', 3, 100),
  ],
  next: 50,
};

function mount(start: Partial<Doc> = BASE) {
  const box = document.createElement('div');
  document.body.append(box);
  let doc: Doc = { ...emptyDoc(), ...start };
  const draw = () =>
    render(
      <QuotesTab
        doc={doc}
        role="owner"
        user=""
        sub="qt"
        up={(e) => {
          doc = e(doc);
          draw();
        }}
      />,
      box,
    );
  act(draw);
  const $ = <E extends Element = HTMLElement>(sel: string, root: ParentNode = box) =>
    root.querySelector(sel) as E;
  const $$ = (sel: string) => [...box.querySelectorAll<HTMLElement>(sel)];
  const click = (el: Element | null) => {
    expect(el).not.toBeNull();
    act(() => (el as HTMLElement).click());
  };
  const card = (id: number) => $(`[data-quote="${id}"]`);
  const button = (root: ParentNode, text: string) =>
    [...root.querySelectorAll<HTMLButtonElement>('button')].find((b) => b.textContent === text) ?? null;
  const heads = () => $$('.qt-head').map((h) => h.textContent);
  return { box, $, $$, click, card, button, heads, doc: () => doc };
}

function type(el: Element | null, text: string) {
  const input = el as HTMLInputElement;
  act(() => {
    input.value = text;
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

const [, C_QTY, , , , C_NAME, , C_PRICE] = T.cols;
const cell = (root: ParentNode, row: number, label: string) =>
  root.querySelector(`.fa-line[data-row="${row}"] [aria-label="${label}"]`);

afterEach(() => {
  discardParked();
  document.body.innerHTML = '';
});

describe('the quote list', () => {
  it('shows the quotes by number, largest first, with customer, date and total', () => {
    const s = mount();
    expect(s.heads()).toEqual([
      'بيان بيع 10' + 'محمود حسن · 2026-03-01' + '1,251 ج.م',
      'بيان بيع 9' + 'أحمد علي · 2026-02-20' + '300 ج.م',
      'بيان بيع 2' + 'أحمد علي · 2026-02-01' + '3,000 ج.م',
    ]);
    expect(s.box.textContent).toContain(QT.note);
    expect(s.box.textContent).not.toContain(QT.none);
  });

  it('says there are no quotes when the collection is empty or absent', () => {
    for (const start of [{ ...BASE, quotes: [] }, { customers: BASE.customers }]) {
      const s = mount(start);
      expect(s.$('.qt-none').textContent).toBe(QT.none);
      expect(s.$$('.qt-card')).toHaveLength(0);
      document.body.innerHTML = '';
    }
  });

  it('opens one card at a time: the sheet in quote mode, print, "تعديل" and delete', () => {
    const s = mount();
    s.click(s.$('.qt-head', s.card(32)));
    const body = s.$('.qt-body', s.card(32));
    // a quote's sheet carries no previous balance and no down payment
    expect(body.querySelector('.fa-sheet')).not.toBeNull();
    expect(body.textContent).not.toContain('حساب سابق');
    expect(body.textContent).not.toContain('تنزيل دفعة');
    for (const label of ['🖨 طباعة', QT.correct, QT.del]) expect(s.button(body, label)).not.toBeNull();
    s.click(s.$('.qt-head', s.card(30)));
    expect(s.$('.qt-body', s.card(32))).toBeNull();
    expect(s.$('.qt-body', s.card(30))).not.toBeNull();
    s.click(s.$('.qt-head', s.card(30)));
    expect(s.$$('.qt-body')).toHaveLength(0);
  });

  it('shows one page of cards at a time for a long list', () => {
    const many = Array.from({ length: PAGE_CARDS * 2 + 5 }, (_, i) =>
      quote(100 + i, i + 1, 1, '2026-01-01', 1, 10),
    );
    const s = mount({ ...BASE, quotes: many });
    expect(s.$$('.qt-card')).toHaveLength(PAGE_CARDS);
    expect(s.heads()[0]).toContain('بيان بيع ' + many.length);
    expect(s.$('.qt-pager span').textContent).toBe(QT.page(1, 3, many.length));
    s.click(s.button(s.box, QT.next));
    s.click(s.button(s.box, QT.next));
    expect(s.$$('.qt-card')).toHaveLength(5);
    expect(s.heads().at(-1)).toContain('بيان بيع 1' + 'أحمد');
    expect(s.button(s.box, QT.next)!.disabled).toBe(true);
  });
});

describe('writing a quote', () => {
  function writeQuote(s: ReturnType<typeof mount>) {
    const ed = s.$('.fa-ied');
    type(ed.querySelector('.fa-codein'), '7');
    type(cell(ed, 0, C_NAME), 'مرتبة');
    type(cell(ed, 0, C_QTY), '4');
    s.click(ed.querySelector('.fa-save'));
  }

  it('opens the editor in quote mode under a button that reads "إلغاء" while it is open', () => {
    const s = mount();
    s.click(s.button(s.box, QT.add));
    expect(s.$('.fa-ied')).not.toBeNull();
    expect(s.$('.fa-ied').textContent).toContain(T.headQuote);
    expect(s.$('.fa-ied .fa-sum-prev')).toBeNull();
    s.click(s.button(s.box, QT.cancel));
    expect(s.$('.fa-ied')).toBeNull();
    expect(s.button(s.box, QT.add)).not.toBeNull();
  });

  it('saves a quote that touches nothing else, then opens its card with the saved banner', () => {
    const s = mount();
    const before = s.doc();
    s.click(s.button(s.box, QT.add));
    writeQuote(s);
    const after = s.doc();
    expect(after.quotes).toHaveLength(4);
    expect((after.quotes as Rec[]).at(-1)).toMatchObject({
      id: 50,
      no: 11,
      custId: 1,
      prev: 0,
      down: 0,
      cash: false,
    });
    expect(after.next).toBe(51);
    for (const key of ['customers', 'invoices', 'receipts', 'types']) expect(after[key]).toBe(before[key]);

    expect(s.$('.fa-ied')).toBeNull(); // the editor closed
    expect(s.button(s.box, QT.add)).not.toBeNull();
    const card = s.card(50);
    expect(s.heads()[0]).toBe('بيان بيع 11' + 'أحمد علي · ' + (after.quotes as Rec[])[3].date + '6,000 ج.م');
    expect(s.$('.qt-saved b', card).textContent).toBe(QT.saved + '11');
    expect(s.button(s.$('.qt-saved', card), '🖨 طباعة')).not.toBeNull();
    expect(s.$('.qt-body .fa-sheet', card)).not.toBeNull();
    s.click(s.button(card, QT.done));
    expect(s.$('.qt-saved')).toBeNull();
    expect(s.$('.qt-body', card)).not.toBeNull(); // "تم" closes the banner only
  });

  it('shows the saved quote from a later page on the first page', () => {
    const many = Array.from({ length: PAGE_CARDS + 1 }, (_, i) =>
      quote(100 + i, i + 1, 2, '2026-01-01', 1, 10),
    );
    const s = mount({ ...BASE, quotes: many, next: 500 });
    s.click(s.button(s.box, QT.next));
    s.click(s.button(s.box, QT.add));
    writeQuote(s);
    expect(s.$('.qt-pager span').textContent).toBe(QT.page(1, 2, PAGE_CARDS + 2));
    expect(s.$('.qt-saved b', s.card(500)).textContent).toBe(QT.saved + String(PAGE_CARDS + 2));
  });

  it('corrects a quote from its card: same id and number, editor closed after the save', () => {
    const s = mount();
    s.click(s.$('.qt-head', s.card(32)));
    s.click(s.button(s.card(32), QT.correct));
    const ed = s.$('.fa-ied', s.card(32));
    expect((cell(ed, 0, C_QTY) as HTMLInputElement).value).toBe('3');
    type(cell(ed, 0, C_PRICE), '120');
    s.click(ed.querySelector('.fa-save'));
    const q = (s.doc().quotes as Rec[]).find((r) => r.id === 32)!;
    expect(q).toMatchObject({ no: 9, custId: 1, date: '2026-02-20', prev: 0, down: 0 });
    expect(s.doc().quotes).toHaveLength(3);
    expect(s.$('.fa-ied')).toBeNull();
    expect(s.heads()[1]).toContain('360 ج.م');
    // "تعديل" pressed again closes the correction without saving
    s.click(s.button(s.card(32), QT.correct));
    expect(s.$('.fa-ied', s.card(32))).not.toBeNull();
    s.click(s.button(s.card(32), QT.correct));
    expect(s.$('.fa-ied')).toBeNull();
  });
});

describe('deleting a quote', () => {
  it('asks once, then removes that quote alone', () => {
    const s = mount();
    const before = s.doc();
    s.click(s.$('.qt-head', s.card(32)));
    s.click(s.button(s.card(32), QT.del));
    expect(s.doc()).toBe(before); // the first press only asks
    s.click(s.button(s.card(32), QT.delAsk));
    const after = s.doc();
    expect((after.quotes as Rec[]).map((q) => q.id)).toEqual([30, 31]);
    for (const key of Object.keys(before)) if (key !== 'quotes') expect(after[key]).toBe(before[key]);
    expect(s.card(32)).toBeNull();
    expect(s.heads().map((h) => h!.slice(0, 10))).toEqual(['بيان بيع 1', 'بيان بيع 2']);
    expect(s.$$('.qt-body')).toHaveLength(0);
  });

  it('removes the banner with the just-saved quote, and the last quote leaves the empty text', () => {
    const s = mount({ ...BASE, quotes: [] });
    s.click(s.button(s.box, QT.add));
    const ed = s.$('.fa-ied');
    type(ed.querySelector('.fa-codein'), '8');
    type(cell(ed, 0, C_NAME), 'مرتبة');
    type(cell(ed, 0, C_QTY), '1');
    s.click(ed.querySelector('.fa-save'));
    expect(s.$('.qt-saved b').textContent).toBe(QT.saved + '1');
    s.click(s.button(s.box, QT.del));
    s.click(s.button(s.box, QT.delAsk));
    expect(s.$('.qt-saved')).toBeNull();
    expect(s.$('.qt-none').textContent).toBe(QT.none);
  });
});

describe('printing', () => {
  // what the paper would hold at the moment the browser prints: the documents root and the print root
  function printed(press: () => void) {
    const seen = { doc: '', sheet: '', title: '', cells: [] as string[] };
    const print = vi.spyOn(window, 'print').mockImplementation(() => {
      window.dispatchEvent(new Event('beforeprint'));
      const root = document.getElementById('fa-docroot');
      seen.doc = root?.textContent ?? '';
      seen.title = root?.querySelector('.fd-ttl')?.textContent ?? '';
      seen.cells = [...(root?.querySelectorAll('tbody td') ?? [])].map((c) => c.textContent ?? '');
      seen.sheet = document.querySelector('#fa-printroot .fa-sheet')?.textContent ?? '';
      window.dispatchEvent(new Event('afterprint'));
    });
    press();
    vi.advanceTimersByTime(1000);
    expect(print).toHaveBeenCalledTimes(1);
    return seen;
  }
  const tz = process.env.TZ;
  let pathOn = false;
  function setup(now: string) {
    if (!pathOn) installFormDocPath(window);
    pathOn = true;
    process.env.TZ = 'Africa/Cairo'; // UTC+2 in December
    vi.useFakeTimers({ now: new Date(now) });
  }
  afterEach(() => {
    cleanupPrint();
    vi.useRealTimers();
    vi.restoreAllMocks();
    process.env.TZ = tz;
    localStorage.clear();
  });

  it('prints the statement being written, dated today in Cairo, beside an open saved card', () => {
    setup('2026-12-16T23:30:00Z'); // 01:30 on the 17th in Cairo
    const s = mount({ ...BASE, brand: { name: 'مصنع الفارنو' } });
    s.click(s.$('.qt-head', s.card(32)));
    s.click(s.button(s.box, QT.add));
    const ed = s.$('.fa-ied');
    type(ed.querySelector('.fa-codein'), '7');
    type(cell(ed, 0, C_NAME), 'مرتبة');
    type(cell(ed, 0, C_QTY), '4');
    const seen = printed(() => s.click(s.button(ed, '🖨 طباعة')));
    expect(seen.title).toBe('بيان بيع 11');
    expect(seen.sheet).toBe('');
    for (const part of [
      'مصنع الفارنو',
      'العميل: أحمد علي',
      'التاريخ: 2026-12-17',
      'مرتبة',
      'الإجمالي6,000 ج.م',
    ])
      expect(seen.doc).toContain(part);
    // 4 mattresses at 1,500
    expect(seen.cells).toEqual(['11', 'مرتبة', '4', '', '', '', 'قطعة', '1500', '6,000']);
  });

  it('prints a correction with the saved statement\'s own number and date, in English with "fa-lang" en', () => {
    setup('2026-12-17T10:00:00Z');
    localStorage.setItem('fa-lang', 'en');
    const s = mount();
    s.click(s.$('.qt-head', s.card(32)));
    s.click(s.button(s.card(32), QT.correct));
    const ed = s.$('.fa-ied', s.card(32));
    const seen = printed(() => s.click(s.button(ed, '🖨 طباعة')));
    expect(seen.title).toBe('Sale note 9');
    expect(seen.doc).toContain('Date: 2026-02-20');
    expect(seen.doc).toContain('Customer: أحمد علي');
  });

  it("prints the saved card's sheet, not the unsaved statement written above it", () => {
    setup('2026-12-17T10:00:00Z');
    const s = mount();
    s.click(s.button(s.box, QT.add));
    type(s.$('.fa-ied .fa-codein'), '8');
    s.click(s.$('.qt-head', s.card(32)));
    const seen = printed(() => s.click(s.button(s.$('.qt-actrow', s.card(32)), '🖨 طباعة')));
    expect(seen.doc).toBe('');
    expect(seen.sheet).toContain('أحمد علي');
    expect(seen.sheet).not.toContain('محمود حسن');
  });
});
