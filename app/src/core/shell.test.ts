import { describe, expect, it } from 'vitest';
import { emptyDoc, type Doc } from './doc';
import { setLang } from './lang';
import {
  backupCheck,
  backupFileName,
  buildName,
  factoryName,
  factorySub,
  fixLines,
  loadCorrections,
  markBackup,
  mdiscLines,
  pageBuildName,
  pageTitle,
  permFlags,
  sectionAllowed,
  seeFixes,
  seeMdisc,
  sizeClass,
  visibleTabs,
  type LoadJob,
} from './shell';

const doc = (extra: Record<string, unknown> = {}): Doc => ({ ...emptyDoc(), ...extra });
const labels = (role: string, user: string, d: Doc) => visibleTabs(role, user, d).map((t) => t.label);

describe('visible tabs', () => {
  const opened = doc({
    uopen: { sara: ['قائمة الدخل'], ali: ['الثيمات', 'نسخ احتياطي'], mona: ['المخزن'] },
    utabs: { sara: ['الخزنة'], ali: ['الموردين'], mona: ['المخزن'], boss: ['العملاء'] },
  });
  it.each([
    [
      'owner sees all nine',
      'owner',
      'boss',
      [
        'العملاء',
        'الموردين',
        'الخزنة',
        'قائمة الدخل',
        'العاملين',
        'الأصناف',
        'المخزن',
        'الثيمات',
        'الإعدادات',
      ],
    ],
    [
      'accountant with income opened and cash hidden',
      'accountant',
      'Sara',
      ['العملاء', 'الموردين', 'قائمة الدخل', 'العاملين', 'الأصناف', 'المخزن'],
    ],
    [
      'accountant without entries',
      'accountant',
      'nobody',
      ['العملاء', 'الموردين', 'الخزنة', 'العاملين', 'الأصناف', 'المخزن'],
    ],
    ['adder', 'adder', 'nobody', ['العملاء', 'الموردين', 'الخزنة']],
    ['viewer sees exactly three', 'viewer', 'nobody', ['العملاء', 'الموردين', 'الخزنة']],
    ['a non-tab label in uopen is ignored', 'viewer', 'ali', ['العملاء', 'الخزنة', 'الثيمات']],
    ['removal wins over opening', 'adder', 'mona', ['العملاء', 'الموردين', 'الخزنة']],
  ])('%s', (_name, role, user, want) => {
    expect(labels(role, user, opened)).toEqual(want);
  });

  it('reads the lower-cased user name and tolerates broken entries', () => {
    expect(labels('viewer', 'SARA ', opened)).toEqual(['العملاء', 'الموردين', 'قائمة الدخل']);
    expect(labels('viewer', 'x', doc({ uopen: { x: 'قائمة الدخل' }, utabs: [] }))).toEqual([
      'العملاء',
      'الموردين',
      'الخزنة',
    ]);
  });
});

describe('section role conditions', () => {
  const d = doc({ uopen: { sara: ['قائمة الدخل', 'المخزن', 'الإعدادات'] } });
  it.each([
    ['income', 'owner', '', true],
    ['income', 'accountant', 'other', false],
    ['income', 'viewer', 'sara', true],
    ['employees', 'accountant', 'other', true],
    ['employees', 'adder', 'other', false],
    ['stock', 'viewer', 'sara', true],
    ['settings', 'accountant', 'sara', false],
    ['themes', 'owner', '', true],
    ['customers', 'viewer', '', true],
  ] as const)('%s for %s (%s): %s', (key, role, user, want) => {
    expect(sectionAllowed(key, role, user, d)).toBe(want);
  });
});

describe('permission flags and size class', () => {
  const d = doc({ upr: { sara: true }, udis: { ali: true }, usz: { sara: 'l', ali: 'x' } });
  it.each([
    ['owner', '', { prices: true, discounts: true }],
    ['accountant', 'Sara', { prices: true, discounts: false }],
    ['accountant', 'ali', { prices: false, discounts: true }],
    ['viewer', '', { prices: false, discounts: false }],
  ])('%s %s', (role, user, want) => {
    expect(permFlags(role, user, d)).toEqual(want);
  });
  it.each([
    ['owner', 'sara', 's', 's'],
    ['owner', 'sara', null, 'm'],
    ['accountant', 'sara', 's', 'l'],
    ['accountant', 'ali', null, 'm'],
  ])('size for %s %s with own choice %s is %s', (role, user, own, want) => {
    expect(sizeClass(role, user, d, own)).toBe(want);
  });
});

describe('automatic backup', () => {
  const now = Date.parse('2027-03-10T12:00:00.000Z');
  const ago = (ms: number) => new Date(now - ms).toISOString();
  const H = 3_600_000;
  it.each([
    ['no bk at all', undefined, null, true],
    ['3 days and 1 hour at days 3', { days: 3, last: ago(73 * H) }, 3, true],
    ['2 days and 23 hours at days 3', { days: 3, last: ago(71 * H) }, 2, false],
    ['days 0 counts as 7: 6 days 23 hours', { days: 0, last: ago(167 * H) }, 6, false],
    ['missing days counts as 7: exactly 7 days', { last: ago(168 * H) }, 7, true],
    ['unreadable last counts as none', { days: 3, last: 'soon' }, null, true],
  ])('%s', (_n, bk, days, due) => {
    const c = backupCheck(bk, now);
    expect(c.days).toBe(days);
    expect(c.due).toBe(due);
  });
  it('automatic unless auto is false', () => {
    expect(backupCheck({ auto: false }, now).auto).toBe(false);
    expect(backupCheck({ auto: 0 }, now).auto).toBe(true);
  });
  it('names the file by the UTC date', () => {
    // 00:30 in Cairo on the 11th is still the 10th in UTC
    expect(backupFileName(Date.parse('2027-03-10T22:30:00.000Z'))).toBe('backup-2027-03-10.json');
  });
  it('records the moment and keeps the other settings, without touching its input', () => {
    const before = doc({ bk: { days: 3, auto: false } });
    const after = markBackup(now)(before);
    expect(after.bk).toEqual({ days: 3, auto: false, last: '2027-03-10T12:00:00.000Z' });
    expect(before.bk).toEqual({ days: 3, auto: false });
    expect(after.customers).toBe(before.customers);
  });
});

