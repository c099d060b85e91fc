import { describe, expect, it } from 'vitest';
import { roundTo, fmtMoney, fmtNum, fmtPlainNum, fmtQty, round2, roundPound } from './money';

describe('whole-pound rounding', () => {
  it.each([
    [2.5, 3],
    [-2.5, -2],
    [2.4999, 2],
    [-2.5001, -3],
    [2796.8, 2797],
    [100.5, 101],
    [0.4999999, 0],
    // a price × count that is a half in decimals but just below it in binary rounds like the half
    [2.3 * 25, 58], // 57.49999999999999
    [4.1 * 45, 185], // 184.49999999999997
    [NaN, 0],
  ])('roundPound(%s) = %s', (x, out) => expect(roundPound(x)).toBe(out));

  it('never yields -0', () => {
    expect(Object.is(roundPound(-0.4), 0)).toBe(true);
    expect(Object.is(round2(-0.001), 0)).toBe(true);
  });
});

describe('two-decimal rounding', () => {
  it.each([
    [1.005, 1.01], // stored as 1.00499999999999989...
    [2.675, 2.68],
    [1.345, 1.35],
    [0.125, 0.13],
    [-0.125, -0.12], // a half goes toward +infinity
    [-1.005, -1],
    [0.1 + 0.2, 0.3],
    [1234.5678, 1234.57],
    [1.00499, 1],
  ])('round2(%s) = %s', (x, out) => expect(round2(x)).toBe(out));
});

describe('money format', () => {
  it.each([
    [1234.5, '1,234.5'],
    [2000, '2,000'],
    [0.125, '0.13'],
    [0, '0'],
    [999.999, '1,000'],
    [1234567.891, '1,234,567.89'],
    [-1234.5, '\u2066-1,234.5\u2069'],
    [-0.004, '0'],
    [-2.005, '\u2066-2\u2069'], // -200.5 cents goes up to -200
    [1.005, '1.01'],
    [12.1, '12.1'],
    [100, '100'],
    [1000000, '1,000,000'],
    [NaN, '0'],
  ])('fmtNum(%s) = %s', (x, out) => expect(fmtNum(x)).toBe(out));

  it('appends the currency of the language', () => {
    expect(fmtMoney(1234.5)).toBe('1,234.5 ج.م');
    expect(fmtMoney(2000, 'en')).toBe('2,000 EGP');
    expect(fmtMoney(-5, 'ar')).toBe('\u2066-5\u2069 ج.م');
  });

  it('isolates a negative amount left to right, so its minus stays in front inside Arabic text', () => {
    // the three forms a negative took before: "500- ج.م", "-4,298", "متبقي عليه -500"
    expect('متبقي عليه ' + fmtNum(-500)).toBe('متبقي عليه \u2066-500\u2069');
    expect(fmtNum(-4298)).toBe('\u2066-4,298\u2069');
    expect(fmtPlainNum(-4298)).toBe('-4,298');
    expect(fmtPlainNum(4298)).toBe(fmtNum(4298));
  });

  it.each([
    [1234.567, '1234.57'],
    [0.5, '0.5'],
    [3, '3'],
    [-1.005, '-1'],
    [2.675, '2.68'],
  ])('fmtQty(%s) = %s without grouping', (x, out) => expect(fmtQty(x)).toBe(out));
});

describe('rounding agrees with the typed decimal for every value, not only halves', () => {
  // Reference: round the 15-significant-digit decimal text of x × 10^p.
  const viaText = (x: number, p: number) => {
    const [m, e] = x.toExponential(14).split('e');
    return Math.round(Number(`${m}e${Number(e) + p}`)) / 10 ** p + 0;
  };
  it('matches on products and sums of typical prices and quantities', () => {
    const misses: string[] = [];
    for (let a = 1; a <= 400; a++) {
      for (const b of [0.1, 0.15, 0.35, 1.005, 2.3, 7.25, 12.5, 99.99]) {
        for (const x of [a * b, a / 8 + b, -a * b]) {
          for (const p of [0, 2]) if (roundTo(x, p) !== viaText(x, p)) misses.push(`${x}@${p}`);
        }
      }
    }
    expect(misses).toEqual([]);
  });
});
