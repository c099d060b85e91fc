import { describe, expect, it } from 'vitest';
import { codeText, normDigits, normDigitsStrict } from './digits';

describe('digit normalisers', () => {
  it.each([
    ['٠١٢٣', '0123'],
    ['۴۵۶', '456'],
    ['a١b۹', 'a1b9'],
    ['12.5', '12.5'],
  ])('normDigits(%s) = %s', (input, out) => expect(normDigits(input)).toBe(out));

  it.each([
    ['١٢.٥ ج', '12.5'],
    ['۴۵', ''], // the strict form knows only U+0660..U+0669
    ['-3', '3'],
  ])('normDigitsStrict(%s) = %s', (input, out) => expect(normDigitsStrict(input)).toBe(out));

  it('code text keeps digits only', () => {
    expect(codeText(' ك-١٢۳ ')).toBe('123');
  });
});
