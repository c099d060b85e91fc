import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc, type Rec } from './doc';
import {
  addEmployee,
  attIndex,
  dayMinutes,
  dayPairs,
  deleteEmployee,
  hm,
  isActive,
  monthName,
  monthTab,
  onPeriod,
  pairMinutes,
  patches,
  periodLabel,
  printedPeriodLabel,
  readSalary,
  resolvePeriod,
  type Period,
  rowValid,
  saveEmployee,
  setDay,
  togglePause,
  type PeriodState,
} from './staff';

const doc = (patch: Partial<Doc> = {}): Doc => ({ ...emptyDoc(), ...patch }) as Doc;
const TODAY = '2026-11-18';

describe('pay periods', () => {
  it.each<[string, PeriodState, string, string, number]>([
    [
      'a week anchored on a Friday',
      { kind: 'week', anchor: '2026-11-27', from: '', to: '' },
      '2026-11-21',
      '2026-11-27',
      7,
    ],
    [
      'a week anchored on a Saturday starts that day',
      { kind: 'week', anchor: '2026-11-28', from: '', to: '' },
      '2026-11-28',
      '2026-12-04',
      7,
    ],
    [
      'a week across the year',
      { kind: 'week', anchor: '2027-01-01', from: '', to: '' },
      '2026-12-26',
      '2027-01-01',
      7,
    ],
    [
      'February 2027',
      { kind: 'month', anchor: '2027-02-14', from: '', to: '' },
      '2027-02-01',
      '2027-02-28',
      28,
    ],
    [
      'February 2028 (leap)',
      { kind: 'month', anchor: '2028-02-01', from: '', to: '' },
      '2028-02-01',
      '2028-02-29',
      29,
    ],
    [
      'a custom range',
      { kind: 'custom', anchor: '', from: '2026-11-10', to: '2026-11-20' },
      '2026-11-10',
      '2026-11-20',
      11,
    ],
    [
      'a custom to before its from is the one day from',
      { kind: 'custom', anchor: '', from: '2026-11-10', to: '2026-11-01' },
      '2026-11-10',
      '2026-11-10',
      1,
    ],
    [
      'exactly 93 days is not cut',
      { kind: 'custom', anchor: '', from: '2026-01-01', to: '2026-04-03' },
      '2026-01-01',
      '2026-04-03',
      93,
    ],
    [
      'a month with an unreadable anchor is the month of today',
      { kind: 'month', anchor: '', from: '', to: '' },
      '2026-11-01',
      '2026-11-30',
      30,
    ],
  ])('%s', (_, s, from, to, n) => {
    const p = resolvePeriod(s, TODAY);
    expect([p.from, p.to, p.days.length]).toEqual([from, to, n]);
    expect(p.days[0]).toBe(from);
    expect(p.days[n - 1]).toBe(to);
    expect(p.cutFrom).toBeNull();
  });

  it('cuts a custom range over 93 days to its first 93 days, `to` included, and keeps the typed end', () => {
    const p = resolvePeriod({ kind: 'custom', anchor: '', from: '2026-01-01', to: '2026-12-31' }, TODAY);
    expect([p.from, p.to, p.days.length, p.cutFrom]).toEqual(['2026-01-01', '2026-04-03', 93, '2026-12-31']);
  });

  it('labels a month by its Egyptian Arabic name and other periods by their dates', () => {
    expect(monthName('2026-11')).toBe('نوفمبر ٢٠٢٦');
    const week = resolvePeriod({ kind: 'week', anchor: '2026-11-27', from: '', to: '' }, TODAY);
    expect(periodLabel(week)).toBe('2026-11-21 → 2026-11-27');
  });

  it('names a month in English with ASCII digits for the English interface', () => {
    expect([monthName('2026-11', 'en'), monthTab('2026-01', 'en')]).toEqual(['November 2026', 'January 26']);
    const month = resolvePeriod({ kind: 'month', anchor: '2026-03-10', from: '', to: '' }, TODAY);
    expect(periodLabel(month, 'en')).toBe('March 2026');
  });

  it('writes the year of a printed label in ASCII digits, as the printed dates are', () => {
    const at = (kind: 'month' | 'week', anchor: string) =>
      resolvePeriod({ kind, anchor, from: '', to: '' }, TODAY);
    const cases: [Period, 'ar' | 'en', string][] = [
      [at('month', '2026-12-05'), 'ar', 'ديسمبر 2026'],
      [at('month', '2026-05-31'), 'ar', 'مايو 2026'],
      [at('month', '2026-12-05'), 'en', 'December 2026'],
      [at('week', '2026-11-27'), 'ar', '2026-11-21 → 2026-11-27'],
    ];
    for (const [p, l, text] of cases) expect(printedPeriodLabel(p, l)).toBe(text);
  });
});

