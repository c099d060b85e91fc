// Digits typed in Arabic: Arabic-Indic (U+0660..U+0669) and Extended Arabic-Indic (U+06F0..U+06F9).

/** Every Arabic-Indic and Extended Arabic-Indic digit becomes the ASCII digit of the same value. */
export function normDigits(text: string): string {
  return text.replace(/[\u0660-\u0669\u06f0-\u06f9]/g, (c) => {
    const code = c.charCodeAt(0);
    return String(code >= 0x06f0 ? code - 0x06f0 : code - 0x0660);
  });
}

/** The stricter form: Arabic-Indic digits only, then everything but ASCII digits and points dropped. */
export function normDigitsStrict(text: string): string {
  return text.replace(/[\u0660-\u0669]/g, (c) => String(c.charCodeAt(0) - 0x0660)).replace(/[^0-9.]/g, '');
}

/** A code box's text: digits normalised, every non-digit dropped. */
export function codeText(text: string): string {
  return normDigits(text).replace(/\D/g, '');
}
