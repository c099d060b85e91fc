// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Edit } from '../../core/doc';
import { cleanupPrint, preparePrint } from '../../print/print';
import { prepareStatement, undoStatement } from '../../print/statement';
import { MonthlyList } from './PartyCard';
import { StatementScreen } from './Statement';

const line = (qty: number, price: number) => ({
  dens: 'x',
  qty,
  w: 0,
  l: 0,
  h: 0,
  price,
  disc: 0,
  u: 'قطعة',
});
const DOC: Doc = {
  ...emptyDoc(),
  customers: [
    { id: 1, name: 'حسن', code: 12, link: 5, phone: '010' },
    { id: 2, name: 'قديم', code: 3, arch: true },
  ],
  suppliers: [{ id: 5, name: 'حسن', opening: 400, link: 1 }],
  payouts: [{ id: 6, suppId: 5, amount: 100, date: '2026-01-03' }],
  invoices: [{ id: 7, no: 9, custId: 1, date: '2026-01-05', lines: [line(1, 1000)], down: 0, note: 'مخزن' }],
};

function mount(doc: Doc = DOC, rowsShown?: number) {
  const box = document.createElement('div');
  document.body.append(box);
  act(() =>
    render(
      <StatementScreen
        kind="customers"
        props={{ doc, up: () => {}, role: 'owner', user: '' }}
        rowsShown={rowsShown}
      />,
      box,
    ),
  );
  const $ = (sel: string) => box.querySelector<HTMLInputElement>(sel)!;
  const fire = (el: HTMLInputElement, v: string | boolean, ev = 'input') =>
    act(() => {
      if (typeof v === 'boolean') el.checked = v;
      else el.value = v;
      el.dispatchEvent(new Event(ev, { bubbles: true }));
    });
  const cells = () =>
    [...box.querySelectorAll('tbody tr')].map((tr) =>
      [...tr.querySelectorAll('td')].map((td) => td.textContent),
    );
  return { box, $, fire, cells };
}

afterEach(() => {
  document.body.innerHTML = '';
});

describe('statement screen', () => {
  it('the search box offers matches only, archived ones marked, and a pick opens the statement', () => {
    const s = mount();
    const offered = () => [...s.box.querySelectorAll('.fa-st-pick .fa-sugi')].map((o) => o.textContent);
    expect(offered()).toEqual([]);
    s.fire(s.$('.fa-st-party'), 'ق');
    expect(offered()).toEqual(['3 · قديم (مؤرشف)']);
    act(() => s.box.querySelector<HTMLButtonElement>('.fa-st-pick .fa-sugi')!.click());
    expect(s.$('.fa-sx-title').textContent).toBe('كشف حساب 3 - قديم');
    expect(s.$('.fa-st-party').value).toBe('3 · قديم (مؤرشف)');
    expect(offered()).toEqual([]);
    // typing again leaves the statement and searches anew
    s.fire(s.$('.fa-st-party'), 'حس');
    expect(s.box.querySelector('.fa-st-card')).toBeNull();
    expect(offered()).toEqual(['12 · حسن']);
  });

  it('the code box finds archived customers too', () => {
    const s = mount();
    s.fire(s.$('.fa-st-code'), '٣');
    expect(s.$('.fa-sx-title').textContent).toBe('كشف حساب 3 - قديم');
    s.fire(s.$('.fa-st-code'), '39');
    expect(s.box.querySelector('.fa-st-card')).toBeNull();
    expect(s.$('.fa-st-code').value).toBe('39');
  });

  it('a linked customer is merged until the switch is turned off', () => {
    const s = mount();
    s.fire(s.$('.fa-st-code'), '12');
    expect(s.$('.fa-st-merge').textContent).toBe(' دمج حساب المورد «حسن» في الكشف (الصافي)');
    expect(s.$('.fa-sx-title').textContent).toBe('كشف حساب 12 - حسن (صافي مع المورد)');
    expect(s.cells()).toEqual([
      // negative balances isolated left to right (U+2066 … U+2069)
      ['2026-01-03', 'مورد: رصيد افتتاحي', '', '', '400', '\u2066-400\u2069'],
      ['2026-01-03', 'مورد: سداد من الخزنة', '', '100', '', '\u2066-300\u2069'],
      ['2026-01-05', 'فاتورة - مخزن', '9', '1,000', '', '700'],
    ]);
    s.fire(s.$('.fa-st-merge input'), false, 'change');
    expect(s.$('.fa-sx-title').textContent).toBe('كشف حساب 12 - حسن');
    expect(s.cells()).toEqual([['2026-01-05', 'فاتورة - مخزن', '9', '1,000', '', '1,000']]);
    expect(s.$('.fa-sx-ba').textContent).toBe('1,000 ج.م');
  });
});

