// The machine's local calendar day and month, read by the screens and handed to the pure rules.
const two = (n: number) => String(n).padStart(2, '0');

/** Today's local date, YYYY-MM-DD. */
export function today(d: Date = new Date()): string {
  return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate());
}

/** The current local month, YYYY-MM. */
export function thisMonth(d: Date = new Date()): string {
  return today(d).slice(0, 7);
}
