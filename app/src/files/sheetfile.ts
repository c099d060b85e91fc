// Reading a file chosen for an import into named sheets of cell texts, and the blank templates.
//
// A file starting with "PK" is an XLSX workbook; an old binary workbook (.xls, signature D0 CF 11 E0)
// is refused with its own message; anything else is CSV text, one sheet named after the file.
// Sheets whose cells are all blank are dropped.
import { decodeText, parseCsv } from './csv';
import { readXlsx, writeXlsx, MAX_CELLS } from './xlsx';
import { ZipError } from './zip';
import { KINDS, KIND_INFO, TEMPLATE_ROWS, type Kind, type Sheet } from '../core/import';
import { texts } from '../core/lang';

/** Why a file cannot be read: damaged or not a spreadsheet, an old .xls, or no raw-deflate here. */
export class SheetFileError extends Error {
  constructor(readonly why: 'read' | 'xls' | 'nodeflate') {
    super(why);
  }
}

/** The largest CSV text read (bytes). */
const MAX_CSV = 64 << 20;

const blank = (s: Sheet) => s.rows.every((r) => r.every((c) => String(c ?? '').trim() === ''));

/** The non-blank sheets of a file's bytes; fails with SheetFileError. */
export async function readSheetFile(bytes: Uint8Array, fileName: string): Promise<Sheet[]> {
  let sheets: Sheet[];
  if (bytes[0] === 0x50 && bytes[1] === 0x4b) {
    try {
      sheets = await readXlsx(bytes);
    } catch (e) {
      throw new SheetFileError(e instanceof ZipError && e.why === 'nodeflate' ? 'nodeflate' : 'read');
    }
  } else if (bytes[0] === 0xd0 && bytes[1] === 0xcf && bytes[2] === 0x11 && bytes[3] === 0xe0) {
    throw new SheetFileError('xls');
  } else {
    if (bytes.length > MAX_CSV) throw new SheetFileError('read');
    const rows = parseCsv(decodeText(bytes));
    if (rows.reduce((s, r) => s + r.length, 0) > MAX_CELLS) throw new SheetFileError('read');
    sheets = [{ name: fileName.replace(/\.[^.]*$/, ''), rows }];
  }
  return sheets.filter((s) => !blank(s));
}

const FILE_NAME = texts(
  'sheetfile.FILE_NAME',
  {
    one: (kind: Kind) => 'قالب-' + KIND_INFO[kind].sheet + '.xlsx',
    all: 'قالب-استيراد-كامل.xlsx',
  },
  {
    one: (kind: Kind) =>
      'template-' +
      { customers: 'customers', suppliers: 'suppliers', types: 'items', cash: 'cash', stmt: 'statement' }[
        kind
      ] +
      '.xlsx',
    all: 'import-template-all.xlsx',
  },
);

/**
 * A template's file name and bytes: one kind's sheet, or all five in kind order. The name and the
 * example rows follow the interface's language; the sheets' names and column words stay Arabic.
 */
export function templateFile(kind: Kind | null): { name: string; bytes: Uint8Array } {
  const kinds = kind ? [kind] : KINDS;
  const sheets = kinds.map((k) => ({ name: KIND_INFO[k].sheet, rows: TEMPLATE_ROWS[k] }));
  const name = kind ? FILE_NAME.one(kind) : FILE_NAME.all;
  return { name, bytes: writeXlsx(sheets) };
}

export const XLSX_TYPE = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';
