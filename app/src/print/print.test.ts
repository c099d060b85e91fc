// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanupPrint, printElement } from './print';
import { fitA5, normaliseSheets } from './sheets';
import { installStatementPath, prepareStatement, undoStatement } from './statement';
import { installZoomGuard } from './patches';

const bodyClasses = () => [...document.body.classList].sort();
const roots = () => document.querySelectorAll('#fa-printroot');

function setPaper(paper: string, orient = 'portrait') {
  localStorage.setItem('fa-print', JSON.stringify({ paper, orient }));
}

beforeEach(() => {
  document.head.innerHTML = '';
  document.body.className = 'fa-f12';
  document.body.innerHTML =
    '<div id="app"><div class="fa-card"><div class="fa-sheet" id="inv">فاتورة <button class="fa-btn">x</button></div></div></div>';
  localStorage.clear();
  vi.useFakeTimers();
  window.print = vi.fn();
});
afterEach(() => {
  cleanupPrint();
  vi.useRealTimers();
});

describe('print routine', () => {
  it.each([
    ['A4', 'portrait', false, ['fa-f12', 'fa-p1'], false],
    ['A4', 'portrait', true, ['fa-f12', 'fa-p1', 'fa-pm'], false],
    ['A5', 'portrait', false, ['fa-f12', 'fa-narrow', 'fa-p1'], true],
    ['A5', 'landscape', true, ['fa-f12', 'fa-p1', 'fa-pm'], true],
  ])('%s %s, several pages %s: body classes and root', (paper, orient, multi, classes, a5) => {
    setPaper(paper, orient);
    printElement(document.getElementById('inv'), { multi });
    expect(bodyClasses()).toEqual(classes);
    const root = document.getElementById('fa-printroot')!;
    expect(root.parentElement).toBe(document.body);
    expect(document.body.lastElementChild).toBe(root);
    expect(root.classList.contains('fa-a5p')).toBe(a5);
    expect(root.dir).toBe('rtl');
    expect(root.children).toHaveLength(1);
    expect(root.firstElementChild!.className).toBe('fa-pz');
    expect(document.getElementById('fa-pagestyle')!.textContent).toContain('size:' + paper + ' ' + orient);
  });

  it.each([
    // "fa-lang", "fa-print-lang": the print root's language and direction
    [null, null, 'ar', 'rtl'],
    ['en', null, 'en', 'ltr'],
    ['en', 'ar', 'ar', 'rtl'],
  ])('interface %s, printed language %s: the print and statement roots read %s', (l, choice, want, dir) => {
    if (l) localStorage.setItem('fa-lang', l);
    if (choice) localStorage.setItem('fa-print-lang', choice);
    printElement(document.getElementById('inv'));
    const root = document.getElementById('fa-printroot')!;
    expect([root.lang, root.dir]).toEqual([want, dir]);
    cleanupPrint();
    document.body.insertAdjacentHTML(
      'beforeend',
      '<div class="fa-card"><div class="fa-stcap fa-stx">x</div></div>',
    );
    prepareStatement();
    const st = document.getElementById('fa-stmtroot')!;
    expect([st.lang, st.dir]).toEqual([want, dir]);
    undoStatement();
  });

  it('copies the document as it stands at the press, and later changes do not reach the copy', () => {
    const el = document.getElementById('inv')!;
    printElement(el);
    el.textContent = 'تغيرت';
    expect(document.querySelector('#fa-printroot .fa-pz > .fa-sheet')!.textContent).toContain('فاتورة');
  });

  it('asks for the print 700 ms after the press, and cleans up on "afterprint"', () => {
    printElement(document.getElementById('inv'));
    vi.advanceTimersByTime(699);
    expect(window.print).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(window.print).toHaveBeenCalledTimes(1);
    window.dispatchEvent(new Event('afterprint'));
    expect(roots()).toHaveLength(0);
    expect(bodyClasses()).toEqual(['fa-f12']);
  });

  it('keeps the root while the print dialog stays open, removing it after "afterprint" or 10 minutes', () => {
    // The GTK dialog does not block: print() returns at once, the page is rendered once it closes.
    printElement(document.getElementById('inv'));
    vi.advanceTimersByTime(700);
    expect(window.print).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(5 * 60_000);
    expect(roots()).toHaveLength(1);
    window.dispatchEvent(new Event('beforeprint'));
    window.dispatchEvent(new Event('afterprint'));
    expect(roots()).toHaveLength(0);

    // cancelled: no "afterprint" ever comes
    printElement(document.getElementById('inv'));
    vi.advanceTimersByTime(700 + 10 * 60_000 - 1);
    expect(roots()).toHaveLength(1);
    vi.advanceTimersByTime(1);
    expect(roots()).toHaveLength(0);
    expect(bodyClasses()).toEqual(['fa-f12']);
  });

  it("a second print replaces the first, and the first one's clean-up does not remove it", () => {
    printElement(document.getElementById('inv'), { multi: true });
    vi.advanceTimersByTime(30_000);
    document.getElementById('inv')!.textContent = 'الثانية';
    printElement(document.getElementById('inv'));
    expect(roots()).toHaveLength(1);
    expect(bodyClasses()).toEqual(['fa-f12', 'fa-p1']);
    vi.advanceTimersByTime(10 * 60_000 - 29_000);
    // 10 minutes after the first press: the first print's clean-up left the second alone
    expect(roots()[0].textContent).toContain('الثانية');
    expect(bodyClasses()).toEqual(['fa-f12', 'fa-p1']);
    expect(window.print).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['A5', 'landscape', 'A5 landscape'],
    ['A4', 'portrait', 'A4 portrait'],
    ['B5', 'sideways', 'A4 portrait'],
  ])(
    'tells the window the paper %s %s as "%s" and prints once it has answered',
    async (paper, orient, told) => {
      setPaper(paper, orient);
      const calls: string[] = [];
      let answer = () => {};
      const w = window as { kestPaper?: (t: string) => Promise<void> };
      w.kestPaper = (t) => {
        calls.push('paper ' + t);
        return new Promise((resolve) => (answer = resolve));
      };
      window.print = vi.fn(() => calls.push('print'));
      try {
        printElement(document.getElementById('inv'));
        vi.advanceTimersByTime(700);
        await Promise.resolve();
        expect(calls).toEqual(['paper ' + told]);
        answer();
        await vi.advanceTimersByTimeAsync(0);
      } finally {
        delete w.kestPaper;
      }
      expect(calls).toEqual(['paper ' + told, 'print']);
      expect(roots()).toHaveLength(1); // kept while the dialog is open
    },
  );

  it('prints anyway when the window refuses the paper, and not at all when a later print came first', async () => {
    const w = window as { kestPaper?: (t: string) => Promise<void> };
    w.kestPaper = () => Promise.reject(new Error('refused'));
    try {
      printElement(document.getElementById('inv'));
      await vi.advanceTimersByTimeAsync(700);
      expect(window.print).toHaveBeenCalledTimes(1);

      let answer = () => {};
      w.kestPaper = () => new Promise((resolve) => (answer = resolve));
      printElement(document.getElementById('inv'));
      await vi.advanceTimersByTimeAsync(700);
      cleanupPrint(); // e.g. the user left the screen
      answer();
      await vi.advanceTimersByTimeAsync(0);
      expect(window.print).toHaveBeenCalledTimes(1);
    } finally {
      delete w.kestPaper;
    }
  });

  it.each([
    ['no element', () => null],
    ['an element no longer on the page', () => document.createElement('div')],
  ])('does nothing with %s', (_, get) => {
    printElement(get());
    vi.advanceTimersByTime(1000);
    expect(roots()).toHaveLength(0);
    expect(document.getElementById('fa-pagestyle')).toBeNull();
    expect(window.print).not.toHaveBeenCalled();
  });

  it('puts the page back when the browser refuses to print', () => {
    window.print = vi.fn(() => {
      throw new Error('blocked');
    });
    printElement(document.getElementById('inv'));
    vi.advanceTimersByTime(700);
    expect(roots()).toHaveLength(0);
    expect(bodyClasses()).toEqual(['fa-f12']);
  });
});

