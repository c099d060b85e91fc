// What the desktop program's window does for the page's documents, where a browser has no such
// binding: it prints a document into a PDF file of its own (kestPrintPdf), its text kept as text,
// and writes a file the page made into Downloads (kestSaveFile). The one place that asks whether
// they are there: the send capture (a classic script) and the send code (loaded on the first
// press) both read it.

/** Writes the page's next print into the named PDF file in Downloads; gives the name written. */
export type HostPdf = (name: string) => Promise<unknown>;

/** The window's PDF binding, or null in a browser. */
export function hostPdf(win: Window = window): HostPdf | null {
  const f = (win as { kestPrintPdf?: HostPdf }).kestPrintPdf;
  return typeof f === 'function' ? f : null;
}

/** Writes a file (its bytes as base64) into Downloads, numbered when the name is taken; `show` shows it. */
export type HostSave = (name: string, base64: string, show: boolean) => Promise<unknown>;

/**
 * The window's file binding, or null in a browser: its view keeps only the last of several links
 * clicked in one go, so the page hands it each file instead.
 */
export function hostSave(win: Window = window): HostSave | null {
  const f = (win as { kestSaveFile?: HostSave }).kestSaveFile;
  return typeof f === 'function' ? f : null;
}
