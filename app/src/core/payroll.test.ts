import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Rec } from './doc';
import {
  addAdvance,
  addPlan,
  deduct,
  deleteLastAdvance,
  deletePlan,
  earliestMonth,
  entryDate,
  markPaid,
  monthTabs,
  payroll,
  paySlip,
  planView,
  salaryAccrual,
  undoDeduction,
  unmarkPaid,
} from './payroll';
import { resolvePeriod, type Period } from './staff';

const TODAY = '2026-12-10';
const month = (m: string): Period =>
  resolvePeriod({ kind: 'month', anchor: m + '-01', from: '', to: '' }, TODAY);
const week = (day: string): Period => resolvePeriod({ kind: 'week', anchor: day, from: '', to: '' }, TODAY);
const NOV = month('2026-11');
const DEC = month('2026-12');

const EMP: Rec = { id: 1, name: 'أحمد', title: 'فني', salary: 3000, hired: '2026-01-01' };
const doc = (patch: Partial<Doc> = {}): Doc =>
  ({ ...emptyDoc(), employees: [EMP], next: 100, ...patch }) as Doc;
const day = (id: number, date: string, extra: Record<string, unknown>): Rec => ({
  id,
  empId: 1,
  date,
  ...extra,
});
const slip = (d: Doc, p: Period) => paySlip(d, (d.employees as Rec[])[0], p);
const salaryRow = (id: number, date: string, amount: number, extra: Record<string, unknown> = {}): Rec => ({
  id,
  date,
  kind: 'out',
  amount,
  cat: 'مرتبات',
  empId: 1,
  ...extra,
});

// 2 Nov: 09:00–19:00, 10 hours (+120 min); 3 Nov: 09:00–16:00, 7 hours (−60 min);
// 4 and 5 Nov absent; hourly rate 3000 / 30 / 8 = 12.5.
const NOV_DAYS = [
  day(10, '2026-11-02', { pairs: [{ in: '09:00', out: '19:00' }] }),
  day(11, '2026-11-03', { pairs: [{ in: '09:00', out: '16:00' }] }),
  day(12, '2026-11-04', { absent: true, half: false }),
  day(13, '2026-11-05', { absent: true, pairs: [{ in: '09:00', out: '23:00' }] }),
];

