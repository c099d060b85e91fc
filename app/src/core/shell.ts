// Rules of the main screen's frame: which tabs a user sees, when a backup is due, the correction
// notices, the load-time corrections, the permission flags and the size class. Pure: the current
// moment is always an argument.
import { discountJob } from './discounts';
import { coll, type Doc, type Edit, type Rec } from './doc';
import { texts } from './lang';
import { fmtMoney } from './money';
import { num, str } from './read';

/** The main screen's tabs in their fixed order: key (used by the section registry) and label. */
export const TABS = [
  { key: 'customers', label: 'العملاء' },
  { key: 'suppliers', label: 'الموردين' },
  { key: 'cash', label: 'الخزنة' },
  { key: 'income', label: 'قائمة الدخل' },
  { key: 'employees', label: 'العاملين' },
  { key: 'items', label: 'الأصناف' },
  { key: 'stock', label: 'المخزن' },
  { key: 'themes', label: 'الثيمات' },
  { key: 'settings', label: 'الإعدادات' },
] as const;

export type TabKey = (typeof TABS)[number]['key'];
export type Tab = (typeof TABS)[number];

const ALL: TabKey[] = TABS.map((t) => t.key);
const OWNER_ONLY: TabKey[] = ['income', 'themes', 'settings'];
const NOT_FOR_ADDER: TabKey[] = ['employees', 'items', 'stock'];

function obj(v: unknown): Record<string, unknown> {
  return v && typeof v === 'object' && !Array.isArray(v) ? (v as Record<string, unknown>) : {};
}

/** A per-user entry of a settings map of the document (`uopen`, `utabs`, `usz`, `upr`, `udis`). */
function userEntry(doc: Doc, key: string, user: string): unknown {
  const name = user.trim().toLowerCase();
  if (!name) return undefined;
  return obj(doc[key])[name];
}

function userLabels(doc: Doc, key: string, user: string): string[] {
  const v = userEntry(doc, key, user);
  return Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string') : [];
}

function keyOf(label: string): TabKey | undefined {
  return TABS.find((t) => t.label === label)?.key;
}

/**
 * The tabs a user sees, in the fixed order. The role gives a base list; for every role but the
 * owner the user's `uopen` entry adds tabs and the `utabs` entry removes them (removal wins).
 */
export function visibleTabs(role: string, user: string, doc: Doc): Tab[] {
  let base: TabKey[];
  if (role === 'owner') return [...TABS];
  if (role === 'viewer') base = ['customers', 'suppliers', 'cash'];
  else {
    base = ALL.filter((k) => !OWNER_ONLY.includes(k));
    if (role === 'adder') base = base.filter((k) => !NOT_FOR_ADDER.includes(k));
  }
  const shown = new Set<TabKey>(base);
  for (const l of userLabels(doc, 'uopen', user)) {
    const k = keyOf(l);
    if (k) shown.add(k);
  }
  for (const l of userLabels(doc, 'utabs', user)) {
    const k = keyOf(l);
    if (k) shown.delete(k);
  }
  return TABS.filter((t) => shown.has(t.key));
}

/** Whether the section of a visible tab is drawn for this user (the role condition of each section). */
export function sectionAllowed(key: TabKey, role: string, user: string, doc: Doc): boolean {
  const opened = (k: TabKey) => userLabels(doc, 'uopen', user).some((l) => keyOf(l) === k);
  switch (key) {
    case 'income':
      return role === 'owner' || opened(key);
    case 'employees':
    case 'items':
    case 'stock':
      return (role !== 'viewer' && role !== 'adder') || opened(key);
    case 'themes':
    case 'settings':
      return role === 'owner';
    default:
      return true;
  }
}

export interface Perms {
  /** may change prices: item prices, invoice line prices, customers' prices and tiers */
  prices: boolean;
  /** may change discounts: invoice, line and customer discounts */
  discounts: boolean;
}

/** The two permission flags of the screens: everything for the owner, else the user's `upr` / `udis`. */
export function permFlags(role: string, user: string, doc: Doc | null): Perms {
  if (role === 'owner') return { prices: true, discounts: true };
  if (!doc) return { prices: false, discounts: false };
  return {
    prices: userEntry(doc, 'upr', user) === true,
    discounts: userEntry(doc, 'udis', user) === true,
  };
}

export type SizeClass = 's' | 'm' | 'l';

function sizeOf(v: unknown): SizeClass | undefined {
  return v === 's' || v === 'm' || v === 'l' ? v : undefined;
}

/**
 * The text size class: the owner's own choice on this device (else medium); any other user the
 * entry the owner set in `usz` (else medium).
 */
export function sizeClass(role: string, user: string, doc: Doc | null, ownChoice: unknown): SizeClass {
  if (role === 'owner') return sizeOf(ownChoice) ?? 'm';
  return (doc && sizeOf(userEntry(doc, 'usz', user))) || 'm';
}

// ---- Automatic backup ----

const DAY = 86_400_000;

export interface BackupCheck {
  /** whole days since the last backup, null when there was none */
  days: number | null;
  /** a backup is due: there was none, or the interval has passed */
  due: boolean;
  /** the automatic download is on (`auto` is not false) */
  auto: boolean;
}

/** When a backup is due, from `bk` {days, auto, last} and the current moment in ms. */
export function backupCheck(bk: unknown, now: number): BackupCheck {
  const b = obj(bk);
  const interval = num(b.days) > 0 ? num(b.days) : 7;
  const last = typeof b.last === 'string' ? Date.parse(b.last) : NaN;
  const days = Number.isFinite(last) ? Math.floor((now - last) / DAY) : null;
  return { days, due: days === null || days >= interval, auto: b.auto !== false };
}

