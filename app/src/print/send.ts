// Sending a document as files: PNG pages or one PDF, shared through the platform's share sheet when
// it takes files, else downloaded (and, in the desktop program, shown in the Downloads folder).
import { readPrintSettings, statementPageTitle, PRINT_KEY } from '../core/print';
import { pdfPageSize, pngNames, shareFileName, writePdf } from '../core/share';
import { hostPdf, hostSave, type HostPdf } from './host';
import { cleanupPrint, printElement } from './print';
import { capturePages, dataUrlOf } from './share';
import { statementCapture } from './statement';
import { SEND_TEXTS, type SendKind, type SendResult } from './sendTexts';

export { SEND_TEXTS, type SendKind, type SendResult };

function storedPrint(): string | null {
  try {
    return localStorage.getItem(PRINT_KEY);
  } catch {
    return null;
  }
}

/** The document as files: PNG pages named after the document, or one PDF. */
export async function makeFiles(el: HTMLElement, kind: SendKind, base: string): Promise<File[]> {
  if (kind === 'image') {
    const pages = await capturePages(el, 'png');
    const names = pngNames(base, pages.length);
    return pages.map((p, i) => new File([p.blob], names[i], { type: 'image/png' }));
  }
  const pages = await capturePages(el, 'jpeg');
  const jpegs = await Promise.all(
    pages.map(async (p) => ({
      bytes: new Uint8Array(await p.blob.arrayBuffer()),
      width: p.width,
      height: p.height,
    })),
  );
  const pdf = writePdf(jpegs, pdfPageSize(readPrintSettings(storedPrint())));
  return [new File([pdf as BlobPart], base + '.pdf', { type: 'application/pdf' })];
}

/**
 * Saves a file through a temporary link; the object address is released 4 seconds later. Gives the
 * name the download was offered under (the desktop program's start-up script renames a statement's
 * PDF as the link is clicked).
 */
export function downloadBlob(file: File): string {
  const url = URL.createObjectURL(file);
  const a = document.createElement('a');
  a.href = url;
  a.download = file.name;
  a.style.display = 'none';
  document.body.appendChild(a);
  try {
    a.click();
  } finally {
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 4000);
  }
  return a.download || file.name;
}

/**
 * Asks the desktop program to show a downloaded file in the Downloads folder, by its name only (the
 * program finds it there itself). A browser has no kestReveal: nothing happens.
 */
export function revealDownload(name: string): void {
  const reveal = (window as { kestReveal?: (name: string) => Promise<unknown> }).kestReveal;
  if (typeof reveal !== 'function') return;
  try {
    Promise.resolve(reveal(name)).catch(() => undefined);
  } catch {
    /* the files are downloaded all the same */
  }
}

function canShare(files: File[]): boolean {
  const nav = navigator as Navigator & { canShare?: (d: ShareData) => boolean };
  try {
    return typeof nav.share === 'function' && typeof nav.canShare === 'function' && nav.canShare({ files });
  } catch {
    return false;
  }
}

/**
 * Saves the files and has the last one shown. The desktop program is handed one file at a time,
 * each after the one before is written, and shows the last; a browser gets a link per file.
 */
async function download(files: File[]): Promise<void> {
  const save = hostSave();
  if (save) {
    for (let i = 0; i < files.length; i++) {
      const data = await dataUrlOf(files[i]);
      await save(files[i].name, data.slice(data.indexOf(',') + 1), i === files.length - 1);
    }
    return;
  }
  let last = '';
  for (const f of files) last = downloadBlob(f);
  if (last) revealDownload(last);
}

/** Classes of a document that prints as one sheet; anything else may run over several pages. */
const ONE_SHEET = '.fa-sheet, .ys-sheet, .hd-sheet, [class*="fa-sk"]';

/**
 * The PDF file name in the desktop program: the name as given, or, while an account statement is
 * on the page, "كشف حساب - " + its party, as the start-up script names a statement's PDF download.
 */
