import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import {
  addDays,
  clockText,
  daysBetween,
  dmyLong,
  dmyShort,
  localDay,
  localMonth,
  monthOf,
  parseDay,
  weekday,
} from './dates';

// Egypt moves its clocks forward at 00:00 on the last Friday of April: 2026-04-24 has no local midnight
// and only 23 hours. The tests run in that zone so that a count built on local midnights would show.
const zone = process.env.TZ;
beforeAll(() => {
  process.env.TZ = 'Africa/Cairo';
});
afterAll(() => {
  process.env.TZ = zone;
  if (zone === undefined) delete process.env.TZ;
});

describe('day count', () => {
  it('the fixture is a day without local midnight', () => {
    // the fault the count avoids: local midnights 23 hours apart floor to 0 days
    const naive = Math.floor((+new Date(2026, 3, 25) - +new Date(2026, 3, 24)) / 86_400_000);
    expect(naive).toBe(0);
  });

  it.each<[string, string, number | null]>([
    ['2026-04-24', '2026-04-25', 1],
    ['2026-04-23', '2026-04-24', 1],
    ['2026-04-20', '2026-04-30', 10],
    ['2026-04-30', '2026-04-20', -10],
    ['2026-10-29', '2026-10-31', 2], // the clocks go back on the last Thursday of October
    ['2026-12-31', '2027-01-01', 1],
    ['2026-12-15', '2027-01-15', 31],
    ['2028-02-28', '2028-03-01', 2], // a leap year
    ['2026-05-05', '2026-05-05', 0],
    ['2026-05-05T23:30:00.000Z', '2026-05-06', 1], // a moment counts by its date text
    ['2026-02-30', '2026-03-01', null],
    ['', '2026-03-01', null],
    ['5/3/2026', '2026-03-01', null],
  ])('from %s to %s: %s days', (a, b, n) => expect(daysBetween(a, b)).toBe(n));

  it.each<[string, number, string | null]>([
    ['2026-04-23', 1, '2026-04-24'],
    ['2026-04-24', 1, '2026-04-25'],
    ['2026-04-25', -2, '2026-04-23'],
    ['2026-12-31', 1, '2027-01-01'],
    ['2027-01-01', -1, '2026-12-31'],
    ['2028-02-28', 1, '2028-02-29'],
    ['2026-01-31', 30, '2026-03-02'],
    ['nope', 1, null],
  ])('%s plus %s days is %s', (d, n, out) => expect(addDays(d, n)).toBe(out));
});

describe('date texts', () => {
  it("today's date and month are the local calendar's", () => {
    expect(localDay(new Date(2026, 3, 24))).toBe('2026-04-24'); // 01:00, the first hour that exists
    expect(localDay(new Date(2026, 11, 31, 23, 59))).toBe('2026-12-31');
    expect(localDay(new Date(Date.UTC(2026, 11, 31, 22, 30)))).toBe('2027-01-01'); // Cairo is ahead of UTC
    expect(localMonth(new Date(2026, 0, 1, 0, 0))).toBe('2026-01');
  });

  it.each<[string, [number, number, number] | null, string]>([
    ['2026-03-05', [2026, 3, 5], '2026-03'],
    ['2026-03-05T10:00:00.000Z', [2026, 3, 5], '2026-03'],
    ['2028-02-29', [2028, 2, 29], '2028-02'],
    ['2026-02-29', null, ''],
    ['2026-13-01', null, ''],
    ['2026-00-10', null, ''],
    ['2026-3-5', null, ''],
    ['', null, ''],
  ])('%j parses as %j, month %j', (text, ymd, month) => {
    expect(parseDay(text)).toEqual(ymd);
    expect(monthOf(text)).toBe(month);
  });

  it.each([
    ['2026-01-09', '9/1/2026', '09/01/2026', 'الجمعة', 'Friday'],
    ['2026-12-19', '19/12/2026', '19/12/2026', 'السبت', 'Saturday'],
    ['2026-04-24', '24/4/2026', '24/04/2026', 'الجمعة', 'Friday'],
    ['أمس', 'أمس', 'أمس', '', ''], // not a date: printed as it is
    ['', '', '', '', ''],
  ])('prints %j for the sheets', (d, short, long, day, dayEn) => {
    expect([dmyShort(d), dmyLong(d), weekday(d), weekday(d, 'en')]).toEqual([short, long, day, dayEn]);
  });

  it('formats the clock with two digits each', () => {
    expect(clockText(new Date(2027, 0, 5, 7, 4))).toEqual({ time: '07:04', date: '05/01/2027' });
    expect(clockText(new Date(2027, 11, 31, 23, 59))).toEqual({ time: '23:59', date: '31/12/2027' });
  });
});
