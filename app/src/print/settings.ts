import {
  DEFAULT_PRINT,
  pageStyleText,
  PRINT_KEY,
  PRINT_LANG_KEY,
  printedLang,
  readPaper,
  readPrintSettings,
  type Paper,
  type PrintSettings,
} from '../core/print';

/** The device's print settings; A4 portrait when local storage cannot be read. */
export function loadPrintSettings(): PrintSettings {
  try {
    return readPrintSettings(localStorage.getItem(PRINT_KEY));
  } catch {
    return DEFAULT_PRINT;
  }
}

/** The paper alone, as the statement path and the send capture read it. */
export function loadPaper(): Paper {
  try {
    return readPaper(localStorage.getItem(PRINT_KEY));
  } catch {
    return 'A4';
  }
}

/** Writes the page-box rule for `settings` into <style id="fa-pagestyle">. */
export function writePageBox(doc: Document, settings: PrintSettings, multi: boolean): void {
  let style = doc.getElementById('fa-pagestyle');
  if (!style) {
    style = doc.createElement('style');
    style.id = 'fa-pagestyle';
    doc.head.appendChild(style);
  }
  style.textContent = pageStyleText(settings, multi);
}

/**
 * Tells the program's window the paper of the print about to be asked for ("A5 landscape"): its
 * browser view lays the page out on the print dialog's paper and ignores the page-box rule. The
 * print waits for the window's answer. A browser has no kestPaper and goes by the rule: null.
 */
export function tellPaper(s: PrintSettings, win: Window = window): Promise<unknown> | null {
  const tell = (win as { kestPaper?: (text: string) => Promise<unknown> }).kestPaper;
  if (typeof tell !== 'function') return null;
  try {
    return Promise.resolve(tell(s.paper + ' ' + s.orient));
  } catch {
    return null;
  }
}

/**
 * The language documents print in now, read from the device's keys each time (the print patches
 * run from a script of their own and share only storage with the screens): Arabic when storage
 * cannot be read.
 */
export function loadPrintedLang(): 'ar' | 'en' {
  try {
    return printedLang(localStorage.getItem('fa-lang'), localStorage.getItem(PRINT_LANG_KEY));
  } catch {
    return 'ar';
  }
}
