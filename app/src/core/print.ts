// Print settings and the figures of a printed page: paper boxes, the page-box rule, the printable
// width, the A5 fit factor and the file name a printed statement is offered under.
// Pure: the screens read local storage and the DOM and hand the values in.
import { texts } from './lang';

export type Paper = 'A4' | 'A5';
export type Orient = 'portrait' | 'landscape';

/** The device's print settings, kept in local storage under PRINT_KEY as JSON. */
export interface PrintSettings {
  paper: Paper;
  orient: Orient;
}

export const PRINT_KEY = 'fa-print';
export const DEFAULT_PRINT: PrintSettings = { paper: 'A4', orient: 'portrait' };

/**
 * The language of printed documents, a choice of the device kept under PRINT_LANG_KEY beside the
 * interface's "fa-lang": "ar" prints Arabic whatever the interface shows (a factory's customers read
 * Arabic whichever language its clerk prefers); anything else, or nothing, follows the interface.
 */
export type PrintLangChoice = 'ui' | 'ar';
export const PRINT_LANG_KEY = 'fa-print-lang';

export function readPrintLang(stored: string | null | undefined): PrintLangChoice {
  return stored === 'ar' ? 'ar' : 'ui';
}

/** The language a document prints in, from the stored "fa-lang" and "fa-print-lang". */
export function printedLang(
  langStored: string | null | undefined,
  choiceStored: string | null | undefined,
): 'ar' | 'en' {
  return readPrintLang(choiceStored) === 'ar' || langStored !== 'en' ? 'ar' : 'en';
}

/** Labels of the orientation choice, by stored value. */
export const ORIENT_LABELS = texts(
  'print.ORIENT_LABELS',
  { portrait: 'طولي', landscape: 'عرضي' },
  { portrait: 'Portrait', landscape: 'Landscape' },
);

/** The printed-language choice's title and options. */
export const PRINT_LANG_LABELS = texts(
  'print.PRINT_LANG_LABELS',
  { title: 'لغة المستندات المطبوعة', ui: 'طباعة بلغة الواجهة', ar: 'طباعة بالعربي دائمًا' },
  {
    title: 'Printed documents language',
    ui: 'Print in the interface language',
    ar: 'Always print in Arabic',
  },
);

/**
 * Reads the stored text of "fa-print" (null when absent). Missing or unknown fields take the
 * defaults; text that is not a JSON object gives A4 portrait.
 */
export function readPrintSettings(storageText: string | null | undefined): PrintSettings {
  let v: unknown = null;
  if (storageText) {
    try {
      v = JSON.parse(storageText);
    } catch {
      v = null;
    }
  }
  const o = v && typeof v === 'object' && !Array.isArray(v) ? (v as Record<string, unknown>) : {};
  const paper: Paper = o.paper === 'A5' || o.paper === 'A4' ? o.paper : DEFAULT_PRINT.paper;
  let orient: Orient = DEFAULT_PRINT.orient;
  // older copies kept the Arabic label
  if (o.orient === 'landscape' || o.orient === 'عرضي') orient = 'landscape';
  return { paper, orient };
}

/** The text to store under "fa-print". */
export function printSettingsText(settings: PrintSettings): string {
  return JSON.stringify({ paper: settings.paper, orient: settings.orient });
}

/**
 * The paper alone, as the statement path, the documents path and the send capture read it:
 * anything but "A5" is A4.
 */
export function readPaper(storageText: string | null | undefined): Paper {
  return readPrintSettings(storageText).paper === 'A5' ? 'A5' : 'A4';
}

export const PX_PER_MM = 96 / 25.4;

export function mmToPx(mm: number): number {
  return mm * PX_PER_MM;
}

/** Paper box in millimetres, width × height in the chosen orientation. */
export function paperMm(s: PrintSettings): { w: number; h: number } {
  const [w, h] = s.paper === 'A5' ? [148, 210] : [210, 297];
  return s.orient === 'landscape' ? { w: h, h: w } : { w, h };
}

