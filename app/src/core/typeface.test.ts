import { describe, expect, it } from 'vitest';
import { fontCss, readWeights, weightCss } from './typeface';

describe('text weights', () => {
  it('reads only known parts and weights', () => {
    expect(readWeights('{"main":"700","sub":"400","btn":"900","x":"700","head":500}')).toEqual({
      main: '700',
      sub: '400',
    });
    expect(readWeights('not json')).toEqual({});
    expect(readWeights(null)).toEqual({});
  });
  it('writes one rule per part set, each selector scoped', () => {
    expect(weightCss({ sub: '500', th: '700' })).toBe(
      'html body:not(#z) .fa-subnav button{font-weight:500 !important}\n' +
        'html body:not(#z) table:not(.fa-stmt) th{font-weight:700 !important}',
    );
    expect(weightCss({})).toBe('');
  });
});

describe('typeface rule', () => {
  it('names the family before the embedded ones; the default and unknown keys give none', () => {
    expect(fontCss('Cairo')).toContain("font-family:'Cairo','Noto Sans Arabic',Ubuntu,sans-serif !important");
    expect(fontCss('')).toBe('');
    expect(fontCss("x';}body{")).toBe('');
  });
});