describe('a long statement', () => {
  // One invoice a day for a customer: as many rows as invoices, the oldest first. The screen
  // draws the newest SHOWN of them.
  const SHOWN = 5;
  const n = SHOWN + 7;
  const day = (i: number) => new Date(Date.UTC(2020, 0, 1 + i)).toISOString().slice(0, 10);
  const LONG: Doc = {
    ...emptyDoc(),
    customers: [{ id: 1, name: 'حسن', code: 12 }],
    invoices: Array.from({ length: n }, (_, i) => ({
      id: i + 1,
      no: i + 1,
      custId: 1,
      date: day(i),
      lines: [line(1, 10)],
      down: 0,
    })),
  };
  const dates = (root: Element) =>
    [...root.querySelectorAll('tbody tr td.fa-st-d')].map((td) => td.textContent);

  it('draws the newest rows, and "earlier" adds the older ones', () => {
    const s = mount(LONG, SHOWN);
    s.fire(s.$('.fa-st-code'), '12');
    const card = s.box.querySelector('.fa-st-card')!;
    expect(dates(card)).toEqual(Array.from({ length: SHOWN }, (_, i) => day(n - SHOWN + i)));
    // the newest row's running balance is the whole account's
    expect(s.cells().at(-1)!.at(-1)).toBe('120'); // 12 invoices of 10
    const more = () => card.querySelector<HTMLButtonElement>('.fa-st-more button');
    expect(more()!.textContent).toBe('عرض الحركات الأقدم (7)');
    act(() => more()!.click());
    expect(more()).toBeNull();
    expect(dates(card)).toHaveLength(n);
    expect(dates(card)[0]).toBe(day(0));
  });

  it("prints every row, through the print button's copy and through the statement path", () => {
    const s = mount(LONG, SHOWN);
    s.fire(s.$('.fa-st-code'), '12');
    const card = s.box.querySelector('.fa-st-card')!;
    const all = Array.from({ length: n }, (_, i) => day(i));

    preparePrint(card, { multi: true });
    const zone = document.querySelector('#fa-printroot .fa-pz')!;
    expect(dates(zone)).toEqual(all);
    expect(zone.querySelector('.fa-st-more')).toBeNull();
    cleanupPrint();

    expect(prepareStatement(document)).toBe(true);
    expect(dates(document.getElementById('fa-stmtroot')!)).toEqual(all);
    undoStatement();
    // the screen keeps its window
    expect(dates(card)).toHaveLength(SHOWN);
  });
});

describe('monthly discounts under the statement', () => {
  it('"تراجع" asks on the first press and voids the discount on the second', () => {
    let doc: Doc = {
      ...emptyDoc(),
      customers: [{ id: 1, name: 'حسن' }],
      mdisc: [{ id: 4, custId: 1, month: '2026-03', pct: 2, base: 5000, amount: 100 }],
    };
    const box = document.createElement('div');
    document.body.append(box);
    const draw = () => render(<MonthlyList doc={doc} up={up} custId={1} />, box);
    const up = (e: Edit) => {
      doc = e(doc);
      draw();
    };
    act(draw);
    const undo = () => box.querySelector<HTMLButtonElement>('.fa-mdisc-line button');
    act(() => undo()!.click());
    expect(undo()!.textContent).toBe(
      'تراجع عن هذا الخصم وإرجاع المبلغ لحسابه؟ (لن يتكرر تلقائياً لنفس الشهر)',
    );
    expect((doc.mdisc as { void?: boolean }[])[0].void).toBeUndefined();
    act(() => undo()!.click());
    expect((doc.mdisc as { void?: boolean }[])[0].void).toBe(true);
    expect(undo()).toBeNull();
    expect(box.querySelector('.fa-mdisc-line')!.textContent).toContain('(ملغي)');
  });
});
