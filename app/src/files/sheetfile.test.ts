// @vitest-environment jsdom
// (the page's XML parser; raw-deflate and the text decoders are the platform's own)
import { describe, expect, it, vi } from 'vitest';
import { deflateRawSync } from 'node:zlib';
import { readFileSync } from 'node:fs';
import { crc32, readZip, writeZip, ZipError, type ZipEntry } from './zip';
import { decodeText, parseCsv, sniffSeparator } from './csv';
import { readXlsx, writeXlsx } from './xlsx';
import { readSheetFile, SheetFileError, templateFile } from './sheetfile';
import { setLang } from '../core/lang';
import { fileParts, findItems, planAll, TEMPLATE_ROWS, KINDS, KIND_INFO } from '../core/import';

const enc = new TextEncoder();

/**
 * A ZIP of raw-deflate entries, as spreadsheet programs write them (our writer only stores):
 * local headers, central directory, end record.
 */
function deflatedZip(files: Record<string, string>): Uint8Array {
  const parts: Uint8Array[] = [];
  const central: Uint8Array[] = [];
  let offset = 0;
  for (const [name, text] of Object.entries(files)) {
    const raw = enc.encode(text);
    const data = new Uint8Array(deflateRawSync(raw));
    const n = enc.encode(name);
    const local = new Uint8Array(30 + n.length);
    const lv = new DataView(local.buffer);
    lv.setUint32(0, 0x04034b50, true);
    lv.setUint16(4, 20, true);
    lv.setUint16(8, 8, true);
    lv.setUint32(14, crc32(raw), true);
    lv.setUint32(18, data.length, true);
    lv.setUint32(22, raw.length, true);
    lv.setUint16(26, n.length, true);
    local.set(n, 30);
    const c = new Uint8Array(46 + n.length);
    const cv = new DataView(c.buffer);
    cv.setUint32(0, 0x02014b50, true);
    cv.setUint16(10, 8, true);
    cv.setUint32(16, crc32(raw), true);
    cv.setUint32(20, data.length, true);
    cv.setUint32(24, raw.length, true);
    cv.setUint16(28, n.length, true);
    cv.setUint32(42, offset, true);
    c.set(n, 46);
    parts.push(local, data);
    central.push(c);
    offset += local.length + data.length;
  }
  const size = central.reduce((s, c) => s + c.length, 0);
  const end = new Uint8Array(22);
  const ev = new DataView(end.buffer);
  ev.setUint32(0, 0x06054b50, true);
  ev.setUint16(8, central.length, true);
  ev.setUint16(10, central.length, true);
  ev.setUint32(12, size, true);
  ev.setUint32(16, offset, true);
  const out = new Uint8Array(offset + size + 22);
  let at = 0;
  for (const p of [...parts, ...central, end]) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}

const NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"';
const RNS = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"';
const sheetXml = (rows: string) =>
  `<?xml version="1.0"?><worksheet ${NS}><sheetData>${rows}</sheetData></worksheet>`;
const rels = (targets: string[]) =>
  '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' +
  targets.map((t, i) => `<Relationship Id="rId${i + 1}" Type="x" Target="${t}"/>`).join('') +
  '</Relationships>';

describe('CRC-32', () => {
  it.each([
    ['', 0],
    ['123456789', 0xcbf43926],
    ['The quick brown fox jumps over the lazy dog', 0x414fa339],
  ])('%j', (text, crc) => expect(crc32(enc.encode(text))).toBe(crc));
});

