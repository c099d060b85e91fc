// The print routine: prints one document alone, never the screen as it stands.
//
// A copy of the document is put into a print root (#fa-printroot > .fa-pz) at the end of the body,
// the page-box rule for the device's paper goes into <style id="fa-pagestyle">, and body classes
// switch the page into print mode (fa-p1; fa-pm for several pages; fa-narrow on A5 portrait).
// After "afterprint", or 60 s at the latest, the root and the classes go again.
import { isNarrow, paperMm, sheetMinHeightMm, type PrintSettings } from '../core/print';
import { loadPrintSettings, loadPrintedLang, tellPaper, writePageBox } from './settings';
import { fillWindows } from './rows';
import { fitA5, normaliseSheets, ROOT_ID } from './sheets';

export interface PrintOptions {
  /** The document may run over several pages (statements, payroll); otherwise it is one sheet. */
  multi?: boolean;
}

const BODY_CLASSES = ['fa-p1', 'fa-pm', 'fa-narrow'];
/** Delay before the browser's print, so that the copy is laid out and normalised. */
export const PRINT_DELAY_MS = 700;
/** The print root goes at the latest this long after the print was asked for. */
export const CLEANUP_AFTER_MS = 60_000;
/** The longest a print dialog that does not block the page is waited for. */
export const DIALOG_OPEN_MAX_MS = 10 * 60_000;
const NORMALISE_EVERY_MS = 20;

interface Pending {
  timers: ReturnType<typeof setTimeout>[];
  repeat?: ReturnType<typeof setInterval>;
  onAfter: () => void;
}
let pending: Pending | null = null;

function cancelPending(): void {
  const p = pending;
  pending = null;
  if (!p) return;
  p.timers.forEach(clearTimeout);
  if (p.repeat !== undefined) clearInterval(p.repeat);
  window.removeEventListener('afterprint', p.onAfter);
}

/**
 * Prepares the page to print `el` alone, with no timers: page box, print root with a static copy
 * of the element's markup as it stands now (tables that draw a window of rows get all of them),
 * body classes. Returns the settings used.
 */
export function preparePrint(
  el: Element,
  opts: PrintOptions = {},
  settings: PrintSettings = loadPrintSettings(),
): PrintSettings {
  const doc = el.ownerDocument;
  const multi = !!opts.multi;
  writePageBox(doc, settings, multi);

  doc.getElementById(ROOT_ID)?.remove();
  const root = doc.createElement('div');
  root.id = ROOT_ID;
  if (settings.paper === 'A5') root.className = 'fa-a5p';
  const l = loadPrintedLang();
  root.lang = l;
  root.dir = l === 'en' ? 'ltr' : 'rtl';
  root.dataset.min = sheetMinHeightMm(settings) + 'mm';
  root.style.setProperty('--fa-pw', paperMm(settings).w + 'mm');
  const zone = doc.createElement('div');
  zone.className = 'fa-pz';
  zone.innerHTML = el.outerHTML;
  if (zone.firstElementChild) fillWindows(el, zone.firstElementChild);
  root.appendChild(zone);
  doc.body.appendChild(root);

  const cl = doc.body.classList;
  cl.toggle('fa-pm', multi);
  cl.add('fa-p1');
  cl.toggle('fa-narrow', isNarrow(settings));
  return settings;
}

/** Puts the page back: removes the print root and the print-mode body classes. */
export function cleanupPrint(doc: Document = document): void {
  cancelPending();
  doc.getElementById(ROOT_ID)?.remove();
  doc.body.classList.remove(...BODY_CLASSES);
}

/**
 * Prints one document. Does nothing without an element or when it is not on the page. The
 * browser's print dialog opens after PRINT_DELAY_MS; a later print replaces an earlier one.
 */
export function printElement(el: Element | null | undefined, opts: PrintOptions = {}): void {
  if (!el || !el.isConnected) return;
  cancelPending();
  const settings = preparePrint(el, opts);
  const p: Pending = { timers: [], onAfter: () => cleanupPrint() };
  pending = p;
  window.addEventListener('afterprint', p.onAfter);
  const fallback = setTimeout(() => cleanupPrint(), CLEANUP_AFTER_MS);
  p.timers.push(fallback);
  p.timers.push(
    setTimeout(() => {
      const root = document.getElementById(ROOT_ID);
      if (root) normaliseSheets(root);
      p.repeat = setInterval(() => {
        const r = document.getElementById(ROOT_ID);
        if (r) normaliseSheets(r);
      }, NORMALISE_EVERY_MS);
      p.timers.push(
        setTimeout(() => {
          if (p.repeat !== undefined) clearInterval(p.repeat);
          p.repeat = undefined;
        }, PRINT_DELAY_MS),
      );
      fitA5();
      const told = tellPaper(settings);
      if (told) told.then(ask, ask);
      else ask();
    }, PRINT_DELAY_MS),
  );

  function ask(): void {
    if (pending !== p) return; // a later print or a clean-up came first
    try {
      window.print();
    } catch {
      cleanupPrint();
      return;
    }
    if (pending === p) {
      // print() came back before "afterprint": the print dialog is still open and the page is
      // rendered only once it closes (the GTK dialog works this way). The root must outlive the
      // time a user may take in the dialog, so the clean-up waits for "afterprint", the next print
      // or DIALOG_OPEN_MAX_MS. The root lies outside the window, so the screen is not affected.
      clearTimeout(fallback);
      p.timers.push(setTimeout(() => cleanupPrint(), DIALOG_OPEN_MAX_MS));
    }
  }
}