describe("a day's worked minutes", () => {
  it.each<[string, Rec | undefined, number]>([
    ['no record: the default day', undefined, 480],
    [
      'a record with neither pairs nor in (an absence) keeps the default periods',
      { id: 1, absent: true },
      480,
    ],
    ['a night period 22:00–06:00', { id: 1, pairs: [{ in: '22:00', out: '06:00' }] }, 480],
    ['09:00–09:00', { id: 1, pairs: [{ in: '09:00', out: '09:00' }] }, 0],
    [
      'two periods 08:00–12:00 and 13:00–18:00',
      {
        id: 1,
        pairs: [
          { in: '08:00', out: '12:00' },
          { in: '13:00', out: '18:00' },
        ],
      },
      540,
    ],
    ['a period without its end', { id: 1, pairs: [{ in: '09:00', out: '' }] }, 0],
    ['the older single period', { id: 1, in: '08:30', out: '17:00' }, 510],
    ['the older form with no out', { id: 1, in: '08:30' }, 0],
    ['empty pairs: no work at all', { id: 1, pairs: [] }, 0],
  ])('%s', (_, r, minutes) => expect(dayMinutes(r)).toBe(minutes));

  it.each([
    [480, '8:00'],
    [465, '7:45'],
    [0, '0:00'],
    [125, '2:05'],
    [1500, '25:00'],
  ])('%s minutes read %s', (m, text) => expect(hm(m)).toBe(text));

  it('reads a period with a malformed time as 0', () =>
    expect(pairMinutes({ in: 'x', out: '17:00' })).toBe(0));
});

describe('the register', () => {
  it.each<[string, number | null]>([
    ['', 0],
    ['3000', 3000],
    ['3,000', 3000],
    ['٣٠٠٠', 3000],
    ['٢٫٥', 2.5],
    ['3000abc', null],
    ['1,50', null],
    ['-5', null],
  ])('a salary typed "%s" reads %s', (text, n) => expect(readSalary(text)).toBe(n));

  it('accepts a row only with a name and a salary that reads', () => {
    expect(rowValid('أحمد', '')).toBe(true);
    expect(rowValid('  ', '3000')).toBe(false);
    expect(rowValid('أحمد', '3000 جنيه')).toBe(false);
  });

  it('adds with an id from the counter, trimmed, and hired only when given', () => {
    const d = addEmployee({ name: ' أحمد ', title: '', salary: '3,000', hired: '' })!(doc({ next: 7 }));
    expect(d.employees).toEqual([{ id: 7, name: 'أحمد', title: '', salary: 3000 }]);
    expect(d.next).toBe(8);
    const e = saveEmployee(7, { name: 'أحمد علي', title: 'فني', salary: '3500', hired: '2026-01-05' })!(d);
    expect(e.employees).toEqual([
      { id: 7, name: 'أحمد علي', title: 'فني', salary: 3500, hired: '2026-01-05' },
    ]);
    const f = saveEmployee(7, { name: 'أحمد علي', title: 'فني', salary: '3500', hired: '' })!(e);
    expect((f.employees as Rec[])[0].hired).toBeUndefined();
  });

  it('counts an employee ended on 2026-11-03 active up to that day, and lists him for November only', () => {
    const e = { id: 1, ended: '2026-11-03' };
    expect([isActive(e, '2026-11-03'), isActive(e, '2026-11-04')]).toEqual([true, false]);
    expect(onPeriod(e, '2026-11-01', '2026-11-30')).toBe(true);
    expect(onPeriod(e, '2026-12-01', '2026-12-31')).toBe(false);
    expect(onPeriod({ id: 2, hired: '2026-12-05' }, '2026-11-01', '2026-11-30')).toBe(false);
  });

  it('leaves a paused employee out only from the day of the pause; a pause without a day everywhere', () => {
    const paused = togglePause(1, '2026-11-15')(doc({ employees: [{ id: 1, name: 'أ' }] }));
    const e = (paused.employees as Rec[])[0];
    expect(e).toMatchObject({ off: true, offFrom: '2026-11-15' });
    expect(onPeriod(e, '2025-01-01', '2025-01-31')).toBe(true);
    expect(onPeriod(e, '2026-11-01', '2026-11-30')).toBe(true);
    expect(onPeriod(e, '2026-12-01', '2026-12-31')).toBe(false);
    expect(onPeriod({ id: 2, off: true }, '2025-01-01', '2025-01-31')).toBe(false);
    const resumed = togglePause(1, '2026-12-01')(paused);
    expect((resumed.employees as Rec[])[0]).toEqual({ id: 1, name: 'أ' });
  });

  it('deletes an employee without money history together with his attendance', () => {
    const d = doc({
      employees: [{ id: 1 }, { id: 2 }],
      attendance: [
        { id: 3, empId: 1, date: '2026-11-02', absent: true },
        { id: 4, empId: 2, date: '2026-11-02', absent: true },
      ],
    });
    const out = deleteEmployee(1)(d);
    expect(out.employees).toEqual([{ id: 2 }]);
    expect(out.attendance).toEqual([{ id: 4, empId: 2, date: '2026-11-02', absent: true }]);
  });

  it.each([
    ['a cash-book row', { cashbook: [{ id: 9, kind: 'out', cat: 'سلف', empId: 1, amount: 100 }] }],
    ['an instalment plan', { advplan: [{ id: 9, empId: 1, total: 100, inst: 50 }] }],
    ['a deduction', { advded: [{ id: 9, planId: 8, empId: 1, amount: 50 }] }],
    ['an older advance', { advances: [{ id: 9, empId: 1, amount: 50 }] }],
  ])('keeps an employee who has %s', (_, patch) => {
    const d = doc({ employees: [{ id: 1 }], ...patch });
    expect(deleteEmployee(1)(d)).toBe(d);
  });
});

