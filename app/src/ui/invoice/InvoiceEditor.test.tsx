// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { emptyDoc, type Doc, type Rec } from '../../core/doc';
import type { Mode } from '../../core/editor';
import { InvoiceEditor } from './InvoiceEditor';
import { discardParked } from './parked';
import { T } from './texts';

const BASE: Partial<Doc> = {
  customers: [
    { id: 1, name: 'أحمد علي', code: 7, tier: 3, limit: 1000, disc: 5 },
    { id: 2, name: 'محمود حسن', code: 8, tier: 1, phone: '0100' },
    { id: 3, name: 'مؤرشف', code: 9, arch: true },
  ],
  suppliers: [{ id: 4, name: 'مصنع النور', opening: 250 }],
  types: [
    { id: 10, name: 'فوم 16', code: 11, price: 2000, tiers: [1500, null, null, null, null], buy: 1200 },
    { id: 11, name: 'مرتبة سوست', code: 12, price: 150, unit: 'قطعة' },
  ],
  invoices: [
    { id: 20, no: 2001, custId: 1, date: '2026-01-05', lines: [], prev: 0, op: 0, down: 0, ser: 'f' },
  ],
  next: 50,
};

function mount(opts: { mode?: Mode; role?: string; editId?: number; start?: Partial<Doc> } = {}) {
  const box = document.createElement('div');
  document.body.append(box);
  let doc: Doc = { ...emptyDoc(), ...BASE, ...opts.start };
  const onDone = vi.fn();
  const draw = () =>
    render(
      <InvoiceEditor
        doc={doc}
        role={opts.role ?? 'owner'}
        user={opts.role && opts.role !== 'owner' ? 'sara' : ''}
        mode={opts.mode ?? 'sale'}
        editId={opts.editId}
        onDone={onDone}
        up={(e) => {
          doc = e(doc);
          draw();
        }}
      />,
      box,
    );
  act(draw);
  const $ = <E extends Element = HTMLInputElement>(sel: string) => box.querySelector(sel) as E;
  const $$ = <E extends Element = HTMLInputElement>(sel: string) => [...box.querySelectorAll(sel)] as E[];
  const cell = (row: number, label: string) => $(`.fa-line[data-row="${row}"] [aria-label="${label}"]`);
  const sum = (cls: string) => $<HTMLElement>('.' + cls + ' b')?.textContent ?? null;
  const saveBtn = () => $<HTMLButtonElement>('.fa-save');
  const click = (el: Element) => act(() => (el as HTMLElement).click());
  const unmount = () => act(() => render(null, box));
  return { box, $, $$, cell, sum, saveBtn, click, onDone, unmount, doc: () => doc };
}

