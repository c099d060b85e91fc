// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Edit, type Rec } from '../../core/doc';
import { DeliveryEditor } from './DeliveryEditor';

// A note of 30 March at the prices of then; the customer's own price for scrap has since risen to 45.
const NOTE: Rec = {
  id: 30,
  no: 12,
  ser: 'f',
  custId: 1,
  date: '2026-03-30',
  cash: false,
  lines: [
    { dens: 'شريحة', qty: 3, w: 160, l: 200, h: 0, price: 80, disc: 0 },
    { dens: 'فرم', qty: 7, w: 0, l: 0, h: 0, price: 42.5, disc: 0, k: true },
  ],
  disc: 0,
  vat: false,
  transport: 0,
  prev: 0,
  down: 0,
  op: 0,
  note: '',
  tpl: 'zilaf',
};
const START: Partial<Doc> = {
  next: 60,
  brand: { template: 'zilaf' },
  customers: [
    { id: 1, name: 'عم سيد', code: 7, tier: 4, prices: { '11': 45 } },
    { id: 2, name: 'الحاج علي', code: 8, tier: 1 },
  ],
  types: [
    { id: 10, name: 'شريحة', price: 85, tiers: [null, null, null, 80, null] },
    { id: 11, name: 'فرم', price: 40, kilo: true },
  ],
  invoices: [NOTE],
};

function mount(editId: number | null) {
  const box = document.createElement('div');
  document.body.append(box);
  let doc: Doc = { ...emptyDoc(), ...START };
  let done: number | null | undefined;
  const draw = () =>
    render(
      <DeliveryEditor
        doc={doc}
        role="owner"
        user=""
        up={(e: Edit) => {
          doc = e(doc);
          draw();
        }}
        editId={editId}
        onDone={(id) => (done = id)}
      />,
      box,
    );
  act(draw);
  const row = (n: number) => box.querySelector(`.hd-line[data-row="${n}"]`) as HTMLElement;
  return {
    box,
    row,
    cell: (n: number, label: string) => row(n).querySelector(`[aria-label="${label}"]`) as HTMLInputElement,
    get doc() {
      return doc;
    },
    get done() {
      return done;
    },
  };
}

function type(el: HTMLInputElement, text: string) {
  act(() => {
    el.value = text;
    el.dispatchEvent(new Event('input', { bubbles: true }));
  });
}
const button = (box: HTMLElement, text: string) =>
  [...box.querySelectorAll('button')].find((b) => b.textContent === text) as HTMLButtonElement;

afterEach(() => {
  document.body.innerHTML = '';
});

describe('correcting a delivery note', () => {
  it('keeps the prices it was saved with, its number and its date', () => {
    const m = mount(30);
    expect(m.box.querySelector('.fa-ied-no')!.textContent).toBe('00012');
    // the stored 42.5 stays although his own price is now 45; the owner sees the difference
    expect(m.cell(1, 'سعر الكيلو').value).toBe('42.5');
    expect(m.row(1).querySelector('.fa-pchg')!.textContent).toBe('سعر الكيلو (كان 45)');
    type(m.cell(1, 'الكمية (كجم)'), '10');
    // 3 × 1.6 × 80 = 384; 10 × 42.5 = 425
    expect(m.box.querySelector('.fa-sum-total b')!.textContent).toBe('809');
    act(() => button(m.box, 'حفظ التعديلات').click());
    expect(m.done).toBe(30);
    expect(m.doc.invoices).toEqual([
      expect.objectContaining({ id: 30, no: 12, ser: 'f', date: '2026-03-30', tpl: 'zilaf' }),
    ]);
    expect((m.doc.invoices as Rec[])[0].lines).toMatchObject([
      { price: 80 },
      { qty: 10, price: 42.5, k: true },
    ]);
    expect(m.doc.next).toBe(60);
  });

  it('moved to another customer, keeps its saved prices (they are not re-priced by tier)', () => {
    const m = mount(30);
    type(m.box.querySelector('.fa-codein') as HTMLInputElement, '8');
    expect([m.cell(0, 'السعر').value, m.cell(1, 'سعر الكيلو').value]).toEqual(['80', '42.5']);
    act(() => button(m.box, 'حفظ التعديلات').click());
    expect((m.doc.invoices as Rec[])[0]).toMatchObject({ custId: 2, date: '2026-03-30' });
    expect((m.doc.invoices as Rec[])[0].lines).toMatchObject([{ price: 80 }, { price: 42.5 }]);
  });
});

describe('a new delivery note', () => {
  it('numbers from 1 in its own tab, picks the customer by code, and prices a chosen type at his price', () => {
    const m = mount(null);
    // the tab without series has no note yet: its first is 00001
    expect(m.box.querySelector('.fa-ied-no')!.textContent).toBe('00001');
    type(m.box.querySelector('.fa-codein') as HTMLInputElement, '7');
    expect(
      (m.box.querySelector('[aria-label="العميل (اكتب أول حروف الاسم)"]') as HTMLInputElement).value,
    ).toBe('عم سيد');
    const sel = m.row(0).querySelector('select') as HTMLSelectElement;
    act(() => {
      sel.value = '11';
      sel.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(m.cell(0, 'سعر الكيلو').value).toBe('45');
    expect(m.cell(0, 'العرض')).toBeNull();
    expect(button(m.box, 'حفظ').disabled).toBe(true);
    type(m.cell(0, 'الكمية (كجم)'), '2');
    expect(button(m.box, 'حفظ').disabled).toBe(false);
  });
});