describe('correction notices', () => {
  const d = doc({
    customers: [{ id: 5, name: 'أحمد' }],
    fixes: [
      { id: 1, no: 12, from: 1000, to: 950.5, seen: true },
      { id: 2, no: 13, from: 2000, to: 1900 },
    ],
    mdisc: [
      { id: 3, custId: 5, month: '2027-02', pct: 5, amount: 150, auto: true, seen: false },
      { id: 4, custId: 5, month: '2027-01', pct: 5, amount: 90, auto: true, void: true },
      { id: 6, custId: 5, month: '2026-12', pct: 5, amount: 70, auto: true, seen: true },
      { id: 7, custId: 5, month: '2026-11', pct: 5, amount: 10 },
    ],
  });
  it('shows only unseen fixes and unseen, active automatic discounts', () => {
    expect(fixLines(d)).toEqual([{ text: 'فاتورة 13: من 2,000 ج.م إلى ', bold: '1,900 ج.م' }]);
    expect(mdiscLines(d)).toEqual([{ text: 'أحمد · 2027-02 · 5% = ', bold: '150 ج.م' }]);
  });
  it('reads in English for the English interface, the customer’s name as typed', () => {
    setLang('en');
    try {
      expect(fixLines(d)).toEqual([{ text: 'Invoice 13: from 2,000 EGP to ', bold: '1,900 EGP' }]);
      expect(mdiscLines(d)).toEqual([{ text: 'أحمد · 2027-02 · 5% = ', bold: '150 EGP' }]);
    } finally {
      setLang('ar');
    }
  });
  it('"تم" marks all fixes seen and every automatic unseen discount', () => {
    const f = seeFixes(d);
    expect(fixLines(f)).toEqual([]);
    expect((f.fixes as { seen?: boolean }[]).map((x) => x.seen)).toEqual([true, true]);
    const m = seeMdisc(d);
    expect((m.mdisc as { seen?: boolean }[]).map((x) => !!x.seen)).toEqual([true, true, true, false]);
    expect(m.fixes).toBe(d.fixes);
  });
  it('acknowledging with nothing pending changes nothing', () => {
    const done = seeMdisc(seeFixes(d));
    expect(seeFixes(done)).toBe(done);
    expect(seeMdisc(done)).toBe(done);
  });
});

describe('load-time corrections', () => {
  const tag: LoadJob = (d, c) => (d.tagged ? d : { ...d, tagged: c.today });
  const at = { today: '2027-03-10', now: 'now', discounts: true };
  const noop: LoadJob = (d) => d;
  const boom: LoadJob = () => {
    throw new Error('bad record');
  };
  it('queues nothing when no job changes the document', () => {
    expect(loadCorrections(doc(), at, [noop, noop])).toBeNull();
    expect(loadCorrections(doc(), at, [])).toBeNull();
  });
  it('gives one edit that runs every job in order on the document it is applied to', () => {
    const seen: string[] = [];
    const a: LoadJob = (d) => (seen.push('a'), { ...d, a: 1 });
    const b: LoadJob = (d) => (seen.push('b:' + d.a), d);
    const e = loadCorrections(doc(), at, [a, b]);
    expect(seen).toEqual(['a', 'b:1']);
    expect(e!(doc({ x: 2 }))).toMatchObject({ a: 1, x: 2 });
    expect(loadCorrections(e!(doc()), at, [tag])).not.toBeNull();
  });
  it('a throwing job leaves the document unchanged', () => {
    expect(loadCorrections(doc(), at, [tag, boom])).toBeNull();
  });
});

describe('top bar and title', () => {
  it.each([
    ['no brand', doc(), 'FALLBACK', 'LINE', 'TITLE'],
    [
      'brand with name and no line',
      doc({ brand: { name: '  مصنع النور ' } }),
      '  مصنع النور ',
      '',
      'مصنع النور',
    ],
    ['brand with blank name', doc({ brand: { name: ' ', sub: 'سطر' } }), 'FALLBACK', 'سطر', 'TITLE'],
  ])('%s', (_n, d, name, sub, title) => {
    expect(factoryName(d, 'FALLBACK')).toBe(name);
    expect(factorySub(d, 'LINE')).toBe(sub);
    expect(pageTitle(d, 'TITLE')).toBe(title);
  });
  it('reads the build name from the application script', () => {
    expect(buildName('http://127.0.0.1:47831/assets/index-B1x_9.js?v=2')).toBe('B1x_9');
    expect(buildName('/src/main.tsx')).toBeNull();
    const page =
      '<script src="./merge.js"></script><script type="module" crossorigin src="./assets/index-Abc.js"></script>';
    expect(pageBuildName(page)).toBe('Abc');
    expect(pageBuildName('<html></html>')).toBeNull();
  });
});