describe('the pay slip', () => {
  it('pays overtime and charges shortfall at 1.5 × the hourly rate, each day alone', () => {
    const s = slip(doc({ attendance: NOV_DAYS.slice(0, 2) }), NOV);
    expect([s.overMin, s.shortMin]).toEqual([120, 60]);
    expect(s.over).toBe(37.5); // 2 h × 1.5 × 12.5
    expect(s.short).toBe(18.75); // 1 h × 1.5 × 12.5
    expect(s.net).toBe(3018.75);
  });

  it('pays a week 3000 / 30 × 7 = 700 as its basic', () => {
    expect(slip(doc(), week('2026-11-18')).basic).toBe(700);
  });

  it('counts absences, and takes them off only with the box ticked; absent days make no shortfall', () => {
    const s = slip(doc({ attendance: NOV_DAYS }), NOV);
    expect(s.absDays).toBe(2);
    expect(s.shortMin).toBe(60);
    expect(s.overMin).toBe(120); // the absent 14-hour day counts nothing
    expect(s.net).toBe(3018.75);
    expect(s.netAbs).toBe(2818.75);
  });

  it('counts a half day as half an absence and leaves it out of the worked days', () => {
    const s = slip(
      doc({ attendance: [day(10, '2026-11-02', { half: true, pairs: [{ in: '09:00', out: '12:00' }] })] }),
      NOV,
    );
    expect([s.absDays, s.shortMin, s.absence]).toEqual([0.5, 0, 50]);
  });

  it('takes off an advance and this month’s instalment (worked: 3000 + 37.5 − 18.75 − 200 − 250 − 300)', () => {
    const d = doc({
      attendance: NOV_DAYS,
      cashbook: [
        { id: 20, date: '2026-11-12', kind: 'out', amount: 250, cat: 'سلف', empId: 1, note: '' },
        {
          id: 21,
          date: '2026-10-01',
          kind: 'out',
          amount: 1000,
          cat: 'سلف',
          empId: 1,
          planId: 30,
          note: 'سلفة بالتقسيط',
        },
        { id: 22, date: '2026-10-20', kind: 'out', amount: 99, cat: 'سلف', empId: 1, note: '' },
      ],
      advplan: [{ id: 30, empId: 1, date: '2026-10-01', total: 1000, inst: 300 }],
      advded: [
        { id: 31, planId: 30, empId: 1, date: '2026-10-30', month: '2026-10', amount: 300 },
        { id: 32, planId: 30, empId: 1, date: '2026-11-30', month: '2026-11', amount: 300 },
      ],
      advances: [
        { id: 40, empId: 1, date: '2026-11-03', amount: 50, cbId: 20 },
        { id: 41, empId: 1, date: '2026-10-03', amount: 70 },
      ],
    });
    const s = slip(d, NOV);
    expect(s.advances).toBe(250); // the payout of the plan and the advance already in the cash book are not advances
    expect(s.inst).toBe(300);
    expect(s.plan?.remaining).toBe(400);
    expect(s.netAbs).toBe(2268.75);
    expect(s.net).toBe(2468.75);
    expect(slip(d, month('2026-10')).advances).toBe(169); // 99 in the cash book + 70 of the older list
  });

  it('lists the ended employee in his last month and the paused one up to his pause', () => {
    const d = doc({
      employees: [
        { id: 1, name: 'أ', salary: 3000, ended: '2026-11-03' },
        { id: 2, name: 'ب', salary: 3000, hired: '2026-11-20' },
        { id: 3, name: 'ج', salary: 3000, off: true, offFrom: '2026-11-15' },
        { id: 4, name: 'د', salary: 3000, off: true },
      ],
    });
    expect(payroll(d, NOV).map((s) => [s.emp.id, s.basic])).toEqual([
      [1, 3000],
      [2, 3000],
      [3, 3000],
    ]);
    expect(payroll(d, DEC).map((s) => s.emp.id)).toEqual([2]);
  });
});

describe('salary payments', () => {
  it('counts a payment for the period its tag names, not the one its date falls in', () => {
    // a November salary whose date was edited to 2 December
    const d = doc({ cashbook: [salaryRow(20, '2026-12-02', 3000, { sal: '2026-11-01' })] });
    expect(slip(d, NOV).paid).toBe(3000);
    expect(slip(d, DEC).paid).toBe(0);
    expect(markPaid(1, NOV, 3000, '2026-11-30')!(d)).toBe(d); // not paid twice
    expect(markPaid(1, DEC, 3000, '2026-12-10')!(d).cashbook).toHaveLength(2);
  });

  it('counts an untagged row by its date, and never removes it on unticking', () => {
    const d = doc({ cashbook: [salaryRow(20, '2026-11-30', 1000)] });
    const s = slip(d, NOV);
    expect([s.paid, s.tagged.length]).toEqual([1000, 0]);
    expect(unmarkPaid(1, NOV)(d)).toBe(d);
    expect(markPaid(1, NOV, 3000, '2026-11-30')!(d)).toBe(d);
  });

  it('writes one tagged outflow of the net rounded to two decimals, and unticking removes it', () => {
    const once = markPaid(1, NOV, 3018.745, '2026-11-30')!(doc());
    const twice = markPaid(1, NOV, 3018.745, '2026-11-30')!(once);
    expect(twice.cashbook).toEqual([
      {
        id: 100,
        date: '2026-11-30',
        kind: 'out',
        amount: 3018.75,
        cat: 'مرتبات',
        empId: 1,
        sal: '2026-11-01',
        note: 'مرتب نوفمبر ٢٠٢٦',
      },
    ]);
    expect(twice.next).toBe(101);
    expect(unmarkPaid(1, NOV)(twice).cashbook).toEqual([]);
  });

  it.each([0, -5, 0.004])('does nothing for a net of %s', (net) =>
    expect(markPaid(1, NOV, net, TODAY)).toBeNull(),
  );

  it('dates new records today within the period, else on its last day', () => {
    expect(entryDate(DEC, TODAY)).toBe(TODAY);
    expect(entryDate(NOV, TODAY)).toBe('2026-11-30');
  });
});

