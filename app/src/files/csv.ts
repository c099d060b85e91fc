// CSV text: the bytes decoded in the encoding a spreadsheet program saved them in, then split into
// rows of fields.
//
// Encodings. A CSV saved on Arabic Windows is Windows-1256, and "Unicode text" is UTF-16 with a
// byte-order mark. Decoding either as UTF-8 would turn every name into "����" and import it without
// a word, so: a UTF-16 byte-order mark decides UTF-16; otherwise the text must be valid UTF-8
// (a UTF-8 byte-order mark is dropped); anything else is read as Windows-1256.

/** The text of a CSV file's bytes (see above for the encoding). */
export function decodeText(bytes: Uint8Array): string {
  if (bytes.length >= 2 && bytes[0] === 0xff && bytes[1] === 0xfe)
    return new TextDecoder('utf-16le').decode(bytes.subarray(2));
  if (bytes.length >= 2 && bytes[0] === 0xfe && bytes[1] === 0xff)
    return new TextDecoder('utf-16be').decode(bytes.subarray(2));
  try {
    return new TextDecoder('utf-8', { fatal: true, ignoreBOM: false }).decode(bytes);
  } catch {
    return new TextDecoder('windows-1256').decode(bytes);
  }
}

const SEPARATORS = [',', ';', '\t'] as const;
const SNIFF_LINES = 12;

/** Fields of one line outside quotes, for one separator. */
function fieldCount(line: string, sep: string): number {
  let n = 1;
  let quoted = false;
  for (const c of line) {
    if (c === '"') quoted = !quoted;
    else if (c === sep && !quoted) n++;
  }
  return n;
}

/**
 * The separator: whichever of comma, semicolon and tab splits the first twelve non-empty lines into
 * the most fields (a title line above the table does not decide); on a tie comma, then semicolon.
 */
export function sniffSeparator(text: string): string {
  const lines = text
    .split(/\r\n|\r|\n/)
    .filter((l) => l.trim() !== '')
    .slice(0, SNIFF_LINES);
  let best: string = ',';
  let most = 0;
  for (const sep of SEPARATORS) {
    const n = lines.reduce((s, l) => s + fieldCount(l, sep), 0);
    if (n > most) [best, most] = [sep, n];
  }
  return best;
}

/** A CSV text's rows: fields quoted with '"' ('""' for one quote), lines ended by CR, LF or CRLF. */
export function parseCsv(text: string, sep = sniffSeparator(text)): string[][] {
  const t = text.charCodeAt(0) === 0xfeff ? text.slice(1) : text;
  const rows: string[][] = [];
  let row: string[] = [];
  let field = '';
  let quoted = false;
  let i = 0;
  const endField = () => {
    row.push(field);
    field = '';
  };
  const endRow = () => {
    endField();
    rows.push(row);
    row = [];
  };
  while (i < t.length) {
    const c = t[i];
    if (quoted) {
      if (c === '"') {
        if (t[i + 1] === '"') {
          field += '"';
          i += 2;
          continue;
        }
        quoted = false;
      } else field += c;
      i++;
      continue;
    }
    if (c === '"' && field === '') quoted = true;
    else if (c === sep) endField();
    else if (c === '\r') {
      endRow();
      if (t[i + 1] === '\n') i++;
    } else if (c === '\n') endRow();
    else field += c;
    i++;
  }
  if (field !== '' || row.length) endRow();
  return rows;
}