export function hostPdfName(doc: Document, name: string): string {
  const cap = statementCapture(doc);
  const title = cap ? statementPageTitle(cap.querySelector('.fa-sx-title')?.textContent || '') : null;
  return (title || name) + '.pdf';
}

/**
 * The Arabic font of the program's own PDF. The shipped Noto Sans Arabic draws letters from dotless
 * shapes and separate dots, which the print engine's PDF maps back to wrong or no characters
 * ("عبد" reads "ع د"): the text could not be searched or copied. The desktop's own Noto Sans Arabic
 * (precomposed letters, the same design) maps back whole. These faces, declared after the shipped
 * ones, win for the same weight (WebKitGTK; local() by family name, the weight from the text);
 * where the font is not installed they are skipped and the shipped one draws. In place only while
 * the PDF is printed.
 */
const PDF_FONT_ID = 'fa-pdffont';
const ARABIC = 'U+0600-06FF, U+0750-077F, U+08A0-08FF, U+FB50-FDFF, U+FE70-FEFF';
const PDF_FONT = [400, 500, 700]
  .map(
    (w) =>
      `@font-face{font-family:'Noto Sans Arabic';font-weight:${w};unicode-range:${ARABIC};` +
      `src:local('Noto Sans Arabic')}`,
  )
  .join('');

/**
 * The PDF button in the desktop program: the document printed as it prints (the print engine's
 * own PDF, its text kept as text) into the Downloads folder, where the program then shows it. The
 * call is made before the print is asked for: the program sends the page's next print to the file.
 */
async function printPdf(el: HTMLElement, name: string, write: HostPdf): Promise<SendResult> {
  const written = Promise.resolve(write(hostPdfName(el.ownerDocument, name)));
  written.catch(() => undefined); // awaited below; a print that throws first leaves it unawaited
  const font = el.ownerDocument.createElement('style');
  font.id = PDF_FONT_ID;
  font.textContent = PDF_FONT;
  el.ownerDocument.head.appendChild(font);
  try {
    printElement(el, { multi: !el.matches(ONE_SHEET) });
    await written;
    return { text: SEND_TEXTS.downloadedPlain, ok: true };
  } catch (e) {
    console.warn('the PDF was not written:', e instanceof Error ? e.message : e);
    return { text: SEND_TEXTS.failed, ok: false };
  } finally {
    cleanupPrint(el.ownerDocument);
    font.remove();
  }
}

/**
 * Sends the element as files. `plain` is the stand-alone PDF button: the name is used as it is, a
 * successful share says nothing and a download says only that it is on the device.
 */
export async function sendDocument(
  el: HTMLElement,
  kind: SendKind,
  name: string,
  plain = false,
): Promise<SendResult> {
  const host = plain && kind === 'pdf' ? hostPdf() : null;
  if (host) return printPdf(el, name, host);
  let files: File[];
  try {
    files = await makeFiles(el, kind, plain ? name : shareFileName(name));
  } catch (e) {
    // the user reads the message; the console keeps the reason for whoever looks into it
    console.warn('making the files failed:', e instanceof Error ? e.message : e);
    return { text: SEND_TEXTS.failed, ok: false };
  }
  if (canShare(files)) {
    try {
      await navigator.share({ files, title: name });
      return { text: plain ? '' : SEND_TEXTS.shared, ok: true };
    } catch (e) {
      if (e instanceof DOMException && e.name === 'AbortError') return { text: '', ok: true };
      try {
        await download(files);
      } catch (err) {
        console.warn('saving the files failed:', err instanceof Error ? err.message : err);
        return { text: SEND_TEXTS.failed, ok: false };
      }
      return { text: plain ? SEND_TEXTS.downloadedPlain : SEND_TEXTS.downloaded, ok: true };
    }
  }
  try {
    await download(files);
  } catch (e) {
    console.warn('saving the files failed:', e instanceof Error ? e.message : e);
    return { text: SEND_TEXTS.failed, ok: false };
  }
  return { text: plain ? SEND_TEXTS.downloadedPlain : SEND_TEXTS.downloadedSend, ok: true };
}