describe('sheet normalisation', () => {
  const root = (cls: string, inner: string) => {
    const r = document.createElement('div');
    r.className = cls;
    r.innerHTML = inner;
    document.body.appendChild(r);
    return r;
  };

  it('sheets grow from a page-high minimum on A4, from 0 on A5', () => {
    const html =
      '<div class="fa-sheet fa-sk3" style="height:100px;overflow:hidden"></div><div class="hd-sheet"></div>';
    const a4 = root('', html);
    normaliseSheets(a4);
    for (const s of a4.querySelectorAll<HTMLElement>('div')) {
      expect(s.style.getPropertyValue('min-height')).toBe('268mm');
      expect(s.style.getPropertyPriority('min-height')).toBe('important');
      expect([s.style.height, s.style.overflow, s.style.flexDirection]).toEqual([
        'auto',
        'visible',
        'column',
      ]);
    }
    const a5 = root('fa-a5p', html);
    normaliseSheets(a5);
    expect(a5.querySelector<HTMLElement>('.fa-sheet')!.style.minHeight).toBe('0px');
  });

  it.each([
    ['<th>العدد</th><th> العرض </th><th>الطول</th><th>الارتفاع</th><th>البيان</th>'],
    ['<th>Qty</th><th>Width</th><th>Length</th><th>Height</th><th>Description</th>'],
  ])('fixes the widths of the measure and description columns of the lines table: %s', (heads) => {
    const r = root('', '<table class="fa-st"><thead><tr>' + heads + '</tr></thead></table>');
    normaliseSheets(r);
    const t = r.querySelector<HTMLElement>('table')!;
    expect([t.style.tableLayout, t.style.width]).toEqual(['fixed', '100%']);
    expect([...r.querySelectorAll<HTMLElement>('th')].map((c) => c.style.width)).toEqual([
      '',
      '6.8%',
      '6.8%',
      '6.8%',
      '24.9%',
    ]);
  });

  it('keeps a table with side margins inside its sheet', () => {
    const r = root('', '<table class="fa-st" style="margin: 10px 12px 4px"></table>');
    normaliseSheets(r);
    expect(r.querySelector<HTMLElement>('table')!.style.width).toBe('calc(100% - 24px)');
  });

  it('takes captions out of absolute placement', () => {
    const r = root('', '<div class="fa-hd-r" style="position:absolute;left:4px;transform:scale(2)"></div>');
    normaliseSheets(r);
    const c = r.firstElementChild as HTMLElement;
    expect([c.style.position, c.style.left, c.style.transform, c.style.maxWidth]).toEqual([
      'static',
      'auto',
      'none',
      '100%',
    ]);
  });
});