describe('advances and instalment plans', () => {
  it('adds an advance to the cash book and deletes the last of the period from either list', () => {
    let d = doc({ advances: [{ id: 5, empId: 1, date: '2026-11-02', amount: 70 }] });
    d = addAdvance(1, 250, '2026-11-30')!(d);
    expect(d.cashbook).toEqual([
      { id: 100, date: '2026-11-30', kind: 'out', amount: 250, cat: 'سلف', empId: 1, note: '' },
    ]);
    d = deleteLastAdvance(1, NOV)(d);
    expect([d.cashbook, d.advances]).toEqual([[], [{ id: 5, empId: 1, date: '2026-11-02', amount: 70 }]]);
    d = deleteLastAdvance(1, NOV)(d);
    expect(d.advances).toEqual([]);
    expect(addAdvance(1, 0, TODAY)).toBeNull();
  });

  it('pays a plan of 1000 at 300 a month: three months leave 100, the fourth takes 100 and it is done', () => {
    let d = addPlan(1, 1000, 300, '2026-08-31')!(doc());
    expect(d.cashbook).toEqual([
      {
        id: 101,
        date: '2026-08-31',
        kind: 'out',
        amount: 1000,
        cat: 'سلف',
        empId: 1,
        planId: 100,
        note: 'سلفة بالتقسيط',
      },
    ]);
    for (const m of ['2026-09', '2026-10', '2026-11']) d = deduct(1, month(m), 0, TODAY)(d);
    expect(planView(d, 1, NOV)).toMatchObject({ remaining: 100, now: 300, canDeduct: true });
    d = deduct(1, DEC, 0, TODAY)(d);
    expect(planView(d, 1, DEC)).toMatchObject({ remaining: 0, now: 100, canDeduct: false });
    expect(deduct(1, DEC, 0, TODAY)(d)).toBe(d);
    expect(addPlan(1, 500, 100, TODAY)!(d)).toBe(d); // one plan per employee
    d = deletePlan(100)(d);
    expect([d.advplan, d.advded, d.cashbook]).toEqual([[], [], []]);
  });

  it('adds several deductions of one month, caps a typed one at what remains, and undoes only that month', () => {
    let d = addPlan(1, 1000, 300, '2026-10-01')!(doc());
    d = deduct(1, NOV, 0, TODAY)(d);
    d = deduct(1, NOV, 50, TODAY)(d);
    d = deduct(1, DEC, 5000, TODAY)(d);
    expect(planView(d, 1, NOV)?.now).toBe(350);
    expect(planView(d, 1, DEC)?.now).toBe(650);
    d = undoDeduction(1, NOV)(d);
    expect(planView(d, 1, NOV)?.now).toBe(0);
    expect(planView(d, 1, DEC)?.remaining).toBe(350);
  });

  it('deducts a weekly payroll’s instalment once a month, in the first week that starts in it', () => {
    // November 2026's weeks start on 31 Oct, 7, 14, 21 and 28 Nov; the first starting in November is 7 Nov
    let d = addPlan(1, 2000, 400, '2026-10-01')!(doc());
    const weeks = ['2026-10-31', '2026-11-07', '2026-11-14', '2026-11-21', '2026-11-28'].map(week);
    for (const w of weeks) d = deduct(1, w, 0, TODAY)(d);
    expect(d.advded).toEqual([
      { id: 102, planId: 100, empId: 1, date: TODAY, month: '2026-11', period: '2026-11-07', amount: 400 },
    ]);
    expect(weeks.map((w) => slip(d, w).inst)).toEqual([0, 400, 0, 0, 0]);
    expect(slip(d, NOV).inst).toBe(400); // the month's payroll reads every deduction of its month
    expect(undoDeduction(1, weeks[2])(d)).toBe(d);
    expect(undoDeduction(1, weeks[1])(d).advded).toEqual([]);
  });

  it('reads an older deduction without a period in the month and in the first week of its month', () => {
    const d = doc({
      advplan: [{ id: 30, empId: 1, total: 1000, inst: 300 }],
      advded: [{ id: 31, planId: 30, empId: 1, date: '2026-11-30', month: '2026-11', amount: 300 }],
    });
    expect([slip(d, NOV).inst, slip(d, week('2026-11-07')).inst, slip(d, week('2026-11-14')).inst]).toEqual([
      300, 300, 0,
    ]);
  });

  it('lets no week take a month’s instalment the month payroll already took', () => {
    let d = addPlan(1, 1000, 300, '2026-10-01')!(doc());
    d = deduct(1, NOV, 0, TODAY)(d);
    expect(planView(d, 1, week('2026-11-07'))?.canDeduct).toBe(false);
  });
});

