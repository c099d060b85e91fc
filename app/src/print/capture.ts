// The send buttons ("إرسال صورة", "إرسال PDF", "PDF") picture the print document, not the card on
// screen. A press is handled before the button's own action: the document is dressed as it
// prints (print-only style rules copied to the screen), and put back once the capture is done.
// The buttons are known by their class (SEND_CLASS), whatever language they read in and while
// they read "..." busy.
import { captureZoom, mmToPx } from '../core/print';
import { hostPdf } from './host';
import { loadPaper } from './settings';
import { prepareStatement, statementCapture, STMT_ROOT_ID, undoStatement } from './statement';

/** Class of every send button (the sharing bar's two and the stand-alone "PDF"). */
export const SEND_CLASS = 'fa-send';
/** Class around the stand-alone "PDF" button. */
export const PDF_BUTTON_CLASS = 'fa-pdfbtn';
const EMU_ID = 'fa-emu74';
const POLL_MS = 150;
/** A press whose buttons never turn busy is given up after this long. */
const MAX_MS = 30_000;
/**
 * A capture still running (its buttons busy) is not undone under it: a long statement takes more
 * than 30 s on a slow machine. Only a capture busy this long is taken as hung.
 */
const MAX_BUSY_MS = 10 * 60_000;
const CAPTURE_TARGETS = '.fa-sheet, .fa-replist, .fa-stcap, .fa-sx, .fa-sk';
/** Body class while a statement's paper copy is laid out for a picture. */
export const STMT_CAPTURE = 'fa-stmt-cap';
/** One sheet is fitted onto one page; the other documents run over several pages at full size. */
const ONE_SHEET = '.fa-sheet, .fa-sk';

export function isSendButton(el: Element | null): el is HTMLButtonElement {
  return !!el && el.tagName === 'BUTTON' && el.classList.contains(SEND_CLASS);
}

function sendButtons(doc: Document): HTMLButtonElement[] {
  return [...doc.querySelectorAll('button')].filter(isSendButton);
}

/** Every rule of the page's style sheets that applies only in print. */
export function printOnlyRules(doc: Document): string[] {
  const out: string[] = [];
  const walk = (rules: CSSRuleList, inPrint: boolean) => {
    for (const r of Array.from(rules)) {
      if (r instanceof CSSMediaRule) {
        const m = r.media.mediaText.toLowerCase();
        const print = inPrint || (/\bprint\b/.test(m) && !/\bscreen\b|\ball\b/.test(m));
        walk(r.cssRules, print);
      } else if (inPrint && !(r instanceof CSSImportRule)) out.push(r.cssText);
    }
  };
  for (const sheet of Array.from(doc.styleSheets)) {
    if (sheet.ownerNode instanceof Element && sheet.ownerNode.id === EMU_ID) continue;
    let rules: CSSRuleList;
    try {
      rules = sheet.cssRules;
    } catch {
      continue;
    }
    const m = sheet.media.mediaText.toLowerCase();
    walk(rules, /\bprint\b/.test(m) && !/\bscreen\b|\ball\b/.test(m));
  }
  return out.filter((t) => !t.startsWith('@page'));
}

interface Saved {
  el: Element;
  id: string | null;
  style: string | null;
}

function save(list: Saved[], el: Element): void {
  if (!list.some((s) => s.el === el))
    list.push({ el, id: el.getAttribute('id'), style: el.getAttribute('style') });
}

function putBack(list: Saved[]): void {
  for (const s of list.reverse()) {
    if (s.id === null) s.el.removeAttribute('id');
    else s.el.setAttribute('id', s.id);
    if (s.style === null) s.el.removeAttribute('style');
    else s.el.setAttribute('style', s.style);
  }
}

function flatten(el: HTMLElement, list: Saved[]): void {
  for (let a = el.parentElement; a && a !== el.ownerDocument.body; a = a.parentElement) {
    save(list, a);
    a.style.setProperty('transform', 'none', 'important');
    a.style.setProperty('zoom', '1', 'important');
  }
}

function bare(el: HTMLElement): void {
  for (const [k, v] of [
    ['box-sizing', 'border-box'],
    ['border', 'none'],
    ['border-radius', '0'],
    ['box-shadow', 'none'],
    ['background', 'none'],
  ])
    el.style.setProperty(k, v, 'important');
}

function visible(el: HTMLElement): boolean {
  return el.getClientRects().length > 0;
}

let busy = false;

