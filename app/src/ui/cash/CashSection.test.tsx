// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Edit } from '../../core/doc';
import { CashSection, PAGE } from './CashSection';

function mount(start: Partial<Doc>) {
  const box = document.createElement('div');
  document.body.append(box);
  let doc: Doc = { ...emptyDoc(), next: 100, ...start };
  const up = (e: Edit) => {
    doc = e(doc);
    draw();
  };
  const draw = () => render(<CashSection doc={doc} up={up} role="owner" user="" />, box);
  act(draw);
  const $ = (sel: string) => box.querySelector<HTMLElement>(sel);
  const $$ = (sel: string) => [...box.querySelectorAll<HTMLElement>(sel)];
  const click = (el: HTMLElement | null) => act(() => el!.click());
  const type = (el: HTMLElement | null, v: string) =>
    act(() => {
      const i = el as HTMLInputElement;
      i.value = v;
      i.dispatchEvent(new Event('input', { bubbles: true }));
    });
  const pick = (el: HTMLElement | null, v: string) =>
    act(() => {
      const s = el as HTMLSelectElement;
      s.value = v;
      s.dispatchEvent(new Event('change', { bubbles: true }));
    });
  const texts = (sel: string) => $$(sel).map((e) => e.textContent);
  return { box, $, $$, click, type, pick, texts, doc: () => doc };
}

afterEach(() => {
  document.body.innerHTML = '';
});

const base: Partial<Doc> = {
  whos: ['منى', 'سامي'],
  customers: [
    { id: 1, name: 'حسن', code: 4 },
    { id: 2, name: 'قديم', code: 5, arch: true },
  ],
  suppliers: [{ id: 3, name: 'الأمل' }],
};

