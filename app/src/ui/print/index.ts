// Printing: one document at a time, alone on the paper, on the device's paper (A4 or A5).
//
//   printElement(el, { multi })     prints `el` (a sheet, or with `multi` a document of several pages)
//   <PrintButton target={...} multi />
//                                   the button "🖨 طباعة"; `target` is a function, a ref or a selector,
//                                   looked up at the press; children replace the label
//                                   (PRINT_TEXTS.printList for "🖨 طباعة القائمة")
//   preparePrint(el, opts) / cleanupPrint()
//                                   the two halves of printElement without the browser's print, for
//                                   pictures of the printed page and tests
//   loadPrintSettings()             the device's paper and orientation (core/print for the pure parts)
//
// Sheets are recognised by their classes: `fa-sheet` (invoice), `fa-sk*` (skinned invoice),
// `hd-sheet` (delivery note), `fa-st` (lines table), `fa-reptb` (invoice list), `fa-sxt`
// (statement table), `hr-sheet` (payroll). An account statement (`fa-stcap fa-stx` inside a
// `fa-card`) always prints from its own root; a print button on it only starts the print.
// Controls inside a document that must not print carry `no-print` or `fa-btn`.
//
// The routine itself lives in src/print/, shared with the classic script boot/fa-print74.ts; this
// folder adds what only screens need (the button, its texts).
export { printElement, preparePrint, cleanupPrint, type PrintOptions } from '../../print/print';
export { PrintButton, resolveTarget, type PrintTarget, type PrintButtonProps } from './PrintButton';
export { loadPrintSettings } from '../../print/settings';
export { PRINT_TEXTS } from './texts';
export { ShareBar, PdfButton, type ShareBarProps } from './ShareBar';
export { SEND_TEXTS } from '../../print/sendTexts';
