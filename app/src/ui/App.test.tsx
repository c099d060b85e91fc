// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { emptyDoc, type Doc } from '../core/doc';
import { getState, setState } from '../data/store';
import { App } from './App';
import { chunksLoaded } from './lazy';
import { chooseLanguage } from './common/lang';

let root: HTMLElement;
const initial = getState();
const day = new Date().toISOString();
const doc = (extra: Record<string, unknown> = {}): Doc => ({ ...emptyDoc(), bk: { last: day }, ...extra });

function show(patch: Parameters<typeof setState>[0]) {
  act(() => setState(patch));
}
const $ = (sel: string) => root.querySelector(sel);
const $$ = (sel: string) => Array.from(root.querySelectorAll(sel));
const texts = (sel: string) => $$(sel).map((e) => e.textContent);
function click(el: Element | null) {
  act(() => (el as HTMLElement).click());
}
function enter() {
  click($$('button').find((b) => b.textContent === 'دخول') ?? null);
}

// Screens shown here load chunks of their own (the dashboard, settings panels): each test waits for
// them, so no import runs on after the last test has torn the environment down.
afterEach(chunksLoaded);

beforeEach(() => {
  root = document.createElement('div');
  document.body.appendChild(root);
  setState({ ...initial, doc: doc({ entry: { skip: true } }) });
  act(() => render(<App />, root));
});
afterEach(() => {
  act(() => render(null, root));
  root.remove();
});

describe('which screen is shown', () => {
  it('while loading: the login form with its busy, disabled button and the message', () => {
    show({ status: 'loading', doc: null, msg: 'تعذر تحميل البيانات' });
    expect($('.app-head .app-sub')?.textContent).toBe('خامات وشاسيهات واسفنج وفوم');
    const btn = $('.fa-lg button') as HTMLButtonElement;
    expect(btn.textContent).toBe('جاري الدخول...');
    expect(btn.disabled).toBe(true);
    expect($('.fa-lg .fa-red')?.textContent).toBe('تعذر تحميل البيانات');
  });

  it('logged out: "دخول" waits for both fields', () => {
    show({ status: 'out', doc: null, msg: '' });
    const [name, pw] = $$('.fa-lg input') as HTMLInputElement[];
    const btn = $('.fa-lg button') as HTMLButtonElement;
    expect(btn.textContent).toBe('دخول');
    expect(btn.disabled).toBe(true);
    act(() => {
      name.value = 'sara';
      name.dispatchEvent(new Event('input'));
    });
    expect(btn.disabled).toBe(true);
    act(() => {
      pw.value = 'x';
      pw.dispatchEvent(new Event('input'));
    });
    expect(btn.disabled).toBe(false);
  });

  it('the splash comes first, and again after the next login', () => {
    show({ status: 'ready', doc: doc() });
    expect($('.bsm .bsm-btn')?.textContent).toBe('دخول');
    expect($('.fa-topbar')).toBeNull();
    enter();
    expect($('.bsm')).toBeNull();
    expect($('.fa-topbar')).not.toBeNull();
    show({ status: 'out', doc: null });
    show({ status: 'ready', doc: doc() });
    expect($('.bsm')).not.toBeNull();
  });

  it('a load that finishes before the screen has painted still brings the screen along', async () => {
    act(() => render(null, root));
    setState({ status: 'loading', doc: null });
    render(<App />, root); // no act: effects wait for the next paint
    setState({ status: 'ready', doc: doc({ entry: { skip: true } }) });
    await new Promise((r) => setTimeout(r, 150));
    expect($('.fa-topbar')).not.toBeNull();
  });

  it("the start page's start screen stays while the document loads and goes with the first screen to use", () => {
    for (const next of [
      { status: 'ready' as const, doc: doc() },
      { status: 'out' as const, doc: null },
    ]) {
      act(() => render(null, root));
      setState({ status: 'loading', doc: null });
      const boot = document.createElement('div');
      boot.id = 'fa-boot';
      document.body.appendChild(boot);
      act(() => render(<App />, root));
      expect(boot.isConnected).toBe(true);
      show(next);
      expect(boot.isConnected).toBe(false);
      // a later login's loading does not bring it back
      show({ status: 'loading', doc: null });
      expect(document.getElementById('fa-boot')).toBeNull();
    }
  });

  it('a PNG entry picture is drawn plain, another picture also as the background', () => {
    show({ doc: doc({ entry: { img: 'data:image/png;base64,AAAA' } }) });
    expect($('.bsm')?.className).toBe('bsm bsm-plain');
    expect($('.bsm-box')?.className).toBe('bsm-box bsm-tr');
    show({ doc: doc({ entry: { img: 'data:image/jpeg;base64,AAAA' } }) });
    expect($('.bsm')?.className).toBe('bsm');
    expect(($('.bsm') as HTMLElement).style.backgroundImage).toContain('data:image/jpeg');
  });
});

