import { afterEach, describe, expect, it } from 'vitest';
import { englishEntry, inLang, langOf, missingEnglish, onLang, setLang, texts } from './lang';

afterEach(() => setLang('ar'));

describe('texts', () => {
  const T = texts(
    'sample',
    { save: 'حفظ', n: (k: number) => 'عدد ' + k, sub: { ok: 'تم', left: 'باقي' }, list: ['أ', 'ب'] },
    { save: 'Save', n: (k) => 'count ' + k, sub: { ok: 'Done' }, list: ['A', 'B'] },
  );

  it('gives each entry in the language now, nested tables and functions included', () => {
    expect([T.save, T.n(2), T.sub.ok, T.list]).toEqual(['حفظ', 'عدد 2', 'تم', ['أ', 'ب']]);
    setLang('en');
    expect([T.save, T.n(2), T.sub.ok, T.list]).toEqual(['Save', 'count 2', 'Done', ['A', 'B']]);
    // a missing English entry shows its Arabic
    expect(T.sub.left).toBe('باقي');
    setLang('ar');
    expect(T.save).toBe('حفظ');
  });

  it('reads a table in a language of its own whatever the interface shows', () => {
    setLang('en');
    const ar = inLang(T, 'ar');
    expect([ar.save, ar.n(2), ar.sub.ok, ar.list]).toEqual(['حفظ', 'عدد 2', 'تم', ['أ', 'ب']]);
    setLang('ar');
    const en = inLang(T, 'en');
    expect([en.save, en.n(2), en.sub.ok, en.sub.left]).toEqual(['Save', 'count 2', 'Done', 'باقي']);
    // a part of a table reads the same way; anything else comes back as it is
    expect(inLang(T.sub, 'en').ok).toBe('Done');
    const plain = { save: 'حفظ' };
    expect(inLang(plain, 'en')).toBe(plain);
  });

  it('lists the entries without English by table and key', () => {
    expect(missingEnglish()).toContain('sample.sub.left');
    expect(missingEnglish()).not.toContain('sample.save');
  });
});

describe('language', () => {
  it.each([
    ['en', 'en'],
    ['ar', 'ar'],
    ['EN', 'ar'],
    [null, 'ar'],
    ['', 'ar'],
  ] as const)('stored %j reads as %s', (stored, l) => {
    expect(langOf(stored)).toBe(l);
  });

  it('tells listeners only of a real change', () => {
    const heard: string[] = [];
    const stop = onLang((l) => heard.push(l));
    setLang('en');
    setLang('en');
    setLang('ar');
    stop();
    setLang('en');
    expect(heard).toEqual(['en', 'ar']);
  });
});

describe('englishEntry', () => {
  it('finds the English of any table text by its Arabic, trimmed', () => {
    texts('kept', { failed: 'تعذر الحفظ ' }, { failed: 'Could not save' });
    expect(englishEntry(' تعذر الحفظ')).toBe('Could not save');
    expect(englishEntry('نص مستخدم')).toBeUndefined();
  });
});