function type(el: Element | null, text: string) {
  const input = el as HTMLInputElement;
  act(() => {
    input.value = text;
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

function check(el: Element | null, on: boolean) {
  const input = el as HTMLInputElement;
  act(() => {
    input.checked = on;
    input.dispatchEvent(new Event('change', { bubbles: true }));
  });
}

const [C_CODE, C_QTY, C_W, C_L, C_H, C_NAME, , C_PRICE, C_DISC] = T.cols;

afterEach(() => {
  discardParked();
  document.body.innerHTML = '';
});

describe('a new sales invoice', () => {
  it.each([
    ['a new invoice', {}, true],
    ['a new supplier invoice', { mode: 'supplier' as Mode }, true],
    ['a correction', { editId: 20 }, false],
  ])('%s starts with the cursor in the code box: %s', (_, opts, inCode) => {
    const e = mount(opts);
    expect(document.activeElement === e.$('.fa-codein')).toBe(inCode);
  });

  it('is written by customer code and item codes, and saves what the screen shows', () => {
    const ed = mount();
    type(ed.$('.fa-codein'), '٧');
    expect(ed.$('[aria-label="' + T.nameLabel + '"]').value).toBe('أحمد علي');
    expect(ed.$('[aria-label="' + T.disc + '"]').value).toBe('5'); // the customer's own discount
    type(ed.cell(0, C_CODE), '11');
    expect(ed.cell(0, C_NAME).value).toBe('فوم 16');
    expect(ed.cell(0, C_PRICE).value).toBe('2000');
    type(ed.cell(0, C_QTY), '2');
    type(ed.cell(0, C_W), '160');
    type(ed.cell(0, C_L), '200');
    type(ed.cell(0, C_H), '20');
    // 0.64 m³ × 2000 × 2 = 2560, less 5 % = 2432
    expect(ed.$<HTMLElement>('.fa-line[data-row="0"] .fa-ltotal').textContent).toBe('2,560');
    expect(ed.sum('fa-sum-total')).toBe('2,432');
    expect(ed.sum('fa-sum-vol')).toBe('1.28 م³');
    check(ed.$('.fa-ied-top input[type=checkbox]'), true); // cash sale
    expect(ed.sum('fa-sum-down')).toBe('2,432');
    ed.click(ed.saveBtn());
    const rec = ed.doc().invoices.at(-1)!;
    expect(rec).toMatchObject({ id: 50, no: 2001, custId: 1, cash: true, down: 2432, disc: 5 });
    expect(ed.onDone).toHaveBeenCalledWith(50);
  });

  it('outlines a figure it cannot take in red with the reason, and says why saving is off', () => {
    const ed = mount();
    const why = () => ed.$<HTMLElement>('.fa-savewhy')?.textContent ?? null;
    const lineWhy = () => ed.$<HTMLElement>('.fa-line[data-row="0"] .fa-linewhy')?.textContent ?? null;
    expect(why()).toBe(T.whyPartyCust);
    type(ed.$('.fa-codein'), '8');
    expect(why()).toBe(T.whyTotal);
    type(ed.cell(0, C_CODE), '12'); // مرتبة سوست, 150 a piece for tier 1
    type(ed.cell(0, C_QTY), '١٬٠٠٠'); // typed with Arabic digits and separator: 1000 pieces
    expect(ed.sum('fa-sum-total')).toBe('150,000');
    expect(why()).toBeNull();
    expect(ed.saveBtn().disabled).toBe(false);

    for (const [box, text, reason] of [
      [C_PRICE, '1,50', 'السعر: ' + T.nan],
      [C_QTY, '-3', 'العدد: ' + T.low],
      [C_QTY, '1000000000', 'العدد: ' + T.high + '100,000'],
      [C_DISC, '150', 'خصم%: ' + T.pct],
    ]) {
      const before = ed.cell(0, box).value;
      type(ed.cell(0, box), text);
      expect(ed.cell(0, box).classList.contains('fa-bad')).toBe(true);
      expect(lineWhy()).toBe(reason);
      expect(ed.saveBtn().disabled).toBe(true);
      expect(why()).toBe(T.whyInput);
      type(ed.cell(0, box), before);
      expect(ed.cell(0, box).classList.contains('fa-bad')).toBe(false);
      expect(lineWhy()).toBeNull();
    }

    const disc = ed.$('[aria-label="' + T.disc + '"]');
    type(disc, '150');
    expect(disc.classList.contains('fa-bad')).toBe(true);
    expect(disc.parentElement!.querySelector('.fa-boxwhy')!.textContent).toBe(T.pct);
    expect(why()).toBe(T.whyInput);
    ed.click(ed.saveBtn()); // disabled: nothing is written
    expect(ed.doc().invoices).toHaveLength(1);
    type(disc, '');
    expect(why()).toBeNull();
  });

  it('asks once about a down payment above the total; the next press saves', () => {
    const ed = mount();
    type(ed.$('.fa-codein'), '8');
    type(ed.cell(0, C_CODE), '12');
    type(ed.cell(0, C_QTY), '2'); // 2 × 150 = 300
    type(ed.$('[aria-label="' + T.down + '"]'), '999999');
    ed.click(ed.saveBtn());
    expect(ed.doc().invoices).toHaveLength(1);
    expect(ed.$<HTMLElement>('.fa-downask').textContent).toBe(T.downAsk('999,999', '300', T.saveNew));
    type(ed.$('[aria-label="' + T.down + '"]'), '99999'); // other figures: asked again
    expect(ed.$('.fa-downask')).toBeNull();
    ed.click(ed.saveBtn());
    expect(ed.doc().invoices).toHaveLength(1);
    ed.click(ed.saveBtn());
    expect(ed.doc().invoices.at(-1)).toMatchObject({ custId: 2, down: 99999 });
  });

  it('re-prices untouched lines when the customer changes from tier 3 to tier 1', () => {
    const ed = mount();
    type(ed.$('.fa-codein'), '7');
    type(ed.cell(0, C_CODE), '11');
    ed.click(ed.$('.fa-addline'));
    type(ed.cell(1, C_NAME), 'فوم 16');
    type(ed.cell(1, C_PRICE), '1800');
    type(ed.$('.fa-codein'), '8');
    expect(ed.cell(0, C_PRICE).value).toBe('1500');
    expect(ed.cell(1, C_PRICE).value).toBe('1800');
    // the owner sees the typed price marked against the tier-1 price
    expect(ed.$<HTMLElement>('.fa-line[data-row="1"] .fa-pchg').textContent).toBe('السعر (كان 1,500)');
    expect(ed.$('.fa-line[data-row="0"] .fa-pchg')).toBeNull();
  });

  it('lists an unknown item name and blocks saving until it is added to the item types', () => {
    const ed = mount();
    type(ed.$('.fa-codein'), '7');
    type(ed.cell(0, C_NAME), 'كنبة');
    type(ed.cell(0, C_QTY), '1');
    type(ed.cell(0, C_PRICE), '900');
    expect(ed.$<HTMLElement>('.fa-unknown').textContent).toContain('كنبة' + ' ' + T.unknown);
    expect(ed.saveBtn().disabled).toBe(true);
    ed.click(ed.$('.fa-unknown .fa-link'));
    expect(ed.doc().types.at(-1)).toMatchObject({ name: 'كنبة', price: 900, code: 13 });
    expect(ed.$('.fa-unknown')).toBeNull();
    // volume line of 0 × 0 × 0 has no amount: the new type has no unit, so the total is 0
    expect(ed.saveBtn().disabled).toBe(true);
  });

  it('suggests customers by name and adds a new one with the cash tier', () => {
    const ed = mount();
    type(ed.$('[aria-label="' + T.nameLabel + '"]'), 'محمود');
    const items = ed.$$<HTMLButtonElement>('.fa-sugi');
    expect(items.map((b) => b.textContent)).toEqual([
      '8 · محمود حسن · 0100 · متبقي عليه 0',
      T.addCust + 'محمود',
    ]);
    type(ed.$('[aria-label="' + T.nameLabel + '"]'), 'سعيد');
    ed.click(ed.$('.fa-sugadd'));
    expect(ed.doc().customers.at(-1)).toEqual({ id: 50, name: 'سعيد', phone: '', code: 10, tier: 4 });
    expect(ed.$('.fa-codein').value).toBe('10');
    expect(ed.$('.fa-sug')).toBeNull();
    type(ed.$('[data-phone]'), '0111');
    expect(ed.doc().customers.at(-1)!.phone).toBe('0111');
  });

  it('warns the owner past the credit limit, and no one else', () => {
    for (const [role, shown] of [
      ['owner', true],
      ['accountant', false],
    ] as const) {
      const ed = mount({ role });
      type(ed.$('.fa-codein'), '7');
      type(ed.cell(0, C_CODE), '12');
      type(ed.cell(0, C_QTY), '8'); // 1200 less 5 % = 1140 against a limit of 1000
      const warn = ed.$<HTMLElement>('.lim-warn');
      expect(warn !== null).toBe(shown);
      if (warn) expect(warn.textContent).toBe(T.limWarn('1,140', '1,000', '140'));
      ed.unmount();
      discardParked();
    }
  });

  it('keeps price and discount boxes read-only for a user without the rights', () => {
    const ed = mount({ role: 'accountant' });
    const price = ed.cell(0, C_PRICE);
    expect(price.readOnly).toBe(true);
    expect(price.title).toBe(T.noPrice);
    for (const el of [ed.cell(0, C_DISC), ed.$('[aria-label="' + T.disc + '"]')]) {
      expect(el.readOnly).toBe(true);
      expect(el.title).toBe(T.noDisc);
    }
    // a found type still fills the price in
    type(ed.cell(0, C_CODE), '12');
    expect(ed.cell(0, C_PRICE).value).toBe('150');
  });

  it('parks the unsaved entry per mode; "مسح الكل" discards it on a second press only', () => {
    let ed = mount();
    type(ed.$('.fa-codein'), '8');
    type(ed.cell(0, C_CODE), '12');
    ed.unmount();
    ed = mount({ mode: 'quote' });
    expect(ed.$('.fa-codein').value).toBe('');
    ed.unmount();
    ed = mount();
    expect(ed.$('.fa-codein').value).toBe('8');
    expect(ed.cell(0, C_NAME).value).toBe('مرتبة سوست');
    const clear = ed.$$<HTMLButtonElement>('.fa-ied-btns .fa-btn')[1];
    ed.click(clear);
    expect(clear.textContent).toBe(T.clearAsk); // one press only asks
    expect(ed.$('.fa-codein').value).toBe('8');
    ed.click(clear);
    expect(ed.$('.fa-codein').value).toBe('');
    expect(clear.textContent).toBe(T.clearAll);
    ed.unmount();
    expect(mount().cell(0, C_NAME).value).toBe('');
  });

  it('drops a parked entry whose customer was deleted', () => {
    let ed = mount();
    type(ed.$('.fa-codein'), '8');
    ed.unmount();
    ed = mount({ start: { customers: BASE.customers!.filter((c) => c.id !== 2) } });
    expect(ed.$('.fa-codein').value).toBe('');
  });
});

describe('the other modes', () => {
  it('a quote shows no cash sale, down payment or previous balance and saves prev and down 0', () => {
    const ed = mount({ mode: 'quote', start: { quotes: [{ id: 30, no: 4 }] } });
    expect(ed.$('.fa-ied-top input[type=checkbox]')).toBeNull();
    expect(ed.$('[aria-label="' + T.down + '"]')).toBeNull();
    expect(ed.$('.fa-sum-prev')).toBeNull();
    expect(ed.$<HTMLElement>('.fa-ied-no').textContent).toBe('5');
    type(ed.$('.fa-codein'), '7');
    type(ed.cell(0, C_CODE), '12');
    type(ed.cell(0, C_QTY), '2');
    expect(ed.saveBtn().textContent).toBe(T.saveQuote);
    ed.click(ed.saveBtn());
    expect((ed.doc().quotes as Rec[])[1]).toMatchObject({ no: 5, prev: 0, down: 0, cash: false });
  });

  it('a supplier invoice takes purchase prices and saves a purchase', () => {
    const ed = mount({ mode: 'supplier' });
    expect(ed.$<HTMLElement>('.fa-fcode span').textContent).toBe(T.codeSupp);
    type(ed.$('[aria-label="' + T.headSupplier + '"]'), 'A-17');
    type(ed.$('.fa-codein'), '1');
    expect(ed.sum('fa-sum-prev')).toBe('250');
    type(ed.cell(0, C_CODE), '11');
    expect(ed.cell(0, C_PRICE).value).toBe('1200');
    type(ed.cell(0, C_QTY), '1');
    type(ed.cell(0, C_W), '100');
    type(ed.cell(0, C_L), '100');
    type(ed.cell(0, C_H), '50');
    type(ed.$('[aria-label="' + T.down + '"]'), '100');
    expect(ed.$('.fa-pmroot')).not.toBeNull();
    ed.click(ed.saveBtn());
    expect(ed.doc().purchases.at(-1)).toMatchObject({
      suppId: 4,
      no: 'A-17',
      amount: 600,
      paid: 100,
      prev: 250,
    });
  });

  it('a correction loads the invoice, saves it in place and can be cancelled', () => {
    const ed = mount({ editId: 20 });
    expect(ed.$<HTMLElement>('.fa-ied-no').textContent).toBe('2001');
    expect(ed.saveBtn().textContent).toBe(T.saveFix);
    type(ed.cell(0, C_NAME), 'شيء جديد');
    type(ed.cell(0, C_QTY), '1');
    type(ed.cell(0, C_PRICE), '100');
    expect(ed.$('.fa-unknown')).toBeNull(); // a correction does not check names
    ed.click(ed.saveBtn());
    expect(ed.doc().invoices).toHaveLength(1);
    expect(ed.doc().invoices[0]).toMatchObject({ id: 20, no: 2001, ser: 'f', date: '2026-01-05' });
    ed.click(ed.$$<HTMLButtonElement>('.fa-ied-btns .fa-btn')[1]);
    expect(ed.onDone).toHaveBeenLastCalledWith(null);
  });
});