/**
 * The text of the page-box style: the page box of the chosen paper without margins, and in
 * single-sheet mode the same box again as the named page "sheet".
 */
export function pageStyleText(s: PrintSettings, multi: boolean): string {
  const box = 'size:' + s.paper + ' ' + s.orient + ';margin:0}';
  return '@page{' + box + (multi ? '' : '@page sheet{' + box);
}

/** The width a document is laid out for on paper: the paper's width less 6 mm, in pixels. */
export function printableWidthPx(s: PrintSettings): number {
  return mmToPx(paperMm(s).w - 6);
}

/** Narrow-paper rules apply when the printable width is under 700 pixels (A5 portrait). */
export function isNarrow(s: PrintSettings): boolean {
  return printableWidthPx(s) < 700;
}

/** Margins the print dialog keeps on its own (6.35 mm top and bottom by default), in mm. */
export const DIALOG_MARGINS_MM = 13;

/**
 * Minimum height of a sheet in print: it fills one page less the root's padding and the margins
 * the print dialog keeps, so that it never spills onto a second page. On A5 the sheet takes its
 * natural height and is fitted instead. The page height follows the orientation.
 */
export function sheetMinHeightMm(s: PrintSettings): number {
  return s.paper === 'A5' ? 0 : paperMm(s).h - 16 - DIALOG_MARGINS_MM;
}

/** Box an A5 print zone must fit in: the A5 portrait page less 8 mm on each side, in pixels. */
export const A5_FIT_W = mmToPx(148 - 16);
export const A5_FIT_H = mmToPx(210 - 16);

/**
 * Zoom that fits a zone of content width w and height h (pixels) on an A5 page, or null when the
 * zone cannot be measured. Never enlarges.
 */
export function a5Scale(w: number, h: number): number | null {
  if (!(w > 0) || !(h > 0)) return null;
  return Math.min(1, A5_FIT_W / w, A5_FIT_H / h);
}

/** The zoom to set on the zone: three decimals when it shrinks the zone, "1" otherwise. */
export function a5ZoomText(k: number): string {
  return k < 0.999 ? k.toFixed(3) : '1';
}

/**
 * Zoom for capturing a sheet as a picture of the page: its height fitted into the paper's
 * portrait height less 13 mm (with 4 % to spare), never under 0.3 and never enlarged.
 */
export function captureZoom(paper: Paper, heightPx: number): number {
  const avail = mmToPx((paper === 'A5' ? 210 : 297) - 13);
  if (!(heightPx > 0)) return 1;
  return Math.max(0.3, Math.min(1, (avail * 0.96) / heightPx));
}

const STMT_WORDS = /كشف\s?حساب/;
// Characters a file name may not hold: \ / : * ? " < > | and control characters.
// eslint-disable-next-line no-control-regex
const UNSAFE = /[\\/:*?"<>|\u0000-\u001f]/g;
const MAX_NAME = 90;

/** A text made safe for a file name: unsafe characters become "-", at most 90 characters. */
export function safeFileName(text: string): string {
  let s = text.replace(UNSAFE, '-').replace(/\s+/g, ' ').trim();
  s = s.replace(/[. ]+$/, '');
  if (s.length > MAX_NAME) s = s.slice(0, MAX_NAME).replace(/[. ]+$/, '');
  return s;
}

/**
 * The name of a statement from its title: the parts after the first " - " when the title has
 * one, otherwise the title without "كشف حساب" and its digits; made safe for a file name.
 */
export function statementName(title: string): string {
  const t = title.replace(/\s+/g, ' ').trim();
  if (!t) return '';
  const parts = t.split(/\s-\s/);
  const raw =
    parts.length >= 2 ? parts.slice(1).join(' - ') : t.replace(STMT_WORDS, '').replace(/[0-9]/g, '');
  return safeFileName(raw);
}

/** The page title a statement prints under (offered as the PDF file name), or null to keep the title. */
export function statementPageTitle(title: string): string | null {
  const name = statementName(title);
  return name ? 'كشف حساب - ' + name : null;
}
