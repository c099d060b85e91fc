// The desktop program's window prints a document into a PDF file of its own (kestPrintPdf), its
// text kept as text; a browser has no such binding. The one place that asks whether it is there:
// the send capture (a classic script) and the send code (loaded on the first press) both read it.

/** Writes the page's next print into the named PDF file in Downloads; gives the name written. */
export type HostPdf = (name: string) => Promise<unknown>;

/** The window's PDF binding, or null in a browser. */
export function hostPdf(win: Window = window): HostPdf | null {
  const f = (win as { kestPrintPdf?: HostPdf }).kestPrintPdf;
  return typeof f === 'function' ? f : null;
}