describe('the working screen by role', () => {
  const withNotices = (extra: Record<string, unknown> = {}) =>
    doc({
      entry: { skip: true },
      fixes: [{ id: 1, no: 4, from: 100, to: 90 }],
      uopen: { sara: ['قائمة الدخل'] },
      utabs: { sara: ['الخزنة'] },
      ...extra,
    });

  it('a viewer sees three tabs, the section inside fa-ro, and no correction notices', () => {
    show({ role: 'viewer', user: 'x', doc: withNotices() });
    expect(texts('.fa-tabrow button')).toEqual(['العملاء', 'الموردين', 'الخزنة']);
    expect($('.fa-ro .sec-w')?.getAttribute('data-sec')).toBe('العملاء');
    expect($('.fa-ok')).toBeNull();
  });

  it('an accountant sees the tabs opened for him and the notices; the owner sees settings', () => {
    show({ role: 'accountant', user: 'sara', doc: withNotices() });
    expect(texts('.fa-tabrow button')).toEqual([
      'العملاء',
      'الموردين',
      'قائمة الدخل',
      'العاملين',
      'الأصناف',
      'المخزن',
    ]);
    expect($('.fa-ro')).toBeNull();
    expect(texts('.fa-ok .fa-okl')).toEqual(['فاتورة 4: من 100 ج.م إلى 90 ج.م']);
    show({ role: 'owner', user: '' });
    click($$('.fa-tabrow button').find((b) => b.textContent === 'الإعدادات') ?? null);
    expect(texts('.fa-subnav button.on')).toEqual(['إعدادات عامة']);
  });

  it("the owner's dashboard tab comes first and follows the session's role", () => {
    show({ role: 'owner', user: '', doc: withNotices() });
    expect(texts('.fa-tabrow button')[0]).toBe('ملخص الأداء');
    click($('#fd-tab'));
    expect($('#fa-dash-panel')).not.toBeNull();
    expect(texts('.fa-tabrow button.on')).toEqual(['ملخص الأداء']);
    // the next user of the same screen is no owner: tab and panel are gone
    show({ role: 'accountant', user: 'sara' });
    expect($('#fd-tab')).toBeNull();
    expect($('#fa-dash-panel')).toBeNull();
    expect($('.sec-w')?.getAttribute('data-sec')).toBe('العملاء');
  });

  it("a step of the start card opens its tab in place of the owner's dashboard", () => {
    show({ role: 'owner', user: '', doc: doc({ entry: { skip: true } }) });
    click($('#fd-tab'));
    expect($('#fa-dash-panel')).not.toBeNull();
    // the first step: item types and prices
    click($('.fa-startcard button'));
    expect($('#fa-dash-panel')).toBeNull();
    expect($('.sec-w')?.getAttribute('data-sec')).toBe('الأصناف');
    expect(texts('.fa-tabrow button.on')).toEqual(['الأصناف']);
  });

  it('"تم" marks the corrections seen', () => {
    show({ role: 'owner', doc: withNotices() });
    click($('.fa-ok .fa-link'));
    expect($('.fa-ok')).toBeNull();
    expect((getState().doc!.fixes as { seen?: boolean }[])[0].seen).toBe(true);
  });

  it('a message shows in red; a factory switch shows only its loading line', () => {
    show({ role: 'owner', msg: 'تعذر الحفظ' });
    expect($('.app-shell > .fa-red')?.textContent).toBe('تعذر الحفظ');
    show({ switching: true });
    expect($('.fa-switching')?.textContent).toBe('جاري تحميل المصنع...');
    expect($('.sec-w')).toBeNull();
  });

  it('the factory choice shows only with more than one factory and goes back to the first tab', () => {
    show({ role: 'owner', factories: [{ id: 1, name: 'الفارنو' }] });
    expect($('.fa-facsel')).toBeNull();
    show({
      factories: [
        { id: 1, name: 'الفارنو' },
        { id: 2, name: 'الثاني' },
      ],
    });
    click($$('.fa-tabrow button:not(#fd-tab)')[2]);
    expect(texts('.fa-tabrow button.on')).toEqual(['الخزنة']);
    const sel = $('.fa-in.fa-facsel.fa-facrow') as HTMLSelectElement;
    expect(Array.from(sel.options).map((o) => o.text)).toEqual(['الفارنو', 'الثاني']);
    act(() => {
      sel.value = '2';
      sel.dispatchEvent(new Event('change'));
    });
    expect(texts('.fa-tabrow button.on')).toEqual(['العملاء']);
  });
});

describe('the language switch', () => {
  afterEach(() => {
    act(() => chooseLanguage('ar'));
    localStorage.clear();
  });

  it('turns the login screen to English, left to right, kept for the device, and back exactly', () => {
    show({ status: 'out', doc: null, msg: 'تعذر تحميل البيانات' });
    const arabic = root.innerHTML;
    click($('#fa-langbtn'));
    expect(localStorage.getItem('fa-lang')).toBe('en');
    expect([document.documentElement.lang, document.documentElement.dir]).toEqual(['en', 'ltr']);
    expect(document.body.classList.contains('fa-en')).toBe(true);
    expect($('main')?.getAttribute('dir')).toBe('ltr');
    expect($('.fa-lg button')?.textContent).toBe('Log in');
    // a message kept from the Arabic screen shows in English too
    expect($('.fa-lg .fa-red')?.textContent).toBe('Could not load the data');
    expect($('#fa-langbtn')?.textContent).toBe('عربي');
    click($('#fa-langbtn'));
    expect(localStorage.getItem('fa-lang')).toBeNull();
    expect(document.documentElement.dir).toBe('rtl');
    expect(root.innerHTML).toBe(arabic);
  });

  it('switches the working screen at once: tabs and top bar', () => {
    show({ status: 'ready', doc: doc({ entry: { skip: true } }), role: 'owner' });
    click($('#fa-langbtn'));
    expect(texts('.fa-tabrow nav button').slice(0, 4)).toEqual([
      'Performance summary',
      'Customers',
      'Suppliers',
      'Cash box',
    ]);
    expect($('#fa-outbtn')?.textContent).toBe('Log out');
  });
});
