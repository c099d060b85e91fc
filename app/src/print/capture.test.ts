// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installSendCapture, prepareCapture, printOnlyRules } from './capture';
import { drawsWindow } from './rows';

const PRINT_CSS =
  '@media print { .x { color: red } body.fa-p1 > #app { display: none } } @media screen { .y { color: blue } } .z { margin: 0 }';

function sheetCard(id = '', style = '') {
  document.body.innerHTML = `<div id="app"><div class="wrap" style="transform: scale(0.9)"><div class="fa-card"><div class="fa-sheet"${id ? ` id="${id}"` : ''}${style ? ` style="${style}"` : ''}>فاتورة</div><button class="fa-btn fa-send">إرسال PDF</button></div></div></div>`;
  return document.querySelector('button')!;
}

// jsdom lays nothing out: every element counts as shown, 500 px tall.
const rect = { x: 0, y: 0, top: 0, left: 0, right: 600, bottom: 500, width: 600, height: 500 } as DOMRect;
beforeEach(() => {
  vi.spyOn(Element.prototype, 'getClientRects').mockReturnValue([rect] as unknown as DOMRectList);
  vi.spyOn(Element.prototype, 'getBoundingClientRect').mockReturnValue(rect);
  document.head.innerHTML = '<style>' + PRINT_CSS + '</style>';
  document.body.className = 'fa-f12';
  localStorage.clear();
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('send capture', () => {
  it('copies only the rules that apply in print', () => {
    const rules = printOnlyRules(document);
    expect(rules).toHaveLength(2);
    expect(rules.join(' ')).toContain('.x');
    expect(rules.join(' ')).not.toMatch(/\.y|\.z/);
  });

  it('dresses the tallest sheet as the printed page and puts every change back', () => {
    const btn = sheetCard('own', 'color: green');
    const before = document.body.innerHTML;
    const undo = prepareCapture(btn)!;
    const sheet = document.querySelector<HTMLElement>('.fa-sheet')!;
    expect(sheet.id).toBe('fa-printroot');
    expect(sheet.style.width).toMatch(/^793\.\d+px$/);
    expect(sheet.style.getPropertyValue('zoom')).not.toBe('');
    expect(document.querySelector<HTMLElement>('.wrap')!.style.transform).toBe('none');
    expect(sheet.querySelector('.fa-scroll')).not.toBeNull();
    expect(document.getElementById('fa-emu74')!.textContent).toContain('.x');
    expect(document.body.classList.contains('fa-p1')).toBe(true);

    const after = vi.fn();
    window.addEventListener('afterprint', after);
    undo();
    window.removeEventListener('afterprint', after);
    expect(after).toHaveBeenCalledTimes(1);
    expect(document.body.innerHTML).toBe(before);
    expect(document.getElementById('fa-emu74')).toBeNull();
    expect([...document.body.classList]).toEqual(['fa-f12']);
  });

  it('on a statement, lays out its paper copy with every row out of view and leaves the card alone', () => {
    document.body.innerHTML =
      '<div id="app"><div class="fa-card" id="stm" style="color: red"><div class="fa-stcap fa-stx"><div class="fa-sx-title">كشف حساب 3 - سعيد</div><table class="fa-sxt"><tbody><tr><td>آخر صف</td></tr></tbody></table></div><span class="fa-pdfbtn"><button class="fa-btn fa-send">PDF</button></span></div></div>';
    // the screen draws the newest row only; the paper gets all three
    drawsWindow(document.querySelector('tbody')!, (into) => {
      into.innerHTML = '<tr><td>1</td></tr><tr><td>2</td></tr><tr><td>آخر صف</td></tr>';
    });
    localStorage.setItem('fa-print', '{"paper":"A5"}');
    document.title = 'البرنامج';
    const before = document.body.innerHTML;
    const undo = prepareCapture(document.querySelector('button')!)!;
    const copy = document.querySelector('#fa-stmtroot > .fa-card')!;
    expect(copy.querySelectorAll('tbody tr')).toHaveLength(3);
    expect(copy.querySelector('.fa-scroll')).not.toBeNull();
    expect(document.getElementById('stm')!.getAttribute('style')).toBe('color: red');
    expect([...document.body.classList]).toEqual(['fa-f12', 'fa-stmt-on', 'fa-stmt-a5', 'fa-stmt-cap']);
    expect(document.title).toBe('كشف حساب - سعيد');
    undo();
    // the statement root stays in the page, empty, as after a print
    expect(document.body.innerHTML).toBe(before + '<div id="fa-stmtroot" class=""></div>');
    expect([...document.body.classList]).toEqual(['fa-f12']);
    expect(document.title).toBe('البرنامج');
  });

  it('finishes once the send buttons have been busy and are free again, or after 30 s without turning busy', () => {
    vi.useFakeTimers();
    const btn = sheetCard();
    installSendCapture(window);
    btn.click();
    expect(document.getElementById('fa-emu74')).not.toBeNull();
    vi.advanceTimersByTime(1000);
    expect(document.getElementById('fa-emu74')).not.toBeNull();
    btn.disabled = true;
    vi.advanceTimersByTime(300);
    btn.disabled = false;
    vi.advanceTimersByTime(150);
    expect(document.getElementById('fa-emu74')).toBeNull();
    expect(document.querySelector('.fa-sheet')!.id).toBe('');

    // a capture whose buttons never report back
    btn.click();
    expect(document.getElementById('fa-emu74')).not.toBeNull();
    vi.advanceTimersByTime(30_150);
    expect(document.getElementById('fa-emu74')).toBeNull();

    // a long capture still running after 30 s keeps its document until its buttons are free
    btn.click();
    btn.disabled = true;
    vi.advanceTimersByTime(90_000);
    expect(document.getElementById('fa-emu74')).not.toBeNull();
    btn.disabled = false;
    vi.advanceTimersByTime(150);
    expect(document.getElementById('fa-emu74')).toBeNull();
  });

  it('knows the send buttons by their class, in any language and while they read "..."', () => {
    vi.useFakeTimers();
    const btn = sheetCard();
    installSendCapture(window);
    for (const label of ['Send PDF', '...']) {
      btn.textContent = label;
      btn.click();
      expect(document.getElementById('fa-emu74')).not.toBeNull();
      vi.advanceTimersByTime(30_150);
    }
    // a button of the same words that is not a send button is not one
    btn.className = 'fa-btn';
    btn.textContent = 'إرسال PDF';
    btn.click();
    expect(document.getElementById('fa-emu74')).toBeNull();
  });

  it('in the desktop window, leaves the stand-alone PDF to the print path and still dresses the sharing bar', () => {
    vi.useFakeTimers();
    document.body.innerHTML =
      '<div id="app"><div class="fa-card"><div class="fa-stcap fa-stx"><div class="fa-sx-title">كشف حساب 3 - سعيد</div></div>' +
      '<button class="fa-btn fa-send" id="send">إرسال PDF</button><span class="fa-pdfbtn"><button class="fa-btn fa-send" id="pdf">PDF</button></span></div></div>';
    const win = window as { kestPrintPdf?: unknown };
    win.kestPrintPdf = () => Promise.resolve('x.pdf');
    try {
      installSendCapture(window);
      const before = document.body.outerHTML;
      document.getElementById('pdf')!.click();
      // the window's print draws what prints: no copied print rules, no statement laid out for a picture
      expect(document.body.outerHTML).toBe(before);
      expect(document.getElementById('fa-emu74')).toBeNull();
      document.getElementById('send')!.click();
      expect(document.body.classList.contains('fa-stmt-cap')).toBe(true);
      vi.advanceTimersByTime(30_150);
    } finally {
      delete win.kestPrintPdf;
    }
  });

  it('leaves the page as it is without a document to capture', () => {
    document.body.innerHTML =
      '<div id="app"><div class="fa-card"><button class="fa-send">إرسال صورة</button></div></div>';
    const before = document.body.innerHTML;
    expect(prepareCapture(document.querySelector('button')!)).toBeNull();
    expect(document.body.innerHTML).toBe(before);
    expect(document.getElementById('fa-emu74')).toBeNull();
  });
});
