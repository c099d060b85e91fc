// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Edit } from '../../core/doc';
import { Registry } from './Registry';
import type { PartyKind } from '../../core/parties';

function mount(kind: PartyKind, start: Partial<Doc>, role = 'owner') {
  const box = document.createElement('div');
  document.body.append(box);
  let doc: Doc = { ...emptyDoc(), next: 100, ...start };
  const up = (e: Edit) => {
    doc = e(doc);
    draw();
  };
  const draw = () =>
    render(<Registry kind={kind} props={{ doc, up, role, user: role === 'owner' ? '' : 'sara' }} />, box);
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
  const names = () => $$('.fa-pname b').map((b) => b.textContent);
  return { box, $, $$, click, type, names, doc: () => doc };
}

afterEach(() => {
  document.body.innerHTML = '';
});

describe('registry screen', () => {
  it('a name already in the list warns but still adds; the phone is stored in ASCII digits', () => {
    const r = mount('customers', { customers: [{ id: 1, name: 'حسن علي', code: 1 }] });
    r.type(r.$('.fa-padd-name'), ' حسن  علي');
    expect(r.$('.fa-padd-twin')!.textContent).toContain('فيه عميل بنفس الاسم');
    r.type(r.$('.fa-padd-phone'), '٠١٠٠ ٥٥٥');
    r.click(r.$$('.fa-padd button').find((b) => b.textContent === 'إضافة')!);
    expect(r.doc().customers.map((c) => [c.name, c.phone ?? ''])).toEqual([
      ['حسن علي', ''],
      ['حسن  علي', '0100 555'],
    ]);
    expect(r.$('.fa-padd-twin')).toBeNull();
  });

  it('the archived view goes back to the list when its last party is restored', () => {
    const r = mount('customers', {
      customers: [
        { id: 1, name: 'حسن', code: 1 },
        { id: 2, name: 'قديم', code: 2, arch: true },
      ],
    });
    expect(r.names()).toEqual(['حسن']);
    r.click(r.$('.fa-parch-link'));
    expect(r.names()).toEqual(['قديم']);
    expect(r.$('.fa-parch-link')!.textContent).toBe('← رجوع للقائمة');
    r.click(r.$('.fa-phead'));
    r.click(r.$('.fa-parch'));
    expect(r.names()).toEqual(['حسن', 'قديم']);
    expect(r.$('.fa-note-box')).toBeNull();
  });

  it('a refused code shows its message and writes nothing', () => {
    const r = mount('customers', {
      customers: [
        { id: 1, name: 'حسن', code: 1 },
        { id: 2, name: 'سامي', code: 2 },
      ],
    });
    r.click(r.$$('.fa-phead')[0]);
    r.type(r.$('.fa-details .fa-codein'), '٢');
    r.click(r.$$('.fa-details button').find((b) => b.textContent === 'حفظ')!);
    expect(r.$('.fa-details .fa-red')!.textContent).toBe('الكود 2 مستخدم للعميل: سامي');
    expect(r.doc().customers[0].code).toBe(1);
    r.type(r.$('.fa-details .fa-codein'), '9');
    expect(r.$('.fa-details .fa-red')).toBeNull();
    r.click(r.$$('.fa-details button').find((b) => b.textContent === 'حفظ')!);
    expect(r.doc().customers[0].code).toBe(9);
    expect(r.$('.fa-details .fa-ok')!.textContent).toBe('✓ تم الحفظ');
  });

  it("the credit limit is the owner's: no tab and no limit line for others", () => {
    const start = { customers: [{ id: 1, name: 'حسن', code: 1, limit: 500 }] };
    const owner = mount('customers', start);
    owner.click(owner.$('.fa-phead'));
    expect(owner.$$('.fa-ptabs button').map((b) => b.textContent)).toEqual([
      'البيانات',
      'الخصم',
      'رصيد افتتاحي',
      'حد ائتماني 500',
    ]);
    expect(owner.$('.fa-plimit')!.textContent).toBe('حد 500');
    document.body.innerHTML = '';
    const other = mount('customers', start, 'accountant');
    other.click(other.$('.fa-phead'));
    expect(other.$$('.fa-ptabs button').map((b) => b.textContent)).toEqual([
      'البيانات',
      'الخصم',
      'رصيد افتتاحي',
    ]);
    expect(other.$('.fa-plimit')).toBeNull();
    expect((other.$('.fa-details select') as HTMLSelectElement).disabled).toBe(true);
  });

  it("opening another supplier's card empties the quick-entry boxes", () => {
    const r = mount('suppliers', {
      suppliers: [
        { id: 1, name: 'أ' },
        { id: 2, name: 'ب' },
      ],
    });
    r.click(r.$$('.fa-phead')[0]);
    r.type(r.$('.fa-sq-amount'), '300');
    r.type(r.$('.fa-sq-note'), 'خشب');
    r.click(r.$$('.fa-phead')[1]);
    expect((r.$('.fa-sq-amount') as HTMLInputElement).value).toBe('');
    expect((r.$('.fa-sq-note') as HTMLInputElement).value).toBe('');
    r.type(r.$('.fa-sq-amount'), '300');
    // pressing the button takes the focus from the box, as in the browser
    act(() => {
      r.$('.fa-sq-amount')!.dispatchEvent(new Event('blur'));
    });
    r.click(r.$$('.fa-squick button').find((b) => b.textContent === 'سداد من الخزنة')!);
    expect(r.doc().payouts).toEqual([
      { id: 100, suppId: 2, amount: 300, date: expect.stringMatching(/^\d{4}-\d\d-\d\d$/) },
    ]);
    expect((r.$('.fa-sq-amount') as HTMLInputElement).value).toBe('');
    expect(r.box.textContent).toContain('دفعنا له (');
  });
});
