import { describe, expect, it } from 'vitest';
import { isTextTable, missingEnglish } from '../core/lang';

// every text table of the program, loaded so that each registers its two languages
const modules = import.meta.glob<Record<string, unknown>>(['../**/texts.ts', '../**/*Texts.ts'], {
  eager: true,
});

describe('the English interface', () => {
  it('has an English entry for every text of every two-language table', () => {
    expect(Object.keys(modules).length).toBeGreaterThan(0);
    // on failure the list names each missing entry as table.key
    expect(missingEnglish()).toEqual([]);
  });

  it('keeps every text table in two languages', () => {
    const oneLanguage = Object.entries(modules).flatMap(([file, m]) =>
      Object.entries(m)
        .filter(([, v]) => v && typeof v === 'object' && !isTextTable(v))
        .map(([name]) => file + ' ' + name),
    );
    expect(oneLanguage).toEqual([]);
  });
});
