// XLSX workbooks (Office Open XML spreadsheets): reading a workbook into named sheets of cell texts,
// and writing a plain workbook of inline-string cells shown right to left (the import's templates).
//
// Reading takes only the parts it needs (workbook, its relationships, shared strings, worksheets),
// parses them with the platform's DOMParser, and places rows and cells by their references, so rows
// a program left out (blank ones) do not shift the row numbers an error message names.
import type { Sheet } from '../core/import';
import { readZip, writeZip, ZipError } from './zip';

const MAIN_NS = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main';
const REL_NS = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships';
const PKG_REL_NS = 'http://schemas.openxmlformats.org/package/2006/relationships';

/** The most cells a workbook may hold, and the largest row and column a reference may name. */
export const MAX_CELLS = 2_000_000;
const MAX_ROW = 1_048_576;
const MAX_COL = 16_384;

const WANTED = /^xl\/(sharedStrings\.xml|workbook\.xml|_rels\/workbook\.xml\.rels|worksheets\/[^/]+\.xml)$/;

function parseXml(bytes: Uint8Array): Document {
  const doc = new DOMParser().parseFromString(new TextDecoder().decode(bytes), 'application/xml');
  if (doc.getElementsByTagName('parsererror').length) throw new ZipError('bad');
  return doc;
}

const all = (node: Document | Element, name: string) => Array.from(node.getElementsByTagNameNS('*', name));

/** The text of a string item (`si` or `is`): its text runs, without phonetic runs. */
function runText(el: Element): string {
  let out = '';
  for (const t of all(el, 't')) {
    let p = t.parentElement;
    let phonetic = false;
    while (p && p !== el) {
      if (p.localName === 'rPh') phonetic = true;
      p = p.parentElement;
    }
    if (!phonetic) out += t.textContent ?? '';
  }
  return out;
}

/** The column (0-based) and row (1-based) of a cell reference such as "B3"; null parts when absent. */
function cellRef(ref: string | null): { col: number | null; row: number | null } {
  const m = /^\$?([A-Za-z]{1,3})\$?(\d{1,7})?$/.exec(ref ?? '');
  if (!m) return { col: null, row: null };
  let col = 0;
  for (const c of m[1].toUpperCase()) col = col * 26 + (c.charCodeAt(0) - 64);
  return { col: col - 1, row: m[2] ? Number(m[2]) : null };
}

const EMPTY: string[] = [];

function readSheet(doc: Document, shared: string[], budget: { cells: number }): string[][] {
  const rows: string[][] = [];
  let rowNo = 0;
  for (const r of all(doc, 'row')) {
    const given = Number(r.getAttribute('r'));
    rowNo = Number.isInteger(given) && given > rowNo ? given : rowNo + 1;
    if (rowNo > MAX_ROW) throw new ZipError('bad');
    const cells: string[] = [];
    let col = -1;
    for (const c of Array.from(r.children)) {
      if (c.localName !== 'c') continue;
      if (--budget.cells < 0) throw new ZipError('bad');
      const ref = cellRef(c.getAttribute('r'));
      col = ref.col !== null && ref.col > col ? ref.col : col + 1;
      if (col >= MAX_COL) throw new ZipError('bad');
      const type = c.getAttribute('t');
      const v = Array.from(c.children).find((e) => e.localName === 'v')?.textContent ?? '';
      let text: string;
      if (type === 's') text = shared[Number(v)] ?? '';
      else if (type === 'inlineStr') {
        const is = Array.from(c.children).find((e) => e.localName === 'is');
        text = is ? runText(is) : '';
      } else if (type === 'b') text = v === '1' || v === 'true' ? 'TRUE' : 'FALSE';
      else text = v;
      while (cells.length < col) cells.push('');
      cells[col] = text;
    }
    while (rows.length < rowNo - 1) rows.push(EMPTY);
    rows[rowNo - 1] = cells;
  }
  return rows;
}

/** The number in a part name ("xl/worksheets/sheet10.xml" gives 10), for numeric order. */
const partNumber = (name: string) => Number(/(\d+)\.xml$/.exec(name)?.[1] ?? Infinity);