describe('cash screen', () => {
  it('money in from a customer: the first shown handler is chosen, and the row lands under it', () => {
    const r = mount(base);
    r.click(r.$('.fa-c-addin'));
    expect(r.$('.fa-cform h3')!.textContent).toBe('قبض من عميل');
    expect(r.texts('.fa-who.on')).toEqual(['منى']);
    // archived customers are left out; the label is code · name
    expect(r.texts('.fa-c-cust option')).toEqual(['اختر العميل...', '4 · حسن', 'أخرى']);
    const save = r.$('.fa-c-save') as HTMLButtonElement;
    r.type(r.$('.fa-c-amount'), '٥٠٠');
    expect(save.disabled).toBe(true); // no customer yet
    r.pick(r.$('.fa-c-cust'), '1');
    r.click(r.$('.fa-pm-whos .fa-who.on')); // pressing the chosen handler keeps it
    r.click(save);
    expect(r.doc().cashbook).toEqual([
      { id: 100, date: r.doc().cashbook[0].date, kind: 'in', amount: 500, note: '', who: 'منى', custId: 1 },
    ]);
    expect(r.$('.fa-cform')).toBeNull();
    expect(r.texts('.fa-cmove-text')).toEqual(['قبض من حسن']);
    expect(r.texts('.fa-whot-all td')).toEqual(['500', '500', '0', '0', '0']);
  });

  it('money out to a supplier needs the supplier; edit into transport, then a two-step delete', () => {
    const r = mount(base);
    r.click(r.$('.fa-c-addout'));
    r.type(r.$('.fa-c-amount'), '200');
    expect((r.$('.fa-c-save') as HTMLButtonElement).disabled).toBe(true);
    r.pick(r.$('.fa-c-supp'), '3');
    r.click(r.$('.fa-c-save'));
    expect(r.texts('.fa-cmove-text')).toEqual(['صرف: سداد للمورد الأمل']);
    r.click(r.$('.fa-cmove-edit'));
    expect(r.$('.fa-cform h3')!.textContent).toBe('تعديل صرف من الخزنة');
    r.pick(r.$('.fa-c-cat'), 'نقل');
    expect(r.$('.fa-c-supp')).toBeNull();
    r.click(r.$('.fa-c-save'));
    expect(r.doc().cashbook[0]).not.toHaveProperty('suppId');
    expect(r.texts('.fa-cmove-text')).toEqual(['صرف: نقل']);
    r.click(r.$('.fa-cmove-del'));
    expect(r.$('.fa-cmove-del')!.textContent).toBe('؟✓');
    r.click(r.$('.fa-cmove-del'));
    expect(r.doc().cashbook).toEqual([]);
    expect(r.texts('.fa-cash-none')).toEqual(['لا توجد حركات.']);
  });

  it('a row of an archived party opens with that party chosen; new entries still leave it out', () => {
    const r = mount({
      ...base,
      suppliers: [...base.suppliers!, { id: 6, name: 'مغلق', arch: true }],
      cashbook: [
        { id: 10, kind: 'in', amount: 50, date: '2026-01-02', custId: 2, who: 'منى' },
        { id: 11, kind: 'out', amount: 70, date: '2026-01-03', cat: 'مورد', suppId: 6, who: 'منى' },
      ],
    });
    const chosen = (sel: string) => {
      const s = r.$(sel) as HTMLSelectElement;
      return s.options[s.selectedIndex].textContent;
    };
    // newest first: the supplier row, then the customer row
    r.click(r.$$('.fa-cmove-edit')[1]);
    expect(chosen('.fa-c-cust')).toBe('5 · قديم');
    r.click(r.$('.fa-c-save'));
    expect(r.doc().cashbook[0].custId).toBe(2);
    r.click(r.$$('.fa-cmove-edit')[0]);
    expect(chosen('.fa-c-supp')).toBe('مغلق');
    r.click(r.$('.fa-c-cancel'));
    r.click(r.$('.fa-c-addin'));
    expect(r.texts('.fa-c-cust option')).toEqual(['اختر العميل...', '4 · حسن', 'أخرى']);
  });

  it('a row naming a party no longer in the document shows it chosen and keeps it on save', () => {
    const r = mount({
      ...base,
      // the only employee is paused: a new advance has nobody to choose
      employees: [{ id: 7, name: 'رضا', off: true }],
      cashbook: [
        { id: 10, kind: 'in', amount: 50, date: '2026-01-02', custId: 99, from: 'عادل', who: 'منى' },
        { id: 11, kind: 'out', amount: 70, date: '2026-01-03', cat: 'سلف', empId: 7, who: 'منى' },
        { id: 12, kind: 'out', amount: 30, date: '2026-01-04', cat: 'سلف', empId: 98, who: 'منى' },
      ],
    });
    const chosen = (sel: string) => {
      const s = r.$(sel) as HTMLSelectElement;
      return s.options[s.selectedIndex].textContent;
    };
    const edit = (id: number) =>
      r.click(
        r
          .$$('.fa-cmove')
          .find((m) => m.dataset.key === 'c' + id)!
          .querySelector('.fa-cmove-edit'),
      );
    edit(10);
    expect(chosen('.fa-c-cust')).toBe('عادل (محذوف)');
    r.type(r.$('.fa-c-amount'), '60');
    r.click(r.$('.fa-c-save'));
    expect(r.doc().cashbook[0]).toMatchObject({ custId: 99, from: 'عادل', amount: 60 });
    edit(11);
    expect(chosen('.fa-c-emp')).toBe('رضا');
    r.click(r.$('.fa-c-save'));
    expect(r.doc().cashbook[1].empId).toBe(7);
    edit(12);
    expect(chosen('.fa-c-emp')).toBe('(محذوف)');
    r.click(r.$('.fa-c-save'));
    expect(r.doc().cashbook[2].empId).toBe(98);
    r.click(r.$('.fa-c-addout'));
    r.pick(r.$('.fa-c-cat'), 'سلف');
    expect(r.$('.fa-c-emp')).toBeNull();
  });

  it('filters show their figures; the page holds at most one page of rows', () => {
    const cashbook = Array.from({ length: PAGE + 5 }, (_, i) => ({
      id: i + 1,
      kind: i % 2 ? 'out' : 'in',
      amount: 10,
      date: '2026-01-' + String((i % 28) + 1).padStart(2, '0'),
      cat: 'نقل',
      from: 'زائر',
    }));
    const r = mount({ ...base, cashbook });
    expect(r.$$('.fa-cmove')).toHaveLength(PAGE);
    expect(r.$('.fa-cash-pager span')!.textContent).toBe('1–100 من 105');
    r.type(r.$('.fa-c-q'), 'مفيش');
    expect(r.$('.fa-cash-match')!.textContent).toBe('0 حركة مطابقة · قبض 0 · صرف 0');
    r.type(r.$('.fa-c-q'), 'زائر');
    // 53 rows in of 10 each
    expect(r.$('.fa-cash-match')!.textContent).toBe('53 حركة مطابقة · قبض 530 · صرف 0');
    r.type(r.$('.fa-c-from'), '2026-01-28');
    expect(r.$('.fa-cash-period')!.textContent).toContain('رصيد قبل الفترة');
    r.click(r.$('.fa-c-clear'));
    expect(r.$('.fa-cash-period')).toBeNull();
    expect((r.$('.fa-c-q') as HTMLInputElement).value).toBe('');
  });
});
