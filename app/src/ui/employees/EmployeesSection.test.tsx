// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { emptyDoc, type Doc, type Edit, type Rec } from '../../core/doc';
import { EmployeesSection } from './EmployeesSection';

function mount(start: Partial<Doc>) {
  const box = document.createElement('div');
  document.body.append(box);
  let doc: Doc = { ...emptyDoc(), next: 100, ...start };
  const up = (e: Edit) => {
    doc = e(doc);
    draw();
  };
  const draw = () => render(<EmployeesSection doc={doc} up={up} role="owner" user="" />, box);
  act(draw);
  const $ = (sel: string) => box.querySelector<HTMLElement>(sel);
  const $$ = (sel: string) => [...box.querySelectorAll<HTMLElement>(sel)];
  const click = (el: HTMLElement | null) => act(() => el!.click());
  const type = (el: HTMLElement | null, v: string, event = 'input') =>
    act(() => {
      const i = el as HTMLInputElement;
      i.value = v;
      i.dispatchEvent(new Event(event, { bubbles: true }));
    });
  const key = (el: HTMLElement | null, k: string) =>
    act(() => {
      el!.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true }));
    });
  return { box, $, $$, click, type, key, doc: () => doc };
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(2026, 10, 18, 12));
});
afterEach(() => {
  vi.useRealTimers();
  document.body.innerHTML = '';
});

describe('the register', () => {
  it('adds employees one after the other with Enter, reading "3,000" and Arabic digits whole', () => {
    const r = mount({});
    expect(r.$('.fa-hr-empty')!.textContent).toBe('لا يوجد عاملين بعد. اضغط "إضافة عامل".');
    const btn = r.$('.fa-hr-addbtn') as HTMLButtonElement;
    r.type(r.$('.fa-hr-name'), 'أحمد');
    r.type(r.$('.fa-hr-salary'), '3000 ج');
    expect(btn.disabled).toBe(true); // the whole text must be a number
    r.type(r.$('.fa-hr-salary'), '3,000');
    r.key(r.$('.fa-hr-salary'), 'Enter');
    expect((r.$('.fa-hr-name') as HTMLInputElement).value).toBe(''); // cleared for the next one
    r.type(r.$('.fa-hr-name'), 'محمود');
    r.type(r.$('.fa-hr-title'), 'سواق');
    r.type(r.$('.fa-hr-salary'), '٢٥٠٠');
    r.click(btn);
    expect(r.doc().employees).toEqual([
      { id: 100, name: 'أحمد', title: '', salary: 3000 },
      { id: 101, name: 'محمود', title: 'سواق', salary: 2500 },
    ]);
    expect(r.$('.fa-hr-count')!.textContent).toBe('2');
    expect(r.$('.fa-hr-total')!.textContent).toBe('5,500 ج.م');
    expect(r.$$('.fa-hr-ctitle').map((e) => e.textContent)).toEqual(['-', 'سواق']);
  });

  it('offers delete only to an employee without money history, and pauses from today', () => {
    const r = mount({
      employees: [
        { id: 1, name: 'أحمد', salary: 3000 },
        { id: 2, name: 'محمود', salary: 2500 },
      ],
      cashbook: [{ id: 5, date: '2026-11-02', kind: 'out', amount: 100, cat: 'سلف', empId: 2 }],
    });
    expect(r.$$('.fa-hr-card').map((c) => !!c.querySelector('.fa-hr-del'))).toEqual([true, false]);
    r.click(r.$('.fa-hr-card[data-id="2"] .fa-hr-pausebtn'));
    expect((r.doc().employees as Rec[])[1]).toMatchObject({ off: true, offFrom: '2026-11-18' });
    expect(r.$('.fa-hr-card[data-id="2"] .fa-hr-cname')!.textContent).toBe('محمود (متوقف)');
    expect(r.$('.fa-hr-count')!.textContent).toBe('1');
    r.click(r.$('.fa-hr-card[data-id="1"] .fa-hr-del'));
    expect(r.$('.fa-hr-card[data-id="1"] .fa-hr-del')!.textContent).toBe('تأكيد؟');
    r.click(r.$('.fa-hr-card[data-id="1"] .fa-hr-del'));
    expect((r.doc().employees as Rec[]).map((e) => e.id)).toEqual([2]);
  });
});