/** Dresses the print document for a capture; returns the function that puts the page back, or null without a target. */
export function prepareCapture(btn: Element, doc: Document = document): (() => void) | null {
  const saved: Saved[] = [];
  const classes: [Element, string][] = [];
  const addClass = (el: Element, c: string) => {
    if (!el.classList.contains(c)) {
      el.classList.add(c);
      classes.push([el, c]);
    }
  };
  let spacer: HTMLElement | null = null;
  let statement = false;
  const undo = () => {
    doc.getElementById(EMU_ID)?.remove();
    if (statement) undoStatement(doc);
    spacer?.remove();
    putBack(saved);
    for (const [el, c] of classes) el.classList.remove(c);
    doc.defaultView?.dispatchEvent(new Event('afterprint'));
    doc.getElementById('fa-printroot')?.remove();
    doc.body.classList.remove('fa-p1', 'fa-pm', 'fa-narrow');
  };
  try {
    const paper = loadPaper();
    const px = (mm: number) => mmToPx(mm) + 'px';
    let target: HTMLElement | null = null;
    if (statementCapture(doc)) {
      // The statement is pictured from its paper copy: every row (the screen draws a window of
      // them), laid out as it prints, out of view. Its own root stays hidden on screen otherwise.
      statement = prepareStatement(doc);
      const root = doc.getElementById(STMT_ROOT_ID);
      if (!statement || !root) throw new Error('no statement root');
      addClass(doc.body, STMT_CAPTURE);
      target = root.querySelector<HTMLElement>(':scope > .fa-card') ?? root;
      flatten(target, saved);
    } else {
      const scope = btn.closest('.fa-card') || doc;
      let best: HTMLElement | null = null;
      let bestH = -1;
      scope.querySelectorAll<HTMLElement>(CAPTURE_TARGETS).forEach((el) => {
        const h = el.getBoundingClientRect().height;
        if (visible(el) && h > bestH) {
          best = el;
          bestH = h;
        }
      });
      target = best;
      if (!target) return null;
      const t: HTMLElement = target;
      save(saved, t);
      t.id = 'fa-printroot';
      const w = px(paper === 'A5' ? 148 : 210);
      for (const k of ['width', 'max-width', 'flex-basis']) t.style.setProperty(k, w, 'important');
      t.style.setProperty('padding', '4mm 5mm 0', 'important');
      bare(t);
      flatten(t, saved);
      if (t.matches(ONE_SHEET))
        t.style.setProperty(
          'zoom',
          String(captureZoom(paper, t.getBoundingClientRect().height)),
          'important',
        );
      addClass(doc.body, 'fa-p1');
      if (paper === 'A5') addClass(doc.body, 'fa-narrow');
    }
    spacer = doc.createElement('div');
    spacer.className = 'fa-scroll';
    spacer.setAttribute('aria-hidden', 'true');
    Object.assign(spacer.style, {
      height: '0',
      width: target.getBoundingClientRect().width + 'px',
      position: 'absolute',
      left: '-100000px',
      top: '0',
      overflow: 'hidden',
    });
    target.appendChild(spacer);
    const emu = doc.createElement('style');
    emu.id = EMU_ID;
    emu.textContent =
      printOnlyRules(doc).join('\n') +
      '\nbody.fa-stmt-on>#app,body.fa-doc-on>#app,body.fa-p1>#app{display:block !important}';
    doc.head.appendChild(emu);
    return undo;
  } catch (e) {
    undo();
    throw e;
  }
}

/**
 * Whether the press is the stand-alone "PDF" in the desktop program's window, which prints the
 * document into a PDF of its own (kestPrintPdf). That print takes the page's print path as any
 * print does; a capture dressing would be printed with it (its copied print rules show the whole
 * screen under the document).
 */
function windowPrintsPdf(btn: Element, win: Window): boolean {
  return !!btn.closest('.' + PDF_BUTTON_CLASS) && hostPdf(win) !== null;
}

/** Handles presses of the send buttons, before their own action. */
export function installSendCapture(win: Window = window): void {
  const doc = win.document;
  doc.addEventListener(
    'click',
    (ev) => {
      const btn = (ev.target as Element | null)?.closest?.('button') ?? null;
      if (!isSendButton(btn) || btn.disabled || busy || windowPrintsPdf(btn, win)) return;
      busy = true;
      let undo: (() => void) | null = null;
      try {
        undo = prepareCapture(btn, doc);
      } catch {
        undo = null;
      }
      if (!undo) {
        busy = false;
        return;
      }
      const started = Date.now();
      let seenDisabled = false;
      const timer = setInterval(() => {
        const bs = sendButtons(doc);
        // the pressed button may read "..." while busy and so be found by its label no more
        const anyDisabled = btn.disabled || bs.some((b) => b.disabled);
        if (anyDisabled) seenDisabled = true;
        const waited = Date.now() - started;
        if ((seenDisabled && !anyDisabled) || waited > (seenDisabled ? MAX_BUSY_MS : MAX_MS)) {
          clearInterval(timer);
          busy = false;
          try {
            undo!();
          } catch {
            /* the page is put back as far as it goes */
          }
        }
      }, POLL_MS);
    },
    true,
  );
}