describe('salary accrual', () => {
  const acc = (d: Doc, from: string, to: string) => salaryAccrual(d, from, to)!;

  it.each([
    ['16 days of November and the whole December', '2026-11-15', '2026-12-31', 4600],
    ['a whole month', '2027-01-01', '2027-01-31', 3000],
    ['one day of a 31-day month', '2027-01-31', '2027-01-31', 3000 / 31],
    ['a year', '2027-01-01', '2027-12-31', 36000],
  ])('%s', (_, from, to, total) => expect(acc(doc(), from, to).total).toBeCloseTo(total, 9));

  it.each([
    ['January', ['2027-01-01', '2027-01-15'], ['2027-01-16', '2027-01-31']],
    ['February', ['2027-02-01', '2027-02-14'], ['2027-02-15', '2027-02-28']],
    ['a leap February', ['2028-02-01', '2028-02-10'], ['2028-02-11', '2028-02-29']],
  ])('adds the halves of %s up to the month', (_, a, b) => {
    expect(acc(doc(), a[0], a[1]).total + acc(doc(), b[0], b[1]).total).toBeCloseTo(3000, 9);
  });

  it('adds overtime and takes off shortfall, but not absences, advances or instalments', () => {
    const d = doc({
      attendance: NOV_DAYS,
      cashbook: [{ id: 20, date: '2026-11-12', kind: 'out', amount: 250, cat: 'سلف', empId: 1 }],
    });
    expect(acc(d, '2026-11-01', '2026-11-30')).toEqual({
      total: 3018.75,
      basic: 3000,
      over: 37.5,
      short: 18.75,
      count: 1,
    });
  });

  it('counts an employee hired on 20 November for the whole month, and each employee once', () => {
    const d = doc({ employees: [EMP, { id: 2, salary: 1500, hired: '2026-11-20' }] });
    expect(acc(d, '2026-11-01', '2026-12-31')).toMatchObject({ basic: 9000, count: 2 });
  });

  it('keeps a paused employee’s salary up to his pause, and none with a pause of no date', () => {
    const paused = doc({ employees: [{ ...EMP, off: true, offFrom: '2026-11-15' }] });
    expect(acc(paused, '2026-01-01', '2026-12-31').basic).toBe(33000);
    expect(acc(doc({ employees: [{ ...EMP, off: true }] }), '2026-01-01', '2026-12-31').count).toBe(0);
  });

  it.each([
    ['', '2026-12-31'],
    ['2026-11-01', ''],
    ['2026-02-30', '2026-03-31'],
    ['next week', '2026-03-31'],
  ])('refuses the unreadable range %j – %j', (from, to) => expect(salaryAccrual(doc(), from, to)).toBeNull());

  it('gives nothing for a range ending before it starts', () => {
    expect(acc(doc(), '2026-12-01', '2026-11-01')).toEqual({
      total: 0,
      basic: 0,
      over: 0,
      short: 0,
      count: 0,
    });
  });
});

describe('month navigation', () => {
  it('goes back to the first month anyone was hired, newest first, 60 tabs at most', () => {
    const d = doc({ employees: [{ id: 1, hired: '2026-09-14' }, { id: 2 }, { id: 3, hired: 'bad' }] });
    expect(earliestMonth(d, '2026-12')).toBe('2026-09');
    expect(monthTabs('2026-12', '2026-09')).toEqual(['2026-12', '2026-11', '2026-10', '2026-09']);
    expect(earliestMonth(doc({ employees: [{ id: 1, hired: '2027-03-01' }] }), '2026-12')).toBe('2026-12');
    const tabs = monthTabs('2026-12', '2001-01');
    expect([tabs.length, tabs[59]]).toEqual([60, '2022-01']);
  });
});
