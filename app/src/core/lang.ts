// The interface language and the two-language text tables.
//
// The language is application state held here, in one cell, so that every layer's texts can follow
// it: the screens read their tables while drawing, and a table read in English gives its English
// entry (or its Arabic one while a translation is missing). Only the language switch sets the cell;
// nothing here touches storage or the page.

export type Lang = 'ar' | 'en';

let current: Lang = 'ar';
const listeners = new Set<(l: Lang) => void>();

/** The interface language now. */
export function lang(): Lang {
  return current;
}

/** Set the interface language; listeners hear only a real change. */
export function setLang(next: Lang): void {
  if (next === current) return;
  current = next;
  for (const fn of [...listeners]) fn(next);
}

/** Hear every change of the interface language; returns the way to stop hearing. */
export function onLang(fn: (l: Lang) => void): () => void {
  listeners.add(fn);
  return () => listeners.delete(fn);
}

/** The stored device choice as a language: "en" is English, anything else (or nothing) Arabic. */
export function langOf(stored: string | null | undefined): Lang {
  return stored === 'en' ? 'en' : 'ar';
}

/** A table's value as both languages see it: texts become plain strings. */
export type Widen<T> = T extends string
  ? string
  : T extends (...a: infer A) => infer R
    ? (...a: A) => Widen<R>
    : T extends readonly unknown[]
      ? readonly Widen<T[number]>[]
      : T extends object
        ? { readonly [K in keyof T]: Widen<T[K]> }
        : T;

/** The English side of a table: the same keys, each one allowed to be missing (then Arabic shows). */
export type English<T> = T extends string
  ? string
  : T extends (...a: infer A) => infer R
    ? (...a: A) => Widen<R>
    : T extends readonly unknown[]
      ? readonly Widen<T[number]>[]
      : T extends object
        ? { readonly [K in keyof T]?: English<T[K]> }
        : T;

interface Table {
  name: string;
  ar: object;
  en: object;
}

const tables: Table[] = [];
const views = new WeakSet<object>();
// each table (and each part of one) with its two sides, and its fixed copies by language
const sides = new WeakMap<object, { ar: Record<string, unknown>; en: Record<string, unknown> | undefined }>();
const fixedCopies = new WeakMap<object, Partial<Record<Lang, object>>>();

function plainObject(v: unknown): v is Record<string, unknown> {
  return !!v && typeof v === 'object' && !Array.isArray(v);
}

function view(ar: Record<string, unknown>, en: Record<string, unknown> | undefined): object {
  const out: Record<string, unknown> = {};
  for (const key of Object.keys(ar)) {
    const a = ar[key];
    const e = en?.[key];
    if (plainObject(a)) {
      Object.defineProperty(out, key, {
        value: view(a, plainObject(e) ? e : undefined),
        enumerable: true,
      });
    } else if (e === undefined) {
      Object.defineProperty(out, key, { value: a, enumerable: true });
    } else {
      Object.defineProperty(out, key, { get: () => (current === 'en' ? e : a), enumerable: true });
    }
  }
  views.add(out);
  sides.set(out, { ar, en });
  return Object.freeze(out);
}

function fixedView(ar: Record<string, unknown>, en: Record<string, unknown> | undefined, l: Lang): object {
  const out: Record<string, unknown> = {};
  for (const key of Object.keys(ar)) {
    const a = ar[key];
    const e = en?.[key];
    out[key] = plainObject(a)
      ? fixedView(a, plainObject(e) ? e : undefined, l)
      : l === 'en' && e !== undefined
        ? e
        : a;
  }
  return Object.freeze(out);
}

/**
 * A table (or a part of one) read in the language `l` whatever the interface shows: for a document
 * printed in a language of its own. Anything that is not a table comes back as it is.
 */
export function inLang<T extends object>(table: T, l: Lang): T {
  const src = sides.get(table);
  if (!src) return table;
  let copies = fixedCopies.get(table);
  if (!copies) fixedCopies.set(table, (copies = {}));
  return (copies[l] ??= fixedView(src.ar, src.en, l)) as T;
}

/**
 * A two-language text table: read while drawing, each entry gives the text of the language now.
 * The Arabic side is the whole table; an English entry left out shows its Arabic text (and is listed
 * by `missingEnglish`). `name` only names the table in that list.
 */
export function texts<T extends object>(name: string, ar: T, en: English<T>): Widen<T> {
  tables.push({ name, ar, en: en as object });
  byArabic = null;
  return view(ar as Record<string, unknown>, en as Record<string, unknown>) as Widen<T>;
}

/** Whether a value is a table made by `texts` (or a part of one). */
export function isTextTable(v: unknown): boolean {
  return !!v && typeof v === 'object' && views.has(v);
}

function gaps(ar: unknown, en: unknown, path: string, out: string[]): void {
  if (plainObject(ar)) {
    if (!plainObject(en)) {
      out.push(path);
      return;
    }
    for (const k of Object.keys(ar)) gaps(ar[k], en[k], path + '.' + k, out);
    for (const k of Object.keys(en)) if (!(k in ar)) out.push(path + '.' + k + ' (no Arabic)');
    return;
  }
  if (en === undefined || en === null || (typeof en === 'string' && typeof ar === 'string' && !en && ar)) {
    out.push(path);
  } else if (typeof ar !== typeof en) {
    out.push(path + ' (not a ' + typeof ar + ')');
  }
}

/** Every entry of the registered tables that has no English form, as "table.key.key". */
export function missingEnglish(): string[] {
  const out: string[] = [];
  for (const t of tables) gaps(t.ar, t.en, t.name, out);
  return out;
}

let byArabic: Map<string, string> | null = null;

function collect(ar: unknown, en: unknown, out: Map<string, string>): void {
  if (typeof ar === 'string' && typeof en === 'string' && en) {
    const key = ar.trim();
    if (key && !out.has(key)) out.set(key, en.trim());
  } else if (plainObject(ar) && plainObject(en)) {
    for (const k of Object.keys(ar)) collect(ar[k], en[k], out);
  }
}

/**
 * The English of a fixed text of any table, looked up by its Arabic (trimmed): for a message that was
 * kept as text while the interface was Arabic (a session's failure, a notice) and is shown again.
 */
export function englishEntry(ar: string): string | undefined {
  if (!byArabic) {
    byArabic = new Map();
    for (const t of tables) collect(t.ar, t.en, byArabic);
  }
  return byArabic.get(ar.trim());
}
