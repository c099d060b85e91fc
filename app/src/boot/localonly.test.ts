// @vitest-environment jsdom
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { FALLBACK_FACTORY_NAME, OWNER_COMPANY_NAME } from '../data/config';

type W = Window & { __FA_OFFLINE_STATUS?: () => unknown; __faLog?: string[]; __faBusy?: boolean };
const w = window as W;

beforeAll(async () => {
  vi.useFakeTimers();
  vi.spyOn(Element.prototype, 'getClientRects').mockImplementation(() => [{}] as unknown as DOMRectList);
  Object.defineProperty(navigator, 'serviceWorker', {
    configurable: true,
    value: { register: () => Promise.resolve() },
  });
  (w as unknown as { __FA_OFFLINE: object }).__FA_OFFLINE = {
    site: 'varno-eg',
    fid: 1,
    name: 'الفارنو',
    localOnly: true,
  };
  await import('./localonly');
});
afterAll(() => vi.useRealTimers());

describe('the local backend in the page', () => {
  it('offers its globals and refuses the service worker', async () => {
    expect(w.__FA_OFFLINE_STATUS?.()).toEqual({ pending: 0, version: 1 });
    expect(w.__faLog).toEqual([]);
    await expect(navigator.serviceWorker.register('./sw.js')).rejects.toThrow('offline');
    await expect(w.fetch('https://example.com/')).rejects.toThrow('local-only build: no network');
  });

  it('says so at once while the host does not confirm the saves, and clears when it does', () => {
    const bar = () => document.getElementById('fa-off-badge')?.textContent;
    const w2 = w as W & { __faDeskSaveFailed?: string | null };
    w2.__faDeskSaveFailed = 'open state.json.tmp: Read-only file system';
    window.dispatchEvent(new Event('fa-desk-save'));
    expect(bar()).toBe('الحفظ على الجهاز فشل — البيانات لسه في البرنامج');
    vi.advanceTimersByTime(3000); // the periodic repaint keeps it
    expect(bar()).toBe('الحفظ على الجهاز فشل — البيانات لسه في البرنامج');
    w2.__faDeskSaveFailed = null;
    window.dispatchEvent(new Event('fa-desk-save'));
    expect(bar()).toBe('نسخة محلية — كل البيانات محفوظة على هذا الجهاز');
  });

  it('says the save is on its way from the edit until the host has it; a failure outranks it', () => {
    const bar = () => document.getElementById('fa-off-badge')?.textContent;
    const w2 = w as W & {
      __faSaving?: boolean;
      __faDeskSavePending?: boolean;
      __faDeskSaveFailed?: string | null;
    };
    const tell = (name: string) => window.dispatchEvent(new Event(name));
    w2.__faSaving = true; // the save queue holds the edit
    tell('fa-saving');
    expect(bar()).toBe('جاري الحفظ على الجهاز…');
    w2.__faDeskSavePending = true; // stored; the hand-over to the host waits
    w2.__faSaving = false;
    tell('fa-saving');
    expect(bar()).toBe('جاري الحفظ على الجهاز…');
    w2.__faDeskSaveFailed = 'disk full';
    tell('fa-desk-save');
    expect(bar()).toBe('الحفظ على الجهاز فشل — البيانات لسه في البرنامج');
    w2.__faDeskSaveFailed = null;
    w2.__faDeskSavePending = false; // the host confirmed
    tell('fa-desk-save');
    expect(bar()).toBe('نسخة محلية — كل البيانات محفوظة على هذا الجهاز');
  });

  it('brings the status bar back within 3 seconds', () => {
    document.getElementById('fa-off-badge')?.remove();
    vi.advanceTimersByTime(3000);
    expect(document.getElementById('fa-off-badge')?.textContent).toBe(
      'نسخة محلية — كل البيانات محفوظة على هذا الجهاز',
    );
  });

  it('shows the owner company name in place of the fallback name', () => {
    const h = document.createElement('h1');
    h.textContent = ' ' + FALLBACK_FACTORY_NAME + ' ';
    document.body.appendChild(h);
    vi.advanceTimersByTime(700);
    expect(h.textContent).toBe(' ' + OWNER_COMPANY_NAME + ' ');
  });

  it('waits through a login form that shows the session loading, then enters', () => {
    w.__faBusy = true;
    const form = document.createElement('div');
    form.innerHTML = '<input type="password"><button disabled>جاري الدخول...</button>';
    document.body.appendChild(form);
    vi.advanceTimersByTime(2000);
    form.remove();
    w.__faBusy = false;
    const entry = entryButton();
    vi.advanceTimersByTime(400);
    expect(entry.click).toHaveBeenCalledOnce();
    entry.el.remove();
  });

  it('gives up 60 seconds after the start when no entry button appeared', async () => {
    vi.resetModules();
    await import('./localonly');
    vi.advanceTimersByTime(61000);
    const late = entryButton();
    vi.advanceTimersByTime(2000);
    expect(late.click).not.toHaveBeenCalled();
    late.el.remove();
  });

  it('presses the entry button as soon as it is put on the page, once', async () => {
    vi.resetModules();
    await import('./localonly');
    const entry = entryButton();
    await vi.advanceTimersByTimeAsync(0); // before the next check of the 400 ms round
    expect(entry.click).toHaveBeenCalledOnce();
    vi.advanceTimersByTime(2000);
    expect(entry.click).toHaveBeenCalledOnce();
    entry.el.remove();
  });
});

function entryButton() {
  const el = document.createElement('button');
  el.className = 'bsm-btn';
  el.textContent = 'دخول';
  const click = vi.fn();
  el.addEventListener('click', click);
  document.body.appendChild(el);
  return { el, click };
}
