// Reading numbers and texts: what a person typed into a box, and loose values of the stored document
// (an old or hand-edited document may hold "50" or "٥٠" where a number belongs, or a number where a
// text belongs). Every screen and rule reads through here, so a value means the same everywhere.
//
// A typed number (`readNumber`):
// - ASCII digits and both Arabic digit ranges (Arabic-Indic U+0660..0669, Extended U+06F0..06F9);
// - "." or the Arabic decimal separator "٫" as the decimal point, at most once (".5" and "12." read);
// - "," or the Arabic thousands separator "٬" between groups of exactly three digits ("3,000",
//   "1,250,000"); anywhere else the text is not a number: "1,50" may be a decimal comma, and guessing
//   150 or 1.5 would book a wrong amount without a word;
// - one leading "-" (callers decide whether a negative figure is allowed);
// - blanks around the text are ignored; the whole rest must be the number: "12abc", "1 000", "1e3",
//   "+5", "0x10" and "Infinity" are not numbers (nobody types an exponent; a box that took "1e3" as
//   1000 would hide a typing slip).
// It gives the number, or null when the text is not one; the caller decides what null counts as.
//
// A stored value (`num`, `str`):
// - a finite number is itself; a text goes through the typed-number reader; anything else
//   (booleans, arrays, objects, null, undefined, NaN) is not a number and counts as 0;
// - a text is itself, a finite number is its decimal text; anything else is "".

const DIGITS = /[\u0660-\u0669\u06f0-\u06f9]/g;

/** Every Arabic-Indic and Extended Arabic-Indic digit becomes the ASCII digit of the same value. */
export function normDigits(text: string): string {
  return text.replace(DIGITS, (c) => {
    const code = c.charCodeAt(0);
    return String(code >= 0x06f0 ? code - 0x06f0 : code - 0x0660);
  });
}

/** Digits as `normDigits`, and the Arabic decimal and thousands separators as "." and ",". */
export function normNumberText(text: string): string {
  return normDigits(text)
    .replace(/\u066b/g, '.')
    .replace(/\u066c/g, ',');
}

/** A code box's text: digits normalised, every non-digit dropped. */
export function codeText(text: string): string {
  return normDigits(text).replace(/\D/g, '');
}

const NUMBER = /^-?(?:\d{1,3}(?:,\d{3})+|\d*)(?:\.\d*)?$/;

/** A typed number, or null when the whole text (blanks around it aside) is not one. */
export function readNumber(text: string): number | null {
  const t = normNumberText(text).trim();
  if (!NUMBER.test(t) || !/\d/.test(t)) return null;
  const n = Number(t.replace(/,/g, ''));
  return Number.isFinite(n) ? n + 0 : null;
}

/** Why a typed figure is refused: not a number, under the least allowed, over the most allowed. */
export type NumFault = 'nan' | 'low' | 'high';

/** The figures a box allows, both ends included. */
export interface Bounds {
  min: number;
  max: number;
}

/**
 * What is wrong with a box's text as a figure within `b`, or null when nothing is (an empty box
 * included: it means 0 or "none", the caller's choice).
 */
export function numFault(text: string, b: Bounds): NumFault | null {
  if (text.trim() === '') return null;
  const n = readNumber(text);
  if (n === null) return 'nan';
  if (n < b.min) return 'low';
  if (n > b.max) return 'high';
  return null;
}

/** A stored value as a number: finite numbers as they are, texts read as typed, anything else 0. */
export function num(v: unknown): number {
  if (typeof v === 'number') return Number.isFinite(v) ? v : 0;
  if (typeof v === 'string') return readNumber(v) ?? 0;
  return 0;
}

/** A stored value as a number, or null when it is missing or not a number (optional figures). */
export function numOrNull(v: unknown): number | null {
  if (typeof v === 'number') return Number.isFinite(v) ? v : null;
  if (typeof v === 'string') return readNumber(v);
  return null;
}

/** A stored value as a text: texts as they are, finite numbers as their decimal text, anything else "". */
export function str(v: unknown): string {
  if (typeof v === 'string') return v;
  if (typeof v === 'number' && Number.isFinite(v)) return String(v);
  return '';
}

/** A phone number as stored: Arabic digits as ASCII, blanks at the ends dropped, the rest as typed. */
export function phoneText(text: string): string {
  return normDigits(text).trim();
}

/** The name form used to compare names: trimmed, runs of blanks made single, lower case. */
export function nameForm(text: string): string {
  return text.trim().replace(/\s+/g, ' ').toLowerCase();
}

/**
 * The search form of a text, for "contains" searches over Arabic text: diacritics (U+064B..065F and
 * the dagger alef U+0670) dropped; "أ", "إ", "آ" as "ا"; "ى" as "ي"; "ة" as "ه"; Arabic digits as
 * ASCII digits; lower case. A query typed with a final "ه" then finds "فاتورة".
 */
export function searchForm(text: string): string {
  // one pass, and none for text that has nothing to change (most of a long list)
  if (!SEARCH_CHANGES.test(text)) return text;
  return text.replace(SEARCH_CHARS, (c) => {
    const code = c.charCodeAt(0);
    if (code >= 0x0660 && code <= 0x0669) return String(code - 0x0660);
    if (code >= 0x06f0 && code <= 0x06f9) return String(code - 0x06f0);
    if (code === 0x0622 || code === 0x0623 || code === 0x0625) return '\u0627';
    if (code === 0x0649) return '\u064a';
    if (code === 0x0629) return '\u0647';
    if (code >= 0x41 && code <= 0x5a) return String.fromCharCode(code + 32);
    if ((code >= 0x064b && code <= 0x065f) || code === 0x0670) return '';
    return c.toLowerCase();
  });
}

const SEARCH_CHARS =
  /[\u064b-\u065f\u0670\u0622\u0623\u0625\u0649\u0629\u0660-\u0669\u06f0-\u06f9A-Z\u00c0-\u024f]/g;
const SEARCH_CHANGES =
  /[\u064b-\u065f\u0670\u0622\u0623\u0625\u0649\u0629\u0660-\u0669\u06f0-\u06f9A-Z\u00c0-\u024f]/;
