// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Edit, type Rec } from '../../core/doc';
import { setPermanentPrice } from '../../core/custPrices';
import { PriceSheet } from './PriceSheet';

const START: Partial<Doc> = {
  next: 50,
  brand: { template: 'zilaf' },
  customers: [{ id: 1, name: 'عم سيد', code: 7, tier: 4, opening: 300, prices: { '10': 60 } }],
  types: [
    { id: 10, name: 'شريحة', price: 85, tiers: [null, null, null, 80, null] },
    { id: 11, name: 'فرم', price: 40, kilo: true },
    { id: 12, name: 'ركن', price: 0 },
  ],
  // scrap was sold once: it has history
  invoices: [
    { id: 40, no: 1, custId: 1, tpl: 'zilaf', lines: [{ dens: 'فرم', qty: 7, price: 40, k: true }] },
  ],
};

function mount(role = 'owner', user = '', over: Partial<Doc> = {}) {
  const box = document.createElement('div');
  document.body.append(box);
  let doc: Doc = { ...emptyDoc(), ...START, ...over };
  const props = () => ({ doc, role, user, up: (e: Edit) => ((doc = e(doc)), draw()) });
  const draw = () => render(<PriceSheet party={(doc.customers as Rec[])[0]} props={props()} />, box);
  act(draw);
  const $ = (sel: string) => box.querySelector(sel) as HTMLElement;
  const box$ = (label: string) => box.querySelector(`input[aria-label="${label}"]`) as HTMLInputElement;
  return {
    $,
    box$,
    buttons: (text: string) => [...box.querySelectorAll('button')].filter((b) => b.textContent === text),
    get doc() {
      return doc;
    },
    /** an edit made elsewhere (the editor's "💾") while the sheet is open */
    meanwhile(edit: Edit) {
      doc = edit(doc);
      act(draw);
    },
  };
}

function type(el: HTMLInputElement, text: string) {
  act(() => {
    el.value = text;
    el.dispatchEvent(new Event('input', { bubbles: true }));
  });
}
const click = (el: Element) => act(() => (el as HTMLElement).click());
const cust = (doc: Doc) => (doc.customers as Rec[])[0];

afterEach(() => {
  document.body.innerHTML = '';
});

describe('the customer price sheet', () => {
  it('shows his stored prices, and in an empty box the price he would actually pay', () => {
    const m = mount();
    expect(m.$('.cp-title').textContent).toBe('💰 أسعار هذا العميل: عم سيد');
    expect(m.box$('شريحة').value).toBe('60');
    // no stored price: his cash tier's price, or the general price where the type has none
    expect(m.box$('فرم').placeholder).toBe('نقدي 40');
    expect(m.box$('ركن').placeholder).toBe('السعر');
    expect(m.$('.cp-grid').textContent).toContain('فرم (كجم)');
  });

  it('writes nothing before "حفظ الأسعار", then only the changed boxes over a price saved meanwhile', () => {
    const m = mount();
    type(m.box$('ركن'), '15');
    type(m.box$('شريحة'), '');
    expect(cust(m.doc).prices).toEqual({ '10': 60 });
    m.meanwhile(setPermanentPrice(1, 11, 42.5));
    click(m.buttons('حفظ الأسعار')[0]);
    expect(cust(m.doc).prices).toEqual({ '11': 42.5, '12': 15 });
    expect(cust(m.doc).opening).toBe(300);
    expect(m.$('.cp-saved').textContent).toBe(' ✓ تم حفظ أسعار عم سيد');
    type(m.box$('رصيد افتتاحي (حسابه القديم قبل البرنامج)'), '');
    expect(m.$('.cp-saved')).toBeNull();
    click(m.buttons('حفظ الأسعار')[0]);
    expect(cust(m.doc).opening).toBe(0);
  });

  it('offers "✕" only for types nothing names, and deletes on the second press', () => {
    const m = mount();
    const names = [...document.querySelectorAll('.cp-box')].map((b) => [
      b.querySelector('.cp-name span')!.textContent,
      !!b.querySelector('.cp-del'),
    ]);
    expect(names).toEqual([
      ['شريحة', true],
      ['فرم (كجم)', false],
      ['ركن', true],
    ]);
    const del = m.$('.cp-box:last-child .cp-del');
    click(del);
    expect(del.textContent).toBe('تأكيد؟');
    click(del);
    expect((m.doc.types as Rec[]).map((t) => t.id)).toEqual([10, 11]);
  });

  it('"+ إضافة صنف" refuses a blank name or one a type bears', () => {
    const m = mount();
    const add = m.buttons('+ إضافة صنف')[0] as HTMLButtonElement;
    const name = m.box$('صنف آخر غير الموجود (اختياري)');
    expect(add.disabled).toBe(true);
    type(name, '  ');
    expect(add.disabled).toBe(true);
    type(name, ' فرم ');
    expect(add.disabled).toBe(true);
    expect(m.$('.cp-add .fa-red').textContent).toBe('الاسم موجود بالفعل');
    type(name, ' سوست ');
    click(add);
    expect((m.doc.types as Rec[]).at(-1)).toEqual({ id: 50, name: 'سوست', price: 0 });
    expect(name.value).toBe('');
  });

  it('price boxes are read-only for a user who may not change prices', () => {
    const m = mount('user', 'sara', { upr: { sara: false } });
    expect(m.box$('شريحة').readOnly).toBe(true);
    expect(m.box$('شريحة').title).toBe('غير مسموح بتعديل الأسعار');
  });
});
