// Money and two-decimal figures: the one place where amounts are rounded for display and formatted.
//
// Rounding is "half up toward +infinity": 2.5 -> 3, -2.5 -> -2 (Math.round's rule). Before rounding,
// a value is read back through its decimal text at 15 significant digits, so that binary artefacts
// such as 1.005 (stored as 1.00499999999999989...) or 2.675 round the way the typed decimal does.
// Values that genuinely differ from a half (e.g. 2.4999) are not affected.

import { lang as interfaceLang, type Lang } from './lang';

export type { Lang };

/** The currency suffix per interface language. */
export const CURRENCY: Record<Lang, string> = { ar: ' ج.م', en: ' EGP' };

/** x as a finite number: anything else (NaN, Infinity, undefined) reads as 0. */
function finite(x: number): number {
  return Number.isFinite(x) ? x : 0;
}

/** x × 10^places, computed on the 15-significant-digit decimal text of x (no binary artefacts). */
function shift(x: number, places: number): number {
  const [mant, exp] = x.toExponential(14).split('e');
  return Number(`${mant}e${Number(exp) + places}`);
}

/** Round to `places` decimals, an exact half going up toward +infinity. Never returns -0. */
export function roundTo(x: number, places: number): number {
  const v = finite(x);
  const p10 = 10 ** places;
  const y = v * p10;
  // Far from a half, binary artefacts cannot change the result: skip the decimal text (the hot path
  // of totals over many lines).
  if (Math.abs(y) < 1e12 && Math.abs(y - Math.floor(y) - 0.5) > 1e-6) return Math.round(y) / p10 + 0;
  return Math.round(shift(v, places)) / p10 + 0;
}

/** Whole-pound rounding: the nearest integer, an exact half up toward +infinity (2.5 -> 3, -2.5 -> -2). */
export function roundPound(x: number): number {
  return roundTo(x, 0);
}

/** Two-decimal rounding of amounts and quantities (value × 100 rounded as above, then ÷ 100). */
export function round2(x: number): number {
  return roundTo(x, 2);
}

/** Decimal text of an already rounded value with at most 2 decimals and no trailing zeros. */
function plain(r: number): string {
  if (Math.abs(r) >= 1e15) return String(r);
  return r.toFixed(2).replace(/\.?0+$/, '');
}

/** Left-to-right isolate and its end (U+2066, U+2069): the run between them keeps its own order. */
export const LRI = '\u2066';
export const PDI = '\u2069';

/**
 * An amount as shown everywhere, without currency: rounded to 2 decimals, comma thousands
 * separators, at most 2 decimals, no trailing zeros, leading minus for negatives.
 * 1234.5 -> "1,234.5", 2000 -> "2,000", 0.125 -> "0.13".
 *
 * A negative amount comes isolated left to right (LRI "-4,298" PDI): in right-to-left text a bare
 * "-4,298" is drawn with its minus after the number ("4,298-"), and next to Arabic words or the
 * currency it reads as a dash or a different figure. Inside the isolate the minus stays in front,
 * on screen, on paper and in copied text. Text meant for machines (files, boxes read back) takes
 * `fmtPlainNum`.
 */
export function fmtNum(x: number): string {
  const text = fmtPlainNum(x);
  return text.startsWith('-') ? LRI + text + PDI : text;
}

/** `fmtNum` without the isolate: for text that is read back or written to files. */
export function fmtPlainNum(x: number): string {
  const text = plain(round2(x));
  const neg = text.startsWith('-');
  const [int, dec] = (neg ? text.slice(1) : text).split('.');
  const grouped = int.replace(/\B(?=(\d{3})+(?!\d))/g, ',');
  return (neg ? '-' : '') + grouped + (dec ? '.' + dec : '');
}

/** An amount with its currency: "1,234.5 ج.م" (Arabic) or "1,234.5 EGP" (English). */
export function fmtMoney(x: number, lang: Lang = interfaceLang()): string {
  return fmtNum(x) + CURRENCY[lang];
}

/** A quantity or other two-decimal figure: rounded to 2 decimals, no grouping ("1234.57", "0.5"). */
export function fmtQty(x: number): string {
  return plain(round2(x));
}
