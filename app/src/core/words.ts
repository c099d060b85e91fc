// An amount written out in Arabic words, as printed under an invoice ("المبلغ كتابة").

const ONES = ['', 'واحد', 'اثنان', 'ثلاثة', 'أربعة', 'خمسة', 'ستة', 'سبعة', 'ثمانية', 'تسعة'];
const TEENS = [
  'عشرة',
  'أحد عشر',
  'اثنا عشر',
  'ثلاثة عشر',
  'أربعة عشر',
  'خمسة عشر',
  'ستة عشر',
  'سبعة عشر',
  'ثمانية عشر',
  'تسعة عشر',
];
const TENS = ['', 'عشرة', 'عشرون', 'ثلاثون', 'أربعون', 'خمسون', 'ستون', 'سبعون', 'ثمانون', 'تسعون'];
const HUNDREDS = [
  '',
  'مائة',
  'مائتان',
  'ثلاثمائة',
  'أربعمائة',
  'خمسمائة',
  'ستمائة',
  'سبعمائة',
  'ثمانمائة',
  'تسعمائة',
];

const join = (parts: string[]) => parts.filter((p) => p !== '').join(' و');

/** 0..999 in words; empty for 0. */
function hundredsWords(x: number): string {
  const h = Math.floor(x / 100);
  const r = x % 100;
  let rest: string;
  if (r < 10) rest = ONES[r];
  else if (r < 20) rest = TEENS[r - 10];
  else rest = join([ONES[r % 10], TENS[Math.floor(r / 10)]]);
  return join([HUNDREDS[h], rest]);
}

/**
 * A count (1..999) of one scale word: one, two (dual), three to ten (plural), eleven and more (singular).
 * The forms are [one, two, plural].
 */
function scaleWords(count: number, forms: [string, string, string]): string {
  if (count === 0) return '';
  if (count === 1) return forms[0];
  if (count === 2) return forms[1];
  if (count <= 10) return hundredsWords(count) + ' ' + forms[2];
  return hundredsWords(count) + ' ' + forms[0];
}

const THOUSAND: [string, string, string] = ['ألف', 'ألفان', 'آلاف'];
const MILLION: [string, string, string] = ['مليون', 'مليونان', 'ملايين'];
const BILLION: [string, string, string] = ['مليار', 'ملياران', 'مليارات'];
const TRILLION: [string, string, string] = ['تريليون', 'تريليونان', 'تريليونات'];
const SCALES = [TRILLION, BILLION, MILLION, THOUSAND];

/** A whole number below 10^15 in words ("صفر" for 0). */
export function numberWords(n: number): string {
  if (n === 0) return 'صفر';
  const parts: string[] = [];
  let rest = n;
  let unit = 1e12;
  for (const forms of SCALES) {
    const count = Math.floor(rest / unit);
    rest -= count * unit;
    parts.push(scaleWords(count, forms));
    unit /= 1000;
  }
  parts.push(hundredsWords(rest));
  return join(parts);
}

/** Largest number of whole pounds that is written out; beyond it the words would not be exact. */
const MAX_POUNDS = Math.floor(Number.MAX_SAFE_INTEGER / 100);

/**
 * The amount in words, read from the text of an amount (for example "2,970 ج.م"): the first run of digits
 * and commas with an optional decimal part. Empty when the text holds no amount or it is too large to
 * write out exactly. A minus sign is not read.
 */
export function amountWords(text: string): string {
  const m = /\d[\d,]*(?:\.\d+)?/.exec(text);
  if (!m) return '';
  const value = Number(m[0].replace(/,/g, ''));
  if (!Number.isFinite(value)) return '';
  const v = Math.round(value * 100);
  const pounds = Math.floor(v / 100);
  if (pounds > MAX_POUNDS) return '';
  const piastres = v % 100;
  let out = numberWords(pounds) + ' جنيهاً';
  if (piastres !== 0) out += ' و' + numberWords(piastres) + ' قرشاً';
  return out + ' لا غير';
}
