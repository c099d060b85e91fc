// Calendar dates as the document keeps them: the text YYYY-MM-DD (a local date), a month YYYY-MM.
//
// Arithmetic on dates is done on calendar days through Date.UTC, never on local midnights: where a
// daylight-saving change skips midnight (Egypt moves its clocks at 00:00), a local "midnight" is an
// hour off and a floor of milliseconds / 86,400,000 loses or gains a day. The current moment is never
// read here: the screen hands in the Date it means as "now".

const DAY_MS = 86_400_000;

/** Year, month (1..12) and day of a calendar date. */
export type Ymd = [year: number, month: number, day: number];

const two = (n: number) => String(n).padStart(2, '0');

/** The date text YYYY-MM-DD of a year, month (1..12) and day. */
export function formatDay(y: number, m: number, d: number): string {
  return String(y).padStart(4, '0') + '-' + two(m) + '-' + two(d);
}

/**
 * Year, month and day of a text that starts with YYYY-MM-DD (a date, or a moment such as
 * "2026-03-05T10:00:00.000Z"), or null when it does not or the day does not exist (2026-02-30).
 */
export function parseDay(text: string): Ymd | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})/.exec(text);
  if (!m) return null;
  const y = Number(m[1]);
  const mo = Number(m[2]);
  const d = Number(m[3]);
  if (mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo)) return null;
  return [y, mo, d];
}

/** Number of days of a month (1..12) of a year. */
export function daysInMonth(y: number, m: number): number {
  return new Date(Date.UTC(y, m, 0)).getUTCDate();
}

function utcDay(text: string): number | null {
  const p = parseDay(text);
  return p ? Date.UTC(p[0], p[1] - 1, p[2]) : null;
}

/** The local calendar date YYYY-MM-DD of a moment: today's date for `new Date()`. */
export function localDay(d: Date): string {
  return formatDay(d.getFullYear(), d.getMonth() + 1, d.getDate());
}

/** The local month YYYY-MM of a moment. */
export function localMonth(d: Date): string {
  return localDay(d).slice(0, 7);
}

/** The month YYYY-MM of a date text, or "" when it is not a date. */
export function monthOf(day: string): string {
  return parseDay(day) ? day.slice(0, 7) : '';
}

/** Calendar days from date `from` to date `to` (negative when `to` is earlier); null when either is not a date. */
export function daysBetween(from: string, to: string): number | null {
  const a = utcDay(from);
  const b = utcDay(to);
  return a === null || b === null ? null : Math.round((b - a) / DAY_MS);
}

/** The date `n` calendar days after `day` (before it when negative); null when `day` is not a date. */
export function addDays(day: string, n: number): string | null {
  const t = utcDay(day);
  if (t === null) return null;
  const d = new Date(t + Math.round(n) * DAY_MS);
  return formatDay(d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate());
}

/** Day/month/year without leading zeros ("2026-03-05" gives "5/3/2026"); other text as it is. */
export function dmyShort(date: string): string {
  const p = parseDay(date);
  return p ? `${p[2]}/${p[1]}/${p[0]}` : date;
}

/** Day/month/year with two-digit day and month ("05/03/2026"); other text as it is. */
export function dmyLong(date: string): string {
  const p = parseDay(date);
  return p ? `${two(p[2])}/${two(p[1])}/${p[0]}` : date;
}

const WEEKDAYS = {
  ar: ['الأحد', 'الاثنين', 'الثلاثاء', 'الأربعاء', 'الخميس', 'الجمعة', 'السبت'],
  en: ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'],
};

/** The weekday name of a calendar date in Arabic (or English), "" when it is not a date. */
export function weekday(date: string, l: 'ar' | 'en' = 'ar'): string {
  const t = utcDay(date);
  return t === null ? '' : WEEKDAYS[l][new Date(t).getUTCDay()];
}

/** The clock of the top bar for a local moment: time HH:MM (24 hours) and date DD/MM/YYYY. */
export function clockText(d: Date): { time: string; date: string } {
  return {
    time: two(d.getHours()) + ':' + two(d.getMinutes()),
    date: two(d.getDate()) + '/' + two(d.getMonth() + 1) + '/' + d.getFullYear(),
  };
}