describe('A5 fit', () => {
  function zone(w: number, h: number) {
    document.body.classList.add('fa-p1', 'fa-narrow');
    document.body.insertAdjacentHTML(
      'beforeend',
      '<div id="fa-printroot" class="fa-a5p"><div class="fa-pz"><div class="fa-sheet" style="height:281mm;min-height:281mm"></div></div></div>',
    );
    const z = document.querySelector<HTMLElement>('.fa-pz')!;
    Object.defineProperty(z, 'scrollWidth', { value: w });
    Object.defineProperty(z, 'scrollHeight', { value: h });
    return z;
  }

  it('zooms a 600 × 900 zone to 0.815 and lets the sheet take its natural height', () => {
    const z = zone(600, 900);
    fitA5();
    expect(z.style.zoom).toBe('0.815');
    const s = z.querySelector<HTMLElement>('.fa-sheet')!;
    expect([s.style.height, s.style.minHeight]).toEqual(['auto', '0px']);
  });

  it('leaves a zone that cannot be measured at zoom 1', () => {
    const z = zone(600, 0);
    z.style.zoom = '0.5';
    fitA5();
    expect(z.style.zoom).toBe('1');
  });

  it('does nothing unless a narrow print is up', () => {
    const z = zone(600, 900);
    document.body.classList.remove('fa-narrow');
    fitA5();
    expect(z.style.zoom).toBe('');
  });
});

