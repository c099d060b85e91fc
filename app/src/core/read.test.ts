import { describe, expect, it } from 'vitest';
import { codeText, normDigits, num, numFault, numOrNull, readNumber, searchForm, str } from './read';

describe('typed numbers', () => {
  it.each<[string, number | null]>([
    // separators and both Arabic digit ranges
    ['3,000', 3000],
    ['٣٬٠٠٠', 3000],
    ['1,250,000.75', 1250000.75],
    ['٢٫٥', 2.5], // the Arabic decimal point, not a separator to drop (25)
    ['۱۲', 12],
    ['٤۵', 45], // the two ranges mixed
    ['12.5', 12.5],
    ['12.', 12], // half typed: the box keeps showing "12."
    ['.5', 0.5],
    // blanks around, a sign
    [' 12 ', 12],
    ['\t٥٠\n', 50],
    ['-5', -5],
    ['-0', 0],
    ['007', 7],
    // not numbers
    ['', null],
    ['   ', null],
    ['.', null],
    ['-', null],
    ['1e3', null],
    ['12abc', null],
    ['abc', null],
    ['1,50', null], // a decimal comma or a slip: neither 150 nor 1.5
    ['1,5000', null],
    ['12,34,567', null],
    [',500', null],
    ['1234,567', null],
    ['1.2.3', null],
    ['1 000', null],
    ['+5', null],
    ['--5', null],
    ['0x10', null],
    ['Infinity', null],
  ])('%j reads as %s', (text, n) => expect(readNumber(text)).toBe(n));

  it('never yields -0', () => expect(Object.is(readNumber('-0.0'), 0)).toBe(true));
});

describe('typed figures within bounds', () => {
  const PCT = { min: 0, max: 100 };
  it.each<[string, ReturnType<typeof numFault>]>([
    ['', null], // empty: the caller's 0 or none
    ['  ', null],
    ['0', null],
    ['100', null], // both ends allowed
    ['٥٠', null],
    ['12.5', null],
    ['100.01', 'high'],
    ['150', 'high'],
    ['-3', 'low'],
    ['-0', null],
    ['1,50', 'nan'], // a decimal comma is not guessed
    ['12abc', 'nan'],
    ['1e3', 'nan'],
    ['.', 'nan'],
  ])('%j as a percentage: %s', (text, fault) => expect(numFault(text, PCT)).toBe(fault));
});

describe('stored values as numbers', () => {
  it.each<[unknown, number, number | null]>([
    [50, 50, 50],
    [-2.5, -2.5, -2.5],
    ['٥٠', 50, 50],
    ['3,000', 3000, 3000],
    [' 12 ', 12, 12],
    ['', 0, null],
    ['12abc', 0, null],
    ['1e3', 0, null],
    [true, 0, null],
    [false, 0, null],
    [[50], 0, null],
    [{ n: 5 }, 0, null],
    [null, 0, null],
    [undefined, 0, null],
    [NaN, 0, null],
    [Infinity, 0, null],
  ])('%j reads as %s (optional: %s)', (v, n, opt) => {
    expect(num(v)).toBe(n);
    expect(numOrNull(v)).toBe(opt);
  });
});

describe('stored values as texts', () => {
  it.each<[unknown, string]>([
    ['مراتب', 'مراتب'],
    [' a ', ' a '],
    [12, '12'],
    [2.5, '2.5'],
    [NaN, ''],
    [true, ''],
    [['a'], ''],
    [{}, ''],
    [null, ''],
    [undefined, ''],
  ])('%j reads as %j', (v, s) => expect(str(v)).toBe(s));
});

describe('digits', () => {
  it.each([
    ['٠١٢٣', '0123'],
    ['۴۵۶', '456'],
    ['a١b۹', 'a1b9'],
    ['12.5', '12.5'],
  ])('normDigits(%s) = %s', (input, out) => expect(normDigits(input)).toBe(out));

  it('code text keeps digits only', () => {
    expect(codeText(' ك-١٢۳ ')).toBe('123');
  });
});

describe('search form', () => {
  it.each<[string, string]>([
    ['فاتوره', 'فاتوره'],
    ['فاتورة', 'فاتوره'], // final ta marbuta as ha
    ['أحمد إبراهيم آمال', 'احمد ابراهيم امال'],
    ['مصطفى', 'مصطفي'],
    ['مُحَمَّد', 'محمد'], // diacritics dropped
    ['رحمٰن', 'رحمن'], // dagger alef
    ['١٢٠٠ ۳', '1200 3'],
    ['InstaPay', 'instapay'],
  ])('%j searches as %j', (text, form) => expect(searchForm(text)).toBe(form));
});
