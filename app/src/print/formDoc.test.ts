// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { formBrand, installFormDocPath, markFormDoc, printFormDoc, readLang } from './formDoc';

const PNG = 'data:image/png;base64,iVBORw0KGgo=';
const root = () => document.getElementById('fa-docroot');

// jsdom lays nothing out: a form counts as shown when it has a box.
beforeEach(() => {
  vi.spyOn(Element.prototype, 'getClientRects').mockReturnValue([{}] as unknown as DOMRectList);
  document.body.className = 'fa-f12';
  document.body.innerHTML = '<div id="app"><div class="fa-card fa-retform"></div></div>';
  localStorage.clear();
});
afterEach(() => vi.restoreAllMocks());

let installed = false;
function install() {
  if (!installed) installFormDocPath(window);
  installed = true;
}

describe('the documents path', () => {
  it("builds the shown form's document before any print and empties it after", () => {
    install();
    localStorage.setItem('fa-print', '{"paper":"A5"}');
    markFormDoc(document.querySelector('.fa-retform')!, () => '<div class="fd-doc">مرتجع</div>');
    window.dispatchEvent(new Event('beforeprint'));
    expect(root()!.textContent).toBe('مرتجع');
    expect([...document.body.classList]).toEqual(['fa-f12', 'fa-doc-on', 'fa-doc-a5']);
    expect(document.body.lastElementChild).toBe(root());
    window.dispatchEvent(new Event('afterprint'));
    expect(root()!.textContent).toBe('');
    expect([...document.body.classList]).toEqual(['fa-f12']);
  });

  it.each([
    ["the print routine's root is up", () => document.body.classList.add('fa-p1')],
    [
      'an account statement is on the page',
      () => document.body.insertAdjacentHTML('afterbegin', '<div class="fa-stcap fa-stx"></div>'),
    ],
  ])('leaves the print to the other document when %s', (_, other) => {
    install();
    const build = vi.fn(() => 'x');
    markFormDoc(document.querySelector('.fa-retform')!, build);
    other();
    window.dispatchEvent(new Event('beforeprint'));
    expect(build).not.toHaveBeenCalled();
    expect(document.body.classList.contains('fa-doc-on')).toBe(false);
  });

  it("prints the pressed form's own document, not another form's", () => {
    install();
    document.body.insertAdjacentHTML('afterbegin', '<div class="other"></div>');
    markFormDoc(document.querySelector('.other')!, () => 'الأول');
    const print = vi.spyOn(window, 'print').mockImplementation(() => {
      window.dispatchEvent(new Event('beforeprint'));
      expect(root()!.textContent).toBe('الثاني');
    });
    printFormDoc('الثاني');
    expect(print).toHaveBeenCalledTimes(1);
  });

  it("prints on the device's paper: the page box, and the program's window told first", async () => {
    localStorage.setItem('fa-print', '{"paper":"A5","orient":"landscape"}');
    let answer!: () => void;
    const told: string[] = [];
    const w = window as unknown as { kestPaper?: (t: string) => Promise<void> };
    w.kestPaper = (t) => {
      told.push(t);
      return new Promise((res) => (answer = res));
    };
    const print = vi.spyOn(window, 'print').mockImplementation(() => {});
    try {
      printFormDoc('x');
      expect(document.getElementById('fa-pagestyle')!.textContent).toBe('@page{size:A5 landscape;margin:0}');
      expect(told).toEqual(['A5 landscape']);
      expect(print).not.toHaveBeenCalled();
      answer();
      await Promise.resolve();
      await Promise.resolve();
      expect(print).toHaveBeenCalledTimes(1);
    } finally {
      delete w.kestPaper;
    }
  });

  it('puts everything back when the browser cannot print', () => {
    vi.spyOn(window, 'print').mockImplementation(() => {
      throw new Error('no print');
    });
    printFormDoc('x');
    expect(root()!.textContent).toBe('');
    expect(document.body.classList.contains('fa-doc-on')).toBe(false);
  });
});

describe('device settings', () => {
  it.each([
    ['en', null, 'en'],
    ['ar', null, 'ar'],
    ['EN', null, 'ar'],
    [null, null, 'ar'],
    // the device prints Arabic always, whatever the interface shows
    ['en', 'ar', 'ar'],
    ['en', 'xx', 'en'],
  ])('"fa-lang" %s with "fa-print-lang" %s prints in %s', (v, choice, want) => {
    if (v !== null) localStorage.setItem('fa-lang', v);
    if (choice !== null) localStorage.setItem('fa-print-lang', choice);
    expect(readLang()).toBe(want);
  });

  it("keeps the loaded document's brand under the factory's key and falls back to it", () => {
    localStorage.setItem('fa-fid', '3');
    localStorage.setItem('fa-brand-3', JSON.stringify({ name: 'قديم', logo: '' }));
    expect(formBrand({ name: 'جديد', logo: PNG })).toEqual({ name: 'جديد', logo: PNG });
    expect(JSON.parse(localStorage.getItem('fa-brand-3')!)).toEqual({ name: 'جديد', logo: PNG });
    expect(formBrand(undefined)).toEqual({ name: 'جديد', logo: PNG });
  });
});