/** The backup file name for a moment: "backup-" + the UTC date + ".json". */
export function backupFileName(now: number): string {
  return 'backup-' + new Date(now).toISOString().slice(0, 10) + '.json';
}

/** The edit that records a backup taken at `now` in `bk.last`, keeping the other members of `bk`. */
export function markBackup(now: number): Edit {
  const last = new Date(now).toISOString();
  return (doc) => ({ ...doc, bk: { ...obj(doc.bk), last } });
}

// ---- Correction notices ----

export interface NoticeLine {
  /** the plain part of the line */
  text: string;
  /** the part shown in bold after it */
  bold: string;
}

const NOTICE = texts(
  'shell.NOTICE',
  { fix: (no: string, from: string) => 'فاتورة ' + no + ': من ' + from + ' إلى ' },
  { fix: (no: string, from: string) => 'Invoice ' + no + ': from ' + from + ' to ' },
);

/** Lines of the cash-invoice corrections not yet acknowledged. */
export function fixLines(doc: Doc): NoticeLine[] {
  return coll<Rec>(doc, 'fixes')
    .filter((f) => f && !f.seen)
    .map((f) => ({
      text: NOTICE.fix(str(f.no), fmtMoney(num(f.from))),
      bold: fmtMoney(num(f.to)),
    }));
}

function pendingMdisc(r: Rec): boolean {
  return !!r && r.auto === true && !r.seen && !r.void;
}

/** Lines of the automatic monthly discounts not yet acknowledged and not undone. */
export function mdiscLines(doc: Doc): NoticeLine[] {
  const pending = coll<Rec>(doc, 'mdisc').filter(pendingMdisc);
  if (!pending.length) return [];
  const names = new Map(coll<Rec>(doc, 'customers').map((c) => [c.id, c.name]));
  return pending.map((r) => ({
    text: str(names.get(r.custId as number)) + ' · ' + str(r.month) + ' · ' + str(r.pct) + '% = ',
    bold: fmtMoney(num(r.amount)),
  }));
}

/** Whether a role is shown the correction notices (and runs the load-time corrections). */
export function seesCorrections(role: string): boolean {
  return role !== 'viewer' && role !== 'adder' && role !== '';
}

/** "تم" on the cash-invoice notice: every correction record is marked seen. */
export const seeFixes: Edit = (doc) => {
  const list = coll<Rec>(doc, 'fixes');
  if (list.every((f) => f.seen)) return doc;
  return { ...doc, fixes: list.map((f) => (f.seen ? f : { ...f, seen: true })) };
};

/** "تم" on the monthly-discount notice: every automatic unseen record is marked seen. */
export const seeMdisc: Edit = (doc) => {
  const list = coll<Rec>(doc, 'mdisc');
  if (!list.some((r) => r.auto === true && !r.seen)) return doc;
  return { ...doc, mdisc: list.map((r) => (r.auto === true && !r.seen ? { ...r, seen: true } : r)) };
};

// ---- Load-time corrections ----

/** What a load-time correction is told: the local date YYYY-MM-DD, the moment (ISO), the user's rights. */
export interface LoadContext {
  today: string;
  now: string;
  /** the user may change discounts (the owner, or a user with `udis`) */
  discounts: boolean;
}

/**
 * A correction run whenever the shown document changes: returns the document unchanged (the same
 * object) when there is nothing to do.
 */
export type LoadJob = (doc: Doc, ctx: LoadContext) => Doc;

/** The load-time corrections, in the order they run. */
export const LOAD_JOBS: readonly LoadJob[] = [(doc, c) => discountJob(doc, c.today, c.now, c.discounts)];

/**
 * The one edit that performs every load-time correction, or null when none of them changes the
 * document (so nothing is queued and the check does not repeat itself). A job that throws leaves
 * the document unchanged.
 */
export function loadCorrections(
  doc: Doc,
  ctx: LoadContext,
  jobs: readonly LoadJob[] = LOAD_JOBS,
): Edit | null {
  const run: Edit = (d) => {
    try {
      return jobs.reduce((acc, job) => job(acc, ctx), d);
    } catch {
      return d;
    }
  };
  return run(doc) === doc ? null : run;
}

// ---- Top bar and title ----

/** The factory name of the top bar: `name` in `brand`, else the built-in fallback. */
export function factoryName(doc: Doc, fallback: string): string {
  const n = obj(doc.brand).name;
  return typeof n === 'string' && n.trim() ? n : fallback;
}

/** The line under the name: `sub` in `brand` when the document has `brand`, else the built-in line. */
export function factorySub(doc: Doc, fallback: string): string {
  if (!doc.brand || typeof doc.brand !== 'object') return fallback;
  const s = obj(doc.brand).sub;
  return typeof s === 'string' ? s : '';
}

/** The page title: the trimmed `name` in `brand`, else the built-in title. */
export function pageTitle(doc: Doc | null, builtIn: string): string {
  const n = doc ? obj(doc.brand).name : undefined;
  return typeof n === 'string' && n.trim() ? n.trim() : builtIn;
}

/**
 * The build name from an application script address: the part between "index-" and the
 * extension of its file name, or null when the address is not such a script.
 */
export function buildName(src: string): string | null {
  const file = src.split(/[?#]/)[0].split('/').pop() ?? '';
  const m = /^index-(.+)\.m?js$/.exec(file);
  return m ? m[1] : null;
}

/** The first application script's build name in a start page's text, or null. */
export function pageBuildName(html: string): string | null {
  const re = /<script\b[^>]*\bsrc\s*=\s*["']([^"']+)["']/gi;
  for (let m = re.exec(html); m; m = re.exec(html)) {
    const b = buildName(m[1]);
    if (b) return b;
  }
  return null;
}