describe('statement path', () => {
  const statement = (title: string, extra = '') =>
    `<div class="fa-card" id="card" style="color:red">${extra}<div class="fa-stcap fa-stx"><div class="fa-sx-title">${title}</div><table class="fa-sxt"></table></div></div>`;

  beforeEach(() => {
    document.title = 'الفارنو';
  });
  afterEach(() => undoStatement());

  it('prints a copy of the card under a title naming the party, and puts everything back after', () => {
    document.getElementById('app')!.innerHTML = statement('كشف حساب 12 -  شركة أ/ب: القاهرة');
    setPaper('A5');
    expect(prepareStatement()).toBe(true);
    expect(document.title).toBe('كشف حساب - شركة أ-ب- القاهرة');
    const root = document.getElementById('fa-stmtroot')!;
    expect(document.body.lastElementChild).toBe(root);
    expect(root.firstElementChild!.classList.contains('fa-card')).toBe(true);
    expect(root.querySelector('.fa-sxt')).not.toBeNull();
    expect([...root.classList].sort()).toEqual(['fa-stmt-a5', 'fa-stmt-on']);
    expect(bodyClasses()).toEqual(['fa-f12', 'fa-stmt-a5', 'fa-stmt-on']);

    undoStatement();
    expect(document.title).toBe('الفارنو');
    expect(root.isConnected).toBe(true);
    expect(root.childElementCount).toBe(0);
    expect(root.className).toBe('');
    expect(bodyClasses()).toEqual(['fa-f12']);
  });

  it('keeps the title when the statement has no name, and fills the root on every print', () => {
    document.getElementById('app')!.innerHTML = statement('كشف حساب 12');
    installStatementPath(window);
    window.dispatchEvent(new Event('beforeprint'));
    expect(document.title).toBe('الفارنو');
    expect(document.getElementById('fa-stmtroot')!.childElementCount).toBe(1);
    window.dispatchEvent(new Event('afterprint'));
    window.dispatchEvent(new Event('beforeprint'));
    expect(document.getElementById('fa-stmtroot')!.childElementCount).toBe(1);
  });

  it('ignores the payroll sheet, so that a pay slip prints instead', () => {
    document.getElementById('app')!.innerHTML =
      '<div class="fa-card"><div class="fa-stcap fa-stx hr-sheet"><div class="fa-sx-title">كشف حساب - الرواتب</div></div></div>';
    expect(prepareStatement()).toBe(false);
    expect(document.getElementById('fa-stmtroot')).toBeNull();
    expect(bodyClasses()).toEqual(['fa-f12']);
    expect(document.title).toBe('الفارنو');
  });
});

describe('zoom guard', () => {
  it('asks for the zoom again once when something clears it from the root element', async () => {
    vi.useRealTimers();
    // the guard attaches at the page's load: a busy machine may not have reached it yet
    if (document.readyState !== 'complete')
      await new Promise((r) => window.addEventListener('load', r, { once: true }));
    document.body.insertAdjacentHTML('afterbegin', '<div id="root" style="zoom: 1.2"></div>');
    const sizes = vi.fn();
    window.addEventListener('fa-size', sizes);
    installZoomGuard(window);
    const el = document.getElementById('root')!;
    el.setAttribute('style', 'color: red');
    el.setAttribute('style', '');
    await new Promise((r) => setTimeout(r, 10));
    expect(sizes).toHaveBeenCalledTimes(1);
    el.setAttribute('style', 'zoom: 1.1');
    el.setAttribute('style', 'zoom: 1.2');
    await new Promise((r) => setTimeout(r, 10));
    expect(sizes).toHaveBeenCalledTimes(1);
    window.removeEventListener('fa-size', sizes);
  });
});
