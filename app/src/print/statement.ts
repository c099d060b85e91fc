// The statement path: an account statement always prints from its own root, a copy of its card
// in #fa-stmtroot, under a page title that names the party (offered as the PDF file name).
import { statementPageTitle } from '../core/print';
import { fillWindows } from './rows';
import { loadPaper, loadPrintedLang } from './settings';

export const STMT_ROOT_ID = 'fa-stmtroot';
const STMT_CLASSES = ['fa-stmt-on', 'fa-stmt-a5'];

/** The account statement's capture element: the first statement caption that is not the payroll sheet. */
export function statementCapture(doc: Document = document): HTMLElement | null {
  for (const el of doc.querySelectorAll<HTMLElement>('.fa-stcap.fa-stx')) {
    if (!el.classList.contains('hr-sheet')) return el;
  }
  return null;
}

let savedTitle: string | null = null;

/** Fills the statement root when a statement is on the page; does nothing otherwise. */
export function prepareStatement(doc: Document = document): boolean {
  const cap = statementCapture(doc);
  if (!cap) return false;
  const titleEl = cap.querySelector('.fa-sx-title');
  const title = statementPageTitle(titleEl?.textContent || '');
  if (title) {
    if (savedTitle === null) savedTitle = doc.title;
    doc.title = title;
  }
  let root = doc.getElementById(STMT_ROOT_ID);
  if (!root) {
    root = doc.createElement('div');
    root.id = STMT_ROOT_ID;
  }
  if (root.parentNode !== doc.body || doc.body.lastElementChild !== root) doc.body.appendChild(root);
  root.textContent = '';
  const l = loadPrintedLang();
  root.lang = l;
  root.dir = l === 'en' ? 'ltr' : 'rtl';
  const card = cap.closest('.fa-card') || cap;
  const copy = card.cloneNode(true) as Element;
  fillWindows(card, copy); // the screen draws a window of the rows; the paper gets them all
  root.appendChild(copy);
  const a5 = loadPaper() === 'A5';
  for (const el of [doc.body, root]) {
    el.classList.add('fa-stmt-on');
    el.classList.toggle('fa-stmt-a5', a5);
  }
  return true;
}

/** Undoes prepareStatement: the title comes back, the root is emptied (it stays in the page). */
export function undoStatement(doc: Document = document): void {
  if (savedTitle !== null) {
    doc.title = savedTitle;
    savedTitle = null;
  }
  const root = doc.getElementById(STMT_ROOT_ID);
  if (root) {
    root.textContent = '';
    root.classList.remove(...STMT_CLASSES);
    root.removeAttribute('lang');
    root.removeAttribute('dir');
  }
  doc.body.classList.remove(...STMT_CLASSES);
}

/** Runs the statement path around every print of the page. */
export function installStatementPath(win: Window = window): void {
  win.addEventListener('beforeprint', () => {
    try {
      prepareStatement(win.document);
    } catch {
      undoStatement(win.document);
    }
  });
  win.addEventListener('afterprint', () => undoStatement(win.document));
}
