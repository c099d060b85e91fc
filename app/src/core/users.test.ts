import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc } from './doc';
import { setLang } from './lang';
import {
  accountError,
  canCreate,
  forgetUser,
  localStamp,
  presenceLine,
  setUserSetting,
  toggleUserLabel,
} from './users';

describe('forgetUser', () => {
  it('removes every right and setting of the user in one edit, and leaves the others', () => {
    const doc: Doc = {
      ...emptyDoc(),
      upr: { sami: true, hoda: true },
      udis: { sami: true },
      uopen: { sami: ['المخزن'] },
      utabs: { sami: ['الخزنة'] },
      usz: { sami: 'l' },
      uth: { sami: 'f3' },
      next: 1,
    };
    const after = forgetUser('Sami')(doc);
    expect(after).toEqual({
      ...emptyDoc(),
      upr: { hoda: true },
      udis: {},
      uopen: {},
      utabs: {},
      usz: {},
      uth: {},
      next: 1,
    });
    // a new user of the same name inherits nothing: no price right
    expect((after.upr as Record<string, unknown>).sami).toBeUndefined();
  });
});

describe('per-user settings', () => {
  it.each([
    ['"وسط" removes the size entry', setUserSetting('usz', 'sami', undefined), { usz: {} }],
    [
      'a size is stored under the lower-cased name',
      setUserSetting('usz', ' Sami ', 's'),
      { usz: { sami: 's' } },
    ],
    [
      'ticking an extra tab adds it',
      toggleUserLabel('uopen', 'sami', 'المخزن', true),
      { usz: { sami: 'l' }, uopen: { sami: ['المخزن'] } },
    ],
  ])('%s', (_n, edit, out) => {
    const doc: Doc = { ...emptyDoc(), usz: { sami: 'l' } };
    const after = edit(doc);
    for (const [k, v] of Object.entries(out)) expect(after[k]).toEqual(v);
  });

  it('unticking the last tab of a list removes the entry', () => {
    const doc: Doc = { ...emptyDoc(), utabs: { sami: ['الخزنة'] } };
    expect(toggleUserLabel('utabs', 'sami', 'الخزنة', false)(doc).utabs).toEqual({});
  });
});

describe('presenceLine', () => {
  const now = Date.parse('2026-12-16T12:00:00.000Z');
  const at = (msAgo: number) => new Date(now - msAgo).toISOString();
  it.each([
    ['seen 2 min 59 s ago: online', at(179_000), '🟢 متصل الآن'],
    ['seen 3 min ago: offline', at(180_000), '⚪ غير متصل'],
    ['never seen', undefined, '⚪ غير متصل'],
  ])('%s', (_n, seen, head) => {
    expect(presenceLine({ last_seen: seen }, now).startsWith(head)).toBe(true);
  });

  it('shows missing times as the screen says, in either language', () => {
    expect(presenceLine(undefined, now)).toBe('⚪ غير متصل · آخر دخول: لم يدخل بعد · آخر ظهور: -');
    setLang('en');
    try {
      expect(presenceLine({ last_seen: at(60_000) }, now)).toMatch(
        /^🟢 Online now · Last login: not yet · Last seen: \d\d\/12 \d\d:\d\d$/,
      );
    } finally {
      setLang('ar');
    }
  });
});

describe('localStamp', () => {
  it('shows a moment in the local time of the machine, not in UTC', () => {
    const tz = process.env.TZ;
    process.env.TZ = 'Africa/Cairo'; // UTC+2 in December
    try {
      expect(localStamp('2026-12-16T22:30:00.000Z')).toBe('17/12 00:30');
    } finally {
      process.env.TZ = tz;
      if (tz === undefined) delete process.env.TZ;
    }
  });
  it.each([[''], ['not a time'], [null]])('%j reads as no time', (v) => {
    expect(localStamp(v)).toBe('');
  });
});

describe('account forms and refusals', () => {
  it.each([
    ['ab', '12345678', false],
    ['abc', '1234567', false],
    [' ab ', '12345678', false],
    ['abc', '12345678', true],
  ])('name %j, password %j: create %s', (n, p, ok) => {
    expect(canCreate(n, p)).toBe(ok);
  });
  it.each([
    ['bad name', 'الاسم لازم حروف إنجليزي وأرقام (3 على الأقل) من غير مسافات'],
    ['password too weak', 'كلمة السر لازم 8 حروف أو أرقام على الأقل'],
    ['user exists', 'الاسم ده موجود بالفعل'],
    ['boom', 'تعذر التنفيذ: boom'],
  ])('%j shows %j', (t, msg) => {
    expect(accountError(t)).toBe(msg);
  });
  it.each([
    ['bad name', 'The name must be English letters and digits (at least 3) without spaces'],
    ['password too weak', 'The password must be at least 8 letters or digits'],
    ['user exists', 'This name already exists'],
    // any other refusal keeps the Arabic head the English interface reads by pattern
    ['boom', 'تعذر التنفيذ: boom'],
  ])('in English %j shows %j', (t, msg) => {
    setLang('en');
    try {
      expect(accountError(t)).toBe(msg);
    } finally {
      setLang('ar');
    }
  });
});
