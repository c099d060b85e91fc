// The owner's users screen: what each user may see and change lives in the document under the
// lower-cased user name (`upr`, `udis`, `uopen`, `utabs`, `usz`, `uth`); the accounts themselves,
// presence and activity live on the factory server.
import type { Doc, Edit } from './doc';
import { texts } from './lang';

/** The per-user settings of the document; a deleted user leaves none of them behind. */
export const USER_KEYS = ['upr', 'udis', 'uopen', 'utabs', 'usz', 'uth'];

/** Roles a user can be created with: value, label when created, label in the list. */
export const ROLES: { role: string; create: string; list: string }[] = [
  { role: 'accountant', create: 'محاسب (يضيف ويعدل)', list: 'محاسب' },
  { role: 'adder', create: 'محاسب (إضافة فقط، بدون تعديل أو حذف)', list: 'محاسب (إضافة فقط)' },
  { role: 'viewer', create: 'مشاهدة فقط', list: 'مشاهدة فقط' },
];

export const roleLabel = (role: string): string => ROLES.find((r) => r.role === role)?.list ?? 'مشاهدة فقط';

/** Tabs the owner may open for a user beyond the role's. */
export const EXTRA_TABS = ['قائمة الدخل', 'العاملين', 'الأصناف', 'المخزن', 'نسخ احتياطي'];

const ALL_TABS = [
  'العملاء',
  'الموردين',
  'الخزنة',
  'قائمة الدخل',
  'العاملين',
  'الأصناف',
  'المخزن',
  'نسخ احتياطي',
];

/** The tabs a user's role can show, each with a box on the users screen. */
export function tabsForRole(role: string): string[] {
  if (role === 'viewer' || role === 'adder') return ALL_TABS.slice(0, 3);
  return ALL_TABS.filter((t) => t !== 'قائمة الدخل');
}

const obj = (v: unknown): Record<string, unknown> =>
  v && typeof v === 'object' && !Array.isArray(v) ? (v as Record<string, unknown>) : {};

const key = (name: string) => name.trim().toLowerCase();

/** A user's entry of one per-user setting. */
export function userSetting(doc: Doc, setting: string, name: string): unknown {
  return obj(doc[setting])[key(name)];
}

/** Sets a user's entry of one setting; undefined (or an empty list) removes it. */
export function setUserSetting(setting: string, name: string, value: unknown): Edit {
  return (doc) => {
    const map = { ...obj(doc[setting]) };
    const k = key(name);
    if (value === undefined || (Array.isArray(value) && !value.length)) {
      if (!(k in map)) return doc;
      delete map[k];
    } else map[k] = value;
    return { ...doc, [setting]: map };
  };
}

/** Ticks or unticks a label in a user's list setting (`uopen`, `utabs`). */
export function toggleUserLabel(setting: 'uopen' | 'utabs', name: string, label: string, on: boolean): Edit {
  return (doc) => {
    const v = userSetting(doc, setting, name);
    const list = Array.isArray(v) ? v.filter((x) => x !== label) : [];
    return setUserSetting(setting, name, on ? [...list, label] : list)(doc);
  };
}

/** Deleting a user: their rights and settings go in the same edit, so a new user of that name starts bare. */
export function forgetUser(name: string): Edit {
  return (doc) => USER_KEYS.reduce((d, s) => setUserSetting(s, name, undefined)(d), doc);
}

/** Presence of one user: online when seen less than 3 minutes ago. */
export const ONLINE_WITHIN = 3 * 60 * 1000;

/** A moment as DD/MM HH:MM in the machine's local time; '' when it is not a moment. */
export function localStamp(moment: unknown): string {
  if (typeof moment !== 'string' || !moment) return '';
  const d = new Date(moment);
  if (Number.isNaN(d.getTime())) return '';
  const p = (n: number) => String(n).padStart(2, '0');
  return `${p(d.getDate())}/${p(d.getMonth() + 1)} ${p(d.getHours())}:${p(d.getMinutes())}`;
}

export interface Presence {
  name?: unknown;
  last_login?: unknown;
  last_seen?: unknown;
}

const PRESENCE = texts(
  'users.PRESENCE',
  {
    online: '🟢 متصل الآن',
    offline: '⚪ غير متصل',
    lastLogin: ' · آخر دخول: ',
    never: 'لم يدخل بعد',
    lastSeen: ' · آخر ظهور: ',
  },
  {
    online: '🟢 Online now',
    offline: '⚪ Offline',
    lastLogin: ' · Last login: ',
    never: 'not yet',
    lastSeen: ' · Last seen: ',
  },
);

/** The presence line of a user's card at the moment `now` (ms), in the interface's language. */
export function presenceLine(p: Presence | undefined, now: number): string {
  const seen = typeof p?.last_seen === 'string' ? Date.parse(p.last_seen) : NaN;
  const online = Number.isFinite(seen) && now - seen < ONLINE_WITHIN;
  return (
    (online ? PRESENCE.online : PRESENCE.offline) +
    PRESENCE.lastLogin +
    (localStamp(p?.last_login) || PRESENCE.never) +
    PRESENCE.lastSeen +
    (localStamp(p?.last_seen) || '-')
  );
}

const REFUSED = texts(
  'users.REFUSED',
  {
    badName: 'الاسم لازم حروف إنجليزي وأرقام (3 على الأقل) من غير مسافات',
    weak: 'كلمة السر لازم 8 حروف أو أرقام على الأقل',
    exists: 'الاسم ده موجود بالفعل',
  },
  {
    badName: 'The name must be English letters and digits (at least 3) without spaces',
    weak: 'The password must be at least 8 letters or digits',
    exists: 'This name already exists',
  },
);

/**
 * The message for a refusal of the server's account functions. Any other refusal is shown after
 * "تعذر التنفيذ:" as the answer gave it: the English interface reads that by pattern (the program's
 * own messages in English, a server's free text as it came).
 */
export function accountError(text: string): string {
  if (text.includes('bad name')) return REFUSED.badName;
  if (text.includes('weak')) return REFUSED.weak;
  if (text.includes('exists')) return REFUSED.exists;
  return 'تعذر التنفيذ: ' + text;
}

/** Whether "إنشاء" may be pressed. */
export const canCreate = (name: string, password: string): boolean =>
  name.trim().length >= 3 && password.length >= 8;