describe('attendance and the slip', () => {
  const staff = { employees: [{ id: 1, name: 'أحمد', salary: 3000, hired: '2026-01-01' }] };

  it('marks a day absent in the grid, resets it, and moves on with Enter', () => {
    const r = mount(staff);
    r.click(r.$('.fa-hr-attbtn'));
    expect(r.$('.fa-hr-daysnote')!.textContent).toBe('الأيام من 2026-11-01 إلى 2026-11-30 (30 يوم)');
    expect(r.$$('.fa-hr-gcol').map((t) => t.querySelectorAll('tbody tr').length)).toEqual([10, 10, 10]);
    const row = () => r.$('tr[data-date="2026-11-04"]')!;
    expect(row().querySelector('.fa-mgdef')).not.toBeNull();
    r.click(row().querySelector<HTMLElement>('.fa-hr-abs'));
    expect(row().classList.contains('fa-mgabs')).toBe(true);
    expect(r.$('.fa-hr-c-abs b')!.textContent).toBe('1');
    r.click(row().querySelector<HTMLElement>('.fa-hr-reset'));
    expect((r.doc().attendance as Rec[])[0]).toEqual({
      id: 100,
      empId: 1,
      date: '2026-11-04',
      absent: false,
      half: false,
    });
    const inputs = r.$$('.fa-hr-grid input');
    inputs[0].focus();
    r.key(inputs[0], 'Enter');
    expect(document.activeElement).toBe(inputs[1]);
  });

  it('pays the net into the cash book once and takes it back on unticking', () => {
    const r = mount({
      ...staff,
      attendance: [{ id: 9, empId: 1, date: '2026-11-02', pairs: [{ in: '09:00', out: '19:00' }] }],
    });
    // 3000 + 2 h × 1.5 × 12.5 = 3037.5
    expect(r.$('.fa-hr-netv')!.textContent).toBe('3,037.5 ج.م');
    const box = r.$('.fa-hr-recvbox') as HTMLInputElement;
    act(() => box.click());
    expect(r.doc().cashbook).toEqual([
      {
        id: 100,
        date: '2026-11-18',
        kind: 'out',
        amount: 3037.5,
        cat: 'مرتبات',
        empId: 1,
        sal: '2026-11-01',
        note: 'مرتب نوفمبر ٢٠٢٦',
      },
    ]);
    expect(r.$('.fa-hr-paid')!.textContent).toContain('3,037.5');
    act(() => (r.$('.fa-hr-recvbox') as HTMLInputElement).click());
    expect(r.doc().cashbook).toEqual([]);
  });

  it('shows a salary entered by hand as paid, with the box ticked and disabled', () => {
    const r = mount({
      ...staff,
      cashbook: [{ id: 9, date: '2026-11-05', kind: 'out', amount: 1000, cat: 'مرتبات', empId: 1 }],
    });
    const box = r.$('.fa-hr-recvbox') as HTMLInputElement;
    expect([box.checked, box.disabled]).toEqual([true, true]);
    expect(r.$('.fa-hr-recv')!.textContent).toBe(' تم استلام المرتب (مسجل يدوياً من الخزنة)');
  });

  it('says so when a custom range is cut to 93 days', () => {
    const r = mount(staff);
    r.click(r.$('.fa-hr-periodbtn'));
    r.click(r.$('.fa-hr-kind-custom'));
    r.type(r.$('.fa-hr-cfrom'), '2026-01-01');
    r.type(r.$('.fa-hr-cto'), '2026-12-31');
    expect(r.$('.fa-hr-summary')!.textContent).toBe('فترة الحساب بالشهر فترة مخصصة 2026-01-01 → 2026-04-03');
    expect(r.$('.fa-hr-cut')!.textContent).toContain('2026-04-03');
    // 3000 / 30 × 93
    expect(r.$('.fa-hr-netv')!.textContent).toBe('9,300 ج.م');
  });
});

describe('a long staff', () => {
  it('draws the top first and every card, slip and sheet row soon after; totals count everyone at once', async () => {
    const employees = Array.from({ length: 30 }, (_, i) => ({
      id: i + 1,
      name: 'عامل ' + (i + 1),
      salary: 3000,
    }));
    const r = mount({ employees });
    const counts = () => [
      r.$$('.fa-hr-card').length,
      r.$$('.fa-hr-slip').length,
      r.$$('.fa-hr-table tbody tr').length,
    ];
    expect(counts()).toEqual([24, 8, 0]);
    expect(r.$('.fa-hr-count')!.textContent).toBe('30');
    expect(r.$('.fa-hr-allnet')!.textContent).toBe('إجمالي صافي المرتبات 90,000 ج.م');
    for (let i = 0; i < 10 && counts().join() !== '30,30,30'; i++)
      await act(() => new Promise((done) => setTimeout(done, 0)));
    expect(counts()).toEqual([30, 30, 30]);
    // once whole, an added employee shows with the edit that adds him
    r.type(r.$('.fa-hr-name'), 'جديد');
    r.type(r.$('.fa-hr-salary'), '2000');
    r.click(r.$('.fa-hr-addbtn'));
    expect(counts()).toEqual([31, 31, 31]);
  });
});
