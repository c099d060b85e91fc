import { afterEach, describe, expect, it } from 'vitest';
import { emptyDoc } from '../../core/doc';
import { setLang } from '../../core/lang';
import { BUILTIN_THEMES, themeByKey } from '../../core/themes';
import { paletteName, themeName } from './names';

const plum = BUILTIN_THEMES.find((t) => t.k === 'plum')!;
const cin = BUILTIN_THEMES.find((t) => t.k === 'cin')!;
// a theme the factory made under a key a built-in one also has: its own name wins
const own = { k: 'plum', n: 'ثيم المعرض', c: '#111111', l: '#eeeeee', custom: true };

describe('theme names as drawn', () => {
  afterEach(() => setLang('ar'));

  it.each([
    ['ar', plum, 'بنفسجي ملكي وعاجي'],
    ['en', plum, 'Royal Plum / Marble Ivory'],
    ['ar', cin, 'كريمي ونيلي'],
    ['en', cin, 'Cream & Indigo'],
    ['ar', own, 'ثيم المعرض'],
    ['en', own, 'ثيم المعرض'],
  ] as const)('in %s, %o reads as %s', (l, t, name) => {
    setLang(l);
    expect(themeName(t)).toBe(name);
  });

  it('names every built-in theme and palette in both languages, the English ones distinct', () => {
    const palettes = Array.from({ length: 17 }, (_, i) => themeByKey(emptyDoc(), 'f' + i)!);
    const all = [...BUILTIN_THEMES, ...palettes];
    setLang('en');
    const en = all.map(themeName);
    expect(en.filter((n) => /[\u0600-\u06ff]/.test(n))).toEqual([]);
    expect(new Set(en.slice(0, BUILTIN_THEMES.length)).size).toBe(BUILTIN_THEMES.length);
    setLang('ar');
    expect(all.map(themeName).filter((n) => !/[\u0600-\u06ff]/.test(n))).toEqual([]);
  });

  it('names a palette by its number, the list name when there is none', () => {
    setLang('en');
    expect([paletteName(8, 'كحلي وذهبي'), paletteName(40, 'لون')]).toEqual(['Navy & Gold', 'لون']);
  });
});
