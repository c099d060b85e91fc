// The language documents are drawn and printed in: the interface's, or Arabic always when the
// device is set so ("fa-print-lang", beside "fa-lang"). A document on screen (an invoice sheet, a
// statement card) is drawn in this language, so that what is seen is what prints and what the
// pictures and PDFs show.
import { useEffect, useState } from 'preact/hooks';
import { lang, onLang, type Lang } from '../../core/lang';
import { PRINT_LANG_KEY, readPrintLang, type PrintLangChoice } from '../../core/print';

const listeners = new Set<() => void>();

/** The device's choice; "follow the interface" when storage cannot be read. */
export function loadPrintLangChoice(): PrintLangChoice {
  try {
    return readPrintLang(localStorage.getItem(PRINT_LANG_KEY));
  } catch {
    return 'ui';
  }
}

/** Stores the choice for this device; every drawn document follows at once. */
export function choosePrintLang(c: PrintLangChoice): void {
  try {
    if (c === 'ar') localStorage.setItem(PRINT_LANG_KEY, 'ar');
    else localStorage.removeItem(PRINT_LANG_KEY);
  } catch {
    // storage refused: the documents still follow for this page
    fallback = c;
  }
  for (const fn of [...listeners]) fn();
}

let fallback: PrintLangChoice | null = null;

/** The language a document prints in now. */
export function printLang(): Lang {
  const c = fallback ?? loadPrintLangChoice();
  return c === 'ar' ? 'ar' : lang();
}

/** The printed language; the component draws again when the interface language or the choice changes. */
export function usePrintLang(): Lang {
  const [, tick] = useState(0);
  useEffect(() => {
    const redraw = () => tick((n) => n + 1);
    listeners.add(redraw);
    const stop = onLang(redraw);
    return () => {
      listeners.delete(redraw);
      stop();
    };
  }, []);
  return printLang();
}

/** The attributes of a document's root element for the printed language `l`. */
export function docAttrs(l: Lang): { lang: Lang; dir: 'rtl' | 'ltr' } {
  return { lang: l, dir: l === 'en' ? 'ltr' : 'rtl' };
}