describe('set day', () => {
  const base = doc({ employees: [{ id: 1 }], next: 10 });
  const rec = (d: Doc) => (d.attendance as Rec[] | undefined)?.[0];
  const apply = (d: Doc, patch: (r: Rec | undefined) => Record<string, unknown>) =>
    setDay(1, '2026-11-02', patch(rec(d)))(d);

  it('stores the whole default period when one time of a default day changes', () => {
    const d = apply(base, (r) => patches.time(r, 0, 'out', '19:00'));
    expect(rec(d)).toEqual({ id: 10, empId: 1, date: '2026-11-02', pairs: [{ in: '09:00', out: '19:00' }] });
    expect(d.next).toBe(11);
  });

  it('updates the one record of the day, never a second one', () => {
    let d = apply(base, (r) => patches.time(r, 0, 'out', '19:00'));
    d = apply(d, (r) => patches.addPeriod(r));
    expect(d.attendance).toHaveLength(1);
    expect(dayPairs(rec(d))).toEqual([
      { in: '09:00', out: '19:00' },
      { in: '19:00', out: '' },
    ]);
    d = apply(d, (r) => patches.deletePeriod(r, 0));
    expect(dayPairs(rec(d))).toEqual([{ in: '19:00', out: '' }]);
    expect(patches.deletePeriod(rec(d), 0)).toEqual({});
  });

  it('brings the stored periods back when an absence is cancelled', () => {
    let d = apply(base, (r) => patches.time(r, 0, 'in', '10:00'));
    d = apply(d, () => patches.absent());
    expect(rec(d)).toMatchObject({ absent: true, half: false, pairs: [{ in: '10:00', out: '17:00' }] });
    d = apply(d, () => patches.cancelAbsence());
    expect(dayMinutes(rec(d))).toBe(420);
  });

  it('makes a default day of an absent day on reset, the older in/out removed too', () => {
    const old = doc({
      attendance: [{ id: 5, empId: 1, date: '2026-11-02', in: '10:00', out: '12:00', absent: true }],
    });
    const d = apply(old, () => patches.reset());
    expect(rec(d)).toEqual({ id: 5, empId: 1, date: '2026-11-02', absent: false, half: false });
    expect(dayMinutes(rec(d))).toBe(480);
  });

  it('indexes attendance once per list, by employee and date', () => {
    const d = apply(base, () => patches.absent());
    expect(attIndex(d)).toBe(attIndex({ ...d }));
    expect(attIndex(d).get(1)?.get('2026-11-02')?.absent).toBe(true);
  });
});
