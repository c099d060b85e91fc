// The documents path: an entry form without a sheet of its own (a return, a sales statement being
// written) prints a document built from its values in #fa-docroot. The form's root element carries
// `data-fa-formdoc` and, as a property, the function that builds its markup (the print patches run
// from a script of their own, so the function lives on the element, as with rows.ts).
//
//   markFormDoc(el, build)    the form's root; build() gives the document's markup
//   printFormDoc(html)        the form's own "🖨 طباعة": this document, whatever else is on the page
//   installFormDocPath(win)   any other print while such a form is shown prints its document,
//                             unless a print root of another document is already up
import { pickBrand, type Brand, type DocLang } from '../core/formDoc';
import { loadPrintSettings, loadPrintedLang, tellPaper, writePageBox } from './settings';

export const DOC_ROOT_ID = 'fa-docroot';
const DOC_CLASSES = ['fa-doc-on', 'fa-doc-a5'];
const MARK = 'data-fa-formdoc';
const BUILD = '__faFormDoc';

type Build = () => string;

function storage(): Storage | null {
  try {
    return localStorage;
  } catch {
    return null;
  }
}

/** The language the document prints in: the interface's, or Arabic when the device prints Arabic always. */
export function readLang(): DocLang {
  return loadPrintedLang();
}

/**
 * The factory's name and logo for a printed document: the loaded document's, kept on the device under
 * "fa-brand-" + factory id when it changed; the device's copy when the document has none.
 */
export function formBrand(docBrand: unknown): Brand {
  const st = storage();
  let key = 'fa-brand-1';
  let cached: unknown = null;
  try {
    key = 'fa-brand-' + (st?.getItem('fa-fid') || '1');
    cached = JSON.parse(st?.getItem(key) || 'null');
  } catch {
    cached = null;
  }
  const { brand, keep } = pickBrand(docBrand, cached);
  if (keep)
    try {
      st?.setItem(key, JSON.stringify(keep));
    } catch {
      /* the document's brand is printed all the same */
    }
  return brand;
}

export function markFormDoc(el: Element, build: Build): void {
  el.setAttribute(MARK, '');
  (el as unknown as Record<string, Build>)[BUILD] = build;
}

/**
 * Puts the document into #fa-docroot (at the end of the body), sets the page box for the device's
 * paper and turns the documents path on.
 */
export function showFormDoc(html: string, doc: Document = document, settings = loadPrintSettings()): void {
  let root = doc.getElementById(DOC_ROOT_ID);
  if (!root) {
    root = doc.createElement('div');
    root.id = DOC_ROOT_ID;
  }
  if (doc.body.lastElementChild !== root) doc.body.appendChild(root);
  root.innerHTML = html;
  writePageBox(doc, settings, true);
  const a5 = settings.paper === 'A5';
  for (const el of [doc.body, root]) {
    el.classList.add('fa-doc-on');
    el.classList.toggle('fa-doc-a5', a5);
  }
}

/** Empties the root (it stays in the page) and turns the documents path off. */
export function clearFormDoc(doc: Document = document): void {
  const root = doc.getElementById(DOC_ROOT_ID);
  if (root) {
    root.textContent = '';
    root.classList.remove(...DOC_CLASSES);
  }
  doc.body.classList.remove(...DOC_CLASSES);
}

/**
 * Prints this document, once the program's window knows the paper (a browser prints at once); when
 * the browser's print fails, everything is put back.
 */
export function printFormDoc(html: string, win: Window = window): void {
  const settings = loadPrintSettings();
  showFormDoc(html, win.document, settings);
  const ask = () => {
    try {
      win.print();
    } catch {
      clearFormDoc(win.document);
    }
  };
  const told = tellPaper(settings, win);
  if (told) told.then(ask, ask);
  else ask();
}

function shownForm(doc: Document): Element | null {
  for (const el of doc.querySelectorAll(`[${MARK}]`)) if (el.getClientRects().length > 0) return el;
  return null;
}

/** Another document's print root is up: the print routine's, or the statement's. */
function otherRoot(doc: Document): boolean {
  const b = doc.body.classList;
  return (
    b.contains('fa-p1') || b.contains('fa-stmt-on') || !!doc.querySelector('.fa-stcap.fa-stx:not(.hr-sheet)')
  );
}

/** Any print while a form is shown prints its document; afterwards the root is emptied. */
export function installFormDocPath(win: Window = window): void {
  const doc = win.document;
  win.addEventListener('beforeprint', () => {
    try {
      if (doc.body.classList.contains('fa-doc-on') || otherRoot(doc)) return;
      const form = shownForm(doc);
      const build = form && (form as unknown as Record<string, Build | undefined>)[BUILD];
      if (typeof build === 'function') showFormDoc(build(), doc);
    } catch {
      clearFormDoc(doc);
    }
  });
  win.addEventListener('afterprint', () => clearFormDoc(doc));
}
