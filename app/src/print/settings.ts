import {
  DEFAULT_PRINT,
  PRINT_KEY,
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