describe('XLSX reading', () => {
  it("reads a spreadsheet program's workbook: shared strings without phonetic runs, inline strings, booleans, numbers", async () => {
    const file = deflatedZip({
      'xl/workbook.xml': `<workbook ${NS} ${RNS}><workbookPr date1904="1"/><sheets><sheet name="العملاء" sheetId="1" r:id="rId1"/></sheets></workbook>`,
      'xl/_rels/workbook.xml.rels': rels(['/xl/worksheets/sheet1.xml']),
      'xl/sharedStrings.xml': `<sst ${NS}><si><t>الاسم</t></si><si><r><t>محمد </t></r><r><t>علي</t></r><rPh><t>ﾌﾘｶﾞﾅ</t></rPh></si></sst>`,
      'xl/worksheets/sheet1.xml': sheetXml(
        // row 2 is left out, as programs do with blank rows; C4 is placed by its reference
        '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>التليفون</t></is></c></row>' +
          '<row r="3"><c r="A3" t="s"><v>1</v></c><c r="B3"><v>1001234567</v></c></row>' +
          '<row r="4"><c r="A4" t="b"><v>1</v></c><c r="C4"><v>44894</v></c></row>',
      ),
    });
    const sheets = await readXlsx(file);
    expect(sheets).toEqual([
      {
        name: 'العملاء',
        date1904: true,
        rows: [['الاسم', 'التليفون'], [], ['محمد علي', '1001234567'], ['TRUE', '', '44894']],
      },
    ]);
  });

  it('places cells without references one after another, rows without numbers below the last', async () => {
    const file = deflatedZip({
      'xl/worksheets/sheet1.xml': sheetXml(
        '<row r="2"><c><v>a</v></c><c r="C2"><v>c</v></c><c><v>d</v></c></row><row><c><v>x</v></c></row>',
      ),
    });
    expect((await readXlsx(file))[0].rows).toEqual([[], ['a', '', 'c', 'd'], ['x']]);
  });

  it('takes worksheets in numeric part order, named by position, when the workbook does not resolve', async () => {
    const file = deflatedZip({
      'xl/workbook.xml': `<workbook ${NS} ${RNS}><sheets><sheet name="lost" sheetId="1" r:id="rId9"/></sheets></workbook>`,
      'xl/worksheets/sheet10.xml': sheetXml('<row r="1"><c r="A1"><v>10</v></c></row>'),
      'xl/worksheets/sheet2.xml': sheetXml('<row r="1"><c r="A1"><v>2</v></c></row>'),
    });
    expect((await readXlsx(file)).map((s) => [s.name, s.rows[0][0]])).toEqual([
      ['ورقة 1', '2'],
      ['ورقة 2', '10'],
    ]);
  });

  it('follows the workbook order, not the part names', async () => {
    const file = deflatedZip({
      'xl/workbook.xml': `<workbook ${NS} ${RNS}><sheets><sheet name="B" sheetId="2" r:id="rId2"/><sheet name="A" sheetId="1" r:id="rId1"/></sheets></workbook>`,
      'xl/_rels/workbook.xml.rels': rels(['worksheets/sheet1.xml', 'worksheets/sheet2.xml']),
      'xl/worksheets/sheet1.xml': sheetXml('<row r="1"><c r="A1"><v>1</v></c></row>'),
      'xl/worksheets/sheet2.xml': sheetXml('<row r="1"><c r="A1"><v>2</v></c></row>'),
    });
    expect((await readXlsx(file)).map((s) => s.name + s.rows[0][0])).toEqual(['B2', 'A1']);
  });

  it.each<[string, Uint8Array]>([
    ['no end record', enc.encode('PK\u0003\u0004 not a zip at all')],
    ['no worksheets', deflatedZip({ 'docProps/app.xml': '<x/>' })],
    ['broken XML', deflatedZip({ 'xl/worksheets/sheet1.xml': '<worksheet><row>' })],
    ['a cut-off file', deflatedZip({ 'xl/worksheets/sheet1.xml': sheetXml('') }).subarray(0, 40)],
  ])('refuses %s', async (_, bytes) => {
    await expect(readSheetFile(bytes, 'x.xlsx')).rejects.toEqual(new SheetFileError('read'));
  });

  it('stops inflating an entry that grows past its bound', async () => {
    const bomb = deflatedZip({ 'xl/worksheets/sheet1.xml': ' '.repeat(2_000_000) });
    await expect(
      readZip(bomb, () => true, { entry: 1_000_000, total: 10_000_000, entries: 10 }),
    ).rejects.toEqual(new ZipError('bad'));
  });

  it('tells a platform without raw-deflate apart from a damaged file', async () => {
    const file = deflatedZip({ 'xl/worksheets/sheet1.xml': sheetXml('') });
    vi.stubGlobal('DecompressionStream', undefined);
    try {
      await expect(readSheetFile(file, 'x.xlsx')).rejects.toEqual(new SheetFileError('nodeflate'));
      // a written template is stored, not compressed: it still reads there
      expect(await readSheetFile(templateFile('cash').bytes, 't.xlsx')).toHaveLength(1);
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it('reads a workbook LibreOffice Calc saved (converted from a CSV) and plans its customers', async () => {
    // fixtures/customers-calc.xlsx: sheet "العملاء", the phones typed without their leading 0 as numbers
    const bytes = new Uint8Array(readFileSync(`${__dirname}/fixtures/customers-calc.xlsx`));
    const sheets = await readSheetFile(bytes, 'customers-calc.xlsx');
    expect(sheets.map((s) => s.name)).toEqual(['العملاء']);
    const { parts, red } = fileParts(sheets, null);
    expect(red).toBe('');
    const { plans } = planAll({ customers: [], suppliers: [] } as never, parts);
    expect(plans[0].plan.add).toMatchObject([
      { name: 'محمد علي', phone: '01001234567', opening: 1500 },
      { name: 'أحمد حسن', phone: '01112223334', opening: 250.5 },
    ]);
  });

  it('refuses an old binary workbook with its own reason', async () => {
    const xls = new Uint8Array([0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1, 0, 0]);
    await expect(readSheetFile(xls, 'old.xls')).rejects.toEqual(new SheetFileError('xls'));
  });
});

describe('written workbooks', () => {
  it('read back with their sheets, texts and escapes intact', async () => {
    const sheets = [
      { name: 'A & <B>', rows: [['x "y"', '<&>'], [], ['', 'z']] },
      { name: 'ورقة', rows: [['ع']] },
    ];
    const back = await readXlsx(writeXlsx(sheets));
    expect(back.map(({ name, rows }) => ({ name, rows }))).toEqual([
      { name: 'A & <B>', rows: [['x "y"', '<&>'], [], ['', 'z']] },
      { name: 'ورقة', rows: [['ع']] },
    ]);
  });

  it('store their entries with a right CRC, UTF-8 names and the 1980-01-01 date', async () => {
    const bytes = writeZip([{ name: 'ملف.xml', data: enc.encode('<a/>') } satisfies ZipEntry]);
    const v = new DataView(bytes.buffer);
    expect([
      v.getUint16(6, true),
      v.getUint16(8, true),
      v.getUint16(10, true),
      v.getUint16(12, true),
    ]).toEqual([0x0800, 0, 0, 0x21]);
    expect(v.getUint32(14, true)).toBe(crc32(enc.encode('<a/>')));
    expect(new TextDecoder().decode((await readZip(bytes, () => true)).get('ملف.xml'))).toBe('<a/>');
  });

  it('show right to left', () => {
    const text = new TextDecoder().decode(writeXlsx([{ name: 's', rows: [['a']] }]));
    expect(text).toContain('<sheetView rightToLeft="1"');
  });

  it.each([null, ...KINDS] as const)(
    'template %s reads back through the import as headers and a skipped example',
    async (kind) => {
      const t = templateFile(kind);
      expect(t.name).toBe(kind ? 'قالب-' + KIND_INFO[kind].sheet + '.xlsx' : 'قالب-استيراد-كامل.xlsx');
      const sheets = await readSheetFile(t.bytes, t.name);
      const kinds = kind ? [kind] : KINDS;
      expect(sheets.map((s) => s.name)).toEqual(kinds.map((k) => KIND_INFO[k].sheet));
      sheets.forEach((s, i) => {
        // empty cells at a row's end are not written
        const written = TEMPLATE_ROWS[kinds[i]].map((r) => r.slice(0, r.findLastIndex((c) => c !== '') + 1));
        expect(s.rows).toEqual(written);
        expect(findItems(s, kinds[i])).toEqual({ items: [] });
      });
    },
  );

  it('in English names the file in English and keeps the sheets the import knows', async () => {
    setLang('en');
    try {
      expect(templateFile('types').name).toBe('template-items.xlsx');
      const t = templateFile(null);
      expect(t.name).toBe('import-template-all.xlsx');
      const sheets = await readSheetFile(t.bytes, t.name);
      expect(sheets.map((s) => s.name)).toEqual(KINDS.map((k) => KIND_INFO[k].sheet));
      sheets.forEach((s, i) => {
        expect(s.rows[1][0]).toMatch(/^\(example\) /);
        expect(findItems(s, KINDS[i])).toEqual({ items: [] });
      });
    } finally {
      setLang('ar');
    }
  });
});

describe('CSV', () => {
  it.each<[string, string]>([
    ['a;b;c\n1;2;3', ';'],
    ['a,b\tc,d\te', ','], // as many tabs as commas: comma
    ['a\tb\n1\t2', '\t'],
    // a title line above the table does not decide
    ['تقرير, نوفمبر\nالاسم;التليفون;الرصيد\nعلي;0100;5\nسعيد;0101;6', ';'],
  ])('%j splits at %j', (text, sep) => expect(sniffSeparator(text)).toBe(sep));

  it('reads quoted fields with doubled quotes, separators and line breaks, any line ending', () => {
    expect(parseCsv('"a ""b""",c\r\n"x,\ny",z\rlast,')).toEqual([
      ['a "b"', 'c'],
      ['x,\ny', 'z'],
      ['last', ''],
    ]);
  });

  it.each<[string, number[]]>([
    ['UTF-8 with its mark', [0xef, 0xbb, 0xbf, ...enc.encode('الاسم,علي')]],
    ['UTF-8 without it', [...enc.encode('الاسم,علي')]],
    [
      'UTF-16 little-endian',
      [0xff, 0xfe, ...[...'الاسم,علي'].flatMap((c) => [c.charCodeAt(0) & 0xff, c.charCodeAt(0) >> 8])],
    ],
    [
      'UTF-16 big-endian',
      [0xfe, 0xff, ...[...'الاسم,علي'].flatMap((c) => [c.charCodeAt(0) >> 8, c.charCodeAt(0) & 0xff])],
    ],
    // Arabic Windows: ا=C7 ل=E1 س=D3 م=E3 ع=DA ي=ED
    ['Windows-1256', [0xc7, 0xe1, 0xc7, 0xd3, 0xe3, 0x2c, 0xda, 0xe1, 0xed]],
  ])('decodes %s', (_, bytes) => expect(decodeText(new Uint8Array(bytes))).toBe('الاسم,علي'));

  it('gives one sheet named after the file, blank sheets dropped', async () => {
    const csv = enc.encode('\ufeffالاسم;الرصيد\r\nعلي;"1,500"\r\n');
    expect(await readSheetFile(csv, 'عملاء.2026.csv')).toEqual([
      {
        name: 'عملاء.2026',
        rows: [
          ['الاسم', 'الرصيد'],
          ['علي', '1,500'],
        ],
      },
    ]);
    expect(await readSheetFile(enc.encode(' , \n,'), 'x.csv')).toEqual([]);
  });
});
