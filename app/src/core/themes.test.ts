import { describe, expect, it } from 'vitest';
import { contrast } from './colour';
import type { Doc } from './doc';
import { emptyDoc } from './doc';
import {
  BUILTIN_THEMES,
  customStyle,
  derive,
  readCustom,
  themeByKey,
  themeFor,
  themeList,
  themeStyle,
  newThemeKey,
  addTheme,
  chooseTheme,
  deleteTheme,
  restoreThemes,
} from './themes';

const doc = (extra: Partial<Doc> = {}): Doc => ({ ...emptyDoc(), ...extra });
const cin = BUILTIN_THEMES.find((t) => t.k === 'cin')!;

describe('built-in themes', () => {
  it('are 43, each key once', () => {
    expect(BUILTIN_THEMES).toHaveLength(43);
    expect(new Set(BUILTIN_THEMES.map((t) => t.k)).size).toBe(43);
  });

  it('scope every rule to their own key and colour the top bar with the primary colour', () => {
    for (const t of BUILTIN_THEMES) {
      const css = themeStyle(t);
      const selectors = [...css.matchAll(/([^{}]+)\{/g)].flatMap((m) => m[1]!.split(','));
      for (const s of selectors) expect(s.trim().startsWith(`html[data-fath="${t.k}"]`)).toBe(true);
      expect(css).toContain(`.fa-topbar{background:${t.c} !important`);
    }
  });

  // the colours every built-in text is written in must leave text readable where it stands
  it.each(BUILTIN_THEMES.map((t) => [t.k, t] as const))(
    '%s: text reads on the page, cards and bars',
    (_, t) => {
      const css = themeStyle(t);
      const v = (name: string) => new RegExp(`--${name}:(#[0-9a-f]{6})`).exec(css)![1]!;
      const bar = /\.fa-topbar\{background:#[0-9a-f]{6} !important;color:(#[0-9a-f]{6})/.exec(css)![1]!;
      expect(contrast(v('fa-ink'), v('fa-bg'))).toBeGreaterThanOrEqual(4.5);
      expect(contrast(v('fa-ink'), v('fa-surface'))).toBeGreaterThanOrEqual(4.5);
      expect(contrast(bar, t.c)).toBeGreaterThanOrEqual(3);
    },
  );
});

describe('custom theme style', () => {
  it("derives cin's eight colours from cin's three", () => {
    expect(derive('#212842', '#f0e7d5', '#b8924a')).toEqual([
      '#212842',
      '#f0e7d5',
      '#b8924a',
      '#121624',
      '#f9f5ee',
      '#f8f4ec',
      '#aeaaa6',
      '#7e7e84',
    ]);
  });

  it("made from cin's colours is cin's text under its own key", () => {
    const t = readCustom({ k: 'cxabc', n: 'x', c: '#212842', l: '#F0E7D5', a: '#b8924a' })!;
    expect(themeStyle(t)).toBe(themeStyle(cin).split('"cin"').join('"cxabc"'));
  });

  it('recolours every derived colour and the decoration and light rgba channels', () => {
    const t = readCustom({ k: 'cx1', n: 'x', c: '#336699', l: '#eeeedd', a: '#cc3300' })!;
    const css = customStyle(t);
    for (const old of derive('#212842', '#f0e7d5', '#b8924a')) expect(css).not.toContain(old);
    expect(css).not.toContain('rgba(184,146,74');
    expect(css).not.toContain('rgba(240,231,213');
    expect(css).toContain('rgba(204,51,0,');
    expect(css).toContain('rgba(238,238,221,');
    // the light colour itself is written only in its rgba channels
    for (const c of derive('#336699', '#eeeedd', '#cc3300').filter((_, i) => i !== 1))
      expect(css).toContain(c);
  });

  it('turns the bare primary backgrounds into the gradient, with the angle rounded', () => {
    const t = readCustom({
      k: 'cx2',
      n: 'x',
      c: '#336699',
      l: '#eeeedd',
      a: '#cc3300',
      g: ['#112233', '#445566', 44.6],
    })!;
    const css = themeStyle(t);
    expect(css).toContain('.fa-topbar{background:linear-gradient(45deg,#112233,#445566) !important');
    expect(css).not.toContain('background:#336699 !important');
  });

  it('carries the button text colour to icon buttons and the tab text colour to the active pill', () => {
    const css = themeStyle(cin);
    expect(css).toMatch(/button\.fa-ib,[^{]*\{color:#f9f5ee !important\}/);
    expect(css).toContain('.inv-pill.on{color:#f9f5ee !important}');
  });
});

describe('themes read from the document', () => {
  const ok = { k: 'cx1', n: 'mine', c: '#112233', l: '#ffeedd', a: '#aa8844' };
  it.each([
    ['a colour with a rule after it', { ...ok, c: '#112233;}body{display:none' }],
    ['a named colour', { ...ok, l: 'red' }],
    ['a url', { ...ok, a: 'url(http://x/y)' }],
    ['three-digit colour', { ...ok, c: '#123' }],
    ['a key that leaves the attribute', { ...ok, k: 'x"]{}*{color:red' }],
    ['an infinite angle', { ...ok, g: ['#000000', '#ffffff', Infinity] }],
    ['an angle as text', { ...ok, g: ['#000000', '#ffffff', '45deg'] }],
    ['a gradient colour that is not one', { ...ok, g: ['#000000', 'white', 45] }],
    ['not an object', 'cx1'],
  ])('refuse %s', (_, v) => expect(readCustom(v)).toBeNull());

  it('accept #RRGGBB in any case and keep it lower case', () => {
    expect(readCustom({ ...ok, c: '#AABBCC' })?.c).toBe('#aabbcc');
  });

  it('list built-ins without the hidden ones, then the custom ones in creation order, refused ones left out', () => {
    const d = doc({ hth: ['plum', 'navy'], cth: [ok, { k: 'bad' }, { ...ok, k: 'cx2', n: 'second' }] });
    const keys = themeList(d).map((t) => t.k);
    expect(keys).toHaveLength(41 + 2);
    expect(keys.slice(0, 2)).toEqual(['forest', 'obsidian']);
    expect(keys.slice(-2)).toEqual(['cx1', 'cx2']);
  });
});

describe('the theme a user sees at start', () => {
  const d = doc({
    cth: [{ k: 'cx1', n: 'mine', c: '#112233', l: '#ffeedd', a: '#aa8844' }],
    oth: { owner: 'th03', ali: 'navy', cleared: '' },
    uth: { ali: 'f9', sara: 'cx1', bad: 'nosuch' },
  });
  it.each([
    ['the owner: own choice on the tab', 'owner', 'owner', null, 'th03'],
    ['the owner: an assigned style does not bind the owner', 'owner', 'Ali', null, 'navy'],
    [
      'another user: the style the owner assigned wins over their own choice',
      'accountant',
      'ALI',
      null,
      'f9',
    ],
    ['another user: a custom theme assigned', 'viewer', 'sara', 'plum', 'cx1'],
    ['an unknown assigned key falls back to the device choice', 'viewer', 'bad', 'plum', 'plum'],
    ['no entry anywhere: the device choice', 'owner', 'new', 'grb', 'grb'],
    ['an emptied choice (its theme deleted) is none, not the device one', 'owner', 'cleared', 'grb', null],
  ])('%s', (_, role, user, device, key) => expect(themeFor(d, role, user, device)?.k ?? null).toBe(key));

  it('with nothing chosen, the factory palette of fico, and none without fico', () => {
    expect(themeFor(doc({ fico: 13 }), 'owner', 'x', null)?.k).toBe('f12');
    expect(themeFor(doc(), 'owner', 'x', null)).toBeNull();
  });
});

it('keys by name: built-in, hidden built-in, palette, custom; unknown is none', () => {
  const d = doc({ hth: ['plum'], cth: [{ k: 'cx1', n: 'm', c: '#112233', l: '#ffeedd', a: '#aa8844' }] });
  expect(themeByKey(d, 'plum')?.c).toBe('#58192a');
  expect(themeByKey(d, 'f16')?.l).toBe('#10141d');
  expect(themeByKey(d, 'cx1')?.n).toBe('m');
  expect(themeByKey(d, 'f17')).toBeNull();
  expect(themeByKey(d, 'zz')).toBeNull();
  expect(newThemeKey(1_700_000_000_000)).toBe('cx' + (1_700_000_000_000).toString(36));
});

describe('edits of the theme tab', () => {
  const mine = { k: 'cx1', n: 'mine', c: '#112233', l: '#ffeedd', a: '#aa8844' };
  it('deleting the current built-in theme hides it and leaves no theme chosen; restoring brings it back', () => {
    const d0 = doc({ oth: { owner: 'plum', ali: 'navy' } });
    const d1 = deleteTheme('plum', 'Owner', true)(d0);
    expect(d1.hth).toEqual(['plum']);
    expect(d1.oth).toEqual({ owner: '', ali: 'navy' });
    expect(themeFor(d1, 'owner', 'owner', 'plum')).toBeNull();
    expect(themeList(d1).some((t) => t.k === 'plum')).toBe(false);
    const d2 = restoreThemes(d1);
    expect('hth' in d2).toBe(false);
    expect(themeList(d2)[0]!.k).toBe('plum');
  });

  it('deleting a custom theme that is not current removes it from cth and keeps the choice', () => {
    const d0 = doc({ cth: [mine, { ...mine, k: 'cx2' }], oth: { owner: 'th01' } });
    const d1 = deleteTheme('cx1', 'owner', false)(d0);
    expect(d1.cth).toEqual([{ ...mine, k: 'cx2' }]);
    expect(d1.oth).toBe(d0.oth);
    expect(d0.cth).toHaveLength(2); // the input stays as it was
  });

  it('the last theme offered stays', () => {
    const all = BUILTIN_THEMES.map((t) => t.k);
    const d0 = doc({ hth: all.slice(1) });
    expect(deleteTheme(all[0]!, 'owner', true)(d0)).toBe(d0);
  });

  it('adding keeps the gradient only when there is one, and choosing records the user lower-cased', () => {
    const d1 = addTheme({ ...mine, k: 'cx9' })(doc());
    expect(d1.cth).toEqual([{ k: 'cx9', n: 'mine', c: '#112233', l: '#ffeedd', a: '#aa8844' }]);
    const d2 = addTheme({ ...mine, g: ['#000000', '#333333', 90] })(d1);
    expect((d2.cth as unknown[])[1]).toMatchObject({ g: ['#000000', '#333333', 90] });
    expect(chooseTheme('Owner', 'cx9')(d2).oth).toEqual({ owner: 'cx9' });
  });
});
