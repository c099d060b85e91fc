// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it } from 'vitest';
import { coll, emptyDoc, type Doc, type Edit } from '../../core/doc';
import { InvoiceCard } from './InvoiceCard';

// one credit invoice of 2 × 500 = 1,000 with 200 down: 800 open
const START: Doc = {
  ...emptyDoc(),
  next: 20,
  customers: [{ id: 1, name: 'حسن', code: 1 }],
  invoices: [
    {
      id: 7,
      no: 2001,
      custId: 1,
      date: '2026-01-05',
      cash: false,
      lines: [{ dens: 'شاسيه', qty: 2, w: 0, l: 0, h: 0, price: 500, disc: 0, u: 'قطعة' }],
      down: 200,
      note: '',
    },
  ],
  receipts: [{ id: 8, invId: 7, amount: 100, date: '2026-01-09', pm: 'voda', who: 'محمد' }],
};

function mount(doc0: Doc = START) {
  const box = document.createElement('div');
  document.body.append(box);
  let doc = doc0;
  const draw = () =>
    render(
      <InvoiceCard doc={doc} up={up} role="owner" user="" inv={coll(doc, 'invoices')[0]} startOpen />,
      box,
    );
  function up(e: Edit) {
    doc = e(doc);
    draw();
  }
  act(draw);
  const $ = <T extends Element = HTMLInputElement>(sel: string) => box.querySelector<T>(sel);
  const type = (v: string) =>
    act(() => {
      const el = $('.fa-paybox')!;
      el.value = v;
      el.dispatchEvent(new Event('input', { bubbles: true }));
    });
  const key = (k: string) =>
    act(() => {
      $('.fa-paybox')!.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true }));
    });
  return { box, $, type, key, doc: () => doc };
}

afterEach(() => {
  document.body.innerHTML = '';
});

describe('payment on an invoice card', () => {
  it('Enter in the amount box records nothing and moves on to the record button', () => {
    const c = mount();
    c.type('300');
    c.key('Enter');
    expect(coll(c.doc(), 'receipts')).toHaveLength(1);
    expect(document.activeElement).toBe(c.$('.fa-paybtn'));
    expect(c.$('.fa-paydone')).toBeNull();
  });

  it('the button records the receipt, says so and lists it with the earlier one', () => {
    const c = mount();
    c.type('300');
    act(() => c.$<HTMLButtonElement>('.fa-paybtn')!.click());
    expect(coll(c.doc(), 'receipts').map((r) => r.amount)).toEqual([100, 300]);
    expect(c.$('.fa-paydone')?.textContent).toBe('✓ تم تسجيل الدفعة');
    const rows = [...c.box.querySelectorAll('.fa-rcpt')].map((r) => r.textContent);
    expect(rows).toHaveLength(2);
    expect(rows[0]).toBe('2026-01-09100 ج.مكاشمحمد');
    expect(rows[1]).toContain('300 ج.م');
    expect(rows[1]).toContain('نقدي');
    // typing again clears the confirmation
    c.type('5');
    expect(c.$('.fa-paydone')).toBeNull();
  });

  it('a payment that settles the invoice still confirms, though the box goes', () => {
    const c = mount();
    c.type('700');
    act(() => c.$<HTMLButtonElement>('.fa-paybtn')!.click());
    expect(c.$('.fa-paybox')).toBeNull();
    expect(c.$('.fa-ih-paid')?.textContent).toBe('مدفوعة');
    expect(c.$('.fa-paydone')?.textContent).toBe('✓ تم تسجيل الدفعة');
  });
});