/** The sheets of an XLSX file's bytes. Fails with ZipError for a damaged file or one without sheets. */
export async function readXlsx(bytes: Uint8Array): Promise<Sheet[]> {
  const parts = await readZip(bytes, (n) => WANTED.test(n));
  const budget = { cells: MAX_CELLS };
  const shared: string[] = [];
  const sst = parts.get('xl/sharedStrings.xml');
  if (sst) for (const si of all(parseXml(sst), 'si')) shared.push(runText(si));
  const worksheets = [...parts.keys()].filter((n) => n.startsWith('xl/worksheets/'));
  let date1904 = false;
  const order: { name: string; part: string }[] = [];
  const wb = parts.get('xl/workbook.xml');
  const rels = parts.get('xl/_rels/workbook.xml.rels');
  if (wb) {
    const wdoc = parseXml(wb);
    const pr = all(wdoc, 'workbookPr')[0];
    const d = pr?.getAttribute('date1904');
    date1904 = d === '1' || d === 'true';
    const targets = new Map<string, string>();
    if (rels)
      for (const rel of all(parseXml(rels), 'Relationship')) {
        const target = rel.getAttribute('Target') ?? '';
        const path = target.startsWith('/') ? target.slice(1) : 'xl/' + target.replace(/^\.\//, '');
        targets.set(rel.getAttribute('Id') ?? '', path);
      }
    for (const s of all(wdoc, 'sheet')) {
      // the relationship id: r:id in the transitional namespace, or the strict one's
      const id = Array.from(s.attributes).find((a) => a.localName === 'id' && a.namespaceURI)?.value;
      const part = id ? targets.get(id) : undefined;
      if (part && parts.has(part)) order.push({ name: s.getAttribute('name') ?? '', part });
    }
  }
  if (!order.length)
    worksheets
      .sort((a, b) => partNumber(a) - partNumber(b) || (a < b ? -1 : 1))
      .forEach((part, i) => order.push({ name: 'ورقة ' + (i + 1), part }));
  if (!order.length) throw new ZipError('bad');
  return order.map(({ name, part }) => ({
    name,
    rows: readSheet(parseXml(parts.get(part)!), shared, budget),
    date1904,
  }));
}

const esc = (t: string) => t.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const attr = (t: string) => esc(t).replace(/"/g, '&quot;');

function colName(i: number): string {
  let s = '';
  for (let n = i + 1; n > 0; n = Math.floor((n - 1) / 26)) s = String.fromCharCode(65 + ((n - 1) % 26)) + s;
  return s;
}

const XML_HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n';

function worksheetXml(rows: string[][]): string {
  const body = rows
    .map((cells, r) => {
      const cs = cells
        .map((text, c) =>
          text === ''
            ? ''
            : `<c r="${colName(c)}${r + 1}" t="inlineStr"><is><t xml:space="preserve">${esc(text)}</t></is></c>`,
        )
        .join('');
      return `<row r="${r + 1}">${cs}</row>`;
    })
    .join('');
  return (
    XML_HEAD +
    `<worksheet xmlns="${MAIN_NS}"><sheetViews><sheetView rightToLeft="1" workbookViewId="0"/></sheetViews>` +
    `<cols><col min="1" max="12" width="20" customWidth="1"/></cols><sheetData>${body}</sheetData></worksheet>`
  );
}

/** An XLSX file (stored entries, no styles, inline strings, right-to-left sheets) of the sheets. */
export function writeXlsx(sheets: { name: string; rows: string[][] }[]): Uint8Array {
  const enc = new TextEncoder();
  const file = (name: string, text: string) => ({ name, data: enc.encode(text) });
  const n = sheets.map((_, i) => i + 1);
  const sheetType = 'application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml';
  return writeZip([
    file(
      '[Content_Types].xml',
      XML_HEAD +
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">' +
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>' +
        '<Default Extension="xml" ContentType="application/xml"/>' +
        '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>' +
        n
          .map((i) => `<Override PartName="/xl/worksheets/sheet${i}.xml" ContentType="${sheetType}"/>`)
          .join('') +
        '</Types>',
    ),
    file(
      '_rels/.rels',
      XML_HEAD +
        `<Relationships xmlns="${PKG_REL_NS}">` +
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>' +
        '</Relationships>',
    ),
    file(
      'xl/workbook.xml',
      XML_HEAD +
        `<workbook xmlns="${MAIN_NS}" xmlns:r="${REL_NS}"><sheets>` +
        sheets
          .map((s, i) => `<sheet name="${attr(s.name)}" sheetId="${i + 1}" r:id="rId${i + 1}"/>`)
          .join('') +
        '</sheets></workbook>',
    ),
    file(
      'xl/_rels/workbook.xml.rels',
      XML_HEAD +
        `<Relationships xmlns="${PKG_REL_NS}">` +
        n
          .map(
            (i) =>
              `<Relationship Id="rId${i}" Type="${REL_NS}/worksheet" Target="worksheets/sheet${i}.xml"/>`,
          )
          .join('') +
        '</Relationships>',
    ),
    ...sheets.map((s, i) => file(`xl/worksheets/sheet${i + 1}.xml`, worksheetXml(s.rows))),
  ]);
}
