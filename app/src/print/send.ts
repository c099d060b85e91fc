// Sending a document as files: PNG pages or one PDF, shared through the platform's share sheet when
// it takes files, else downloaded (and, in the desktop program, shown in the Downloads folder).
import { readPrintSettings, PRINT_KEY } from '../core/print';
import { pdfPageSize, pngNames, shareFileName, writePdf } from '../core/share';
import { capturePages } from './share';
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

/** Saves a file through a temporary link; the object address is released 4 seconds later. */
export function downloadBlob(file: File): void {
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

function download(files: File[]): void {
  for (const f of files) downloadBlob(f);
  if (files.length) revealDownload(files[files.length - 1].name);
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
        download(files);
      } catch {
        return { text: SEND_TEXTS.failed, ok: false };
      }
      return { text: plain ? SEND_TEXTS.downloadedPlain : SEND_TEXTS.downloaded, ok: true };
    }
  }
  try {
    download(files);
  } catch {
    return { text: SEND_TEXTS.failed, ok: false };
  }
  return { text: plain ? SEND_TEXTS.downloadedPlain : SEND_TEXTS.downloadedSend, ok: true };
}
