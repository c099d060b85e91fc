import { describe, expect, it } from 'vitest';
import { setLang } from './lang';
import {
  ORIENT_LABELS,
  printedLang,
  a5Scale,
  a5ZoomText,
  captureZoom,
  isNarrow,
  pageStyleText,
  printableWidthPx,
  printSettingsText,
  readPaper,
  readPrintSettings,
  sheetMinHeightMm,
  statementName,
  statementPageTitle,
  type PrintSettings,
} from './print';

const A4P: PrintSettings = { paper: 'A4', orient: 'portrait' };
const A5P: PrintSettings = { paper: 'A5', orient: 'portrait' };

describe('print settings in local storage', () => {
  it.each([
    ['absent', null, A4P],
    ['empty', '', A4P],
    ['not JSON', '{paper:A5', A4P],
    ['JSON but not an object', '"A5"', A4P],
    ['an array', '["A5"]', A4P],
    ['only the paper', '{"paper":"A5"}', A5P],
    ['only the orientation', '{"orient":"landscape"}', { paper: 'A4', orient: 'landscape' }],
    ['unknown values', '{"paper":"A3","orient":"sideways"}', A4P],
    ['lower-case paper', '{"paper":"a5"}', A4P],
    ['the orientation label', '{"paper":"A5","orient":"عرضي"}', { paper: 'A5', orient: 'landscape' }],
  ])('%s', (_, text, want) => {
    expect(readPrintSettings(text)).toEqual(want);
  });

  it('reads the stored Arabic orientation label while the interface is English', () => {
    setLang('en');
    try {
      expect(ORIENT_LABELS.landscape).toBe('Landscape');
      expect(readPrintSettings('{"orient":"عرضي"}').orient).toBe('landscape');
    } finally {
      setLang('ar');
    }
  });

  it.each([
    // "fa-lang", "fa-print-lang", printed language
    [null, null, 'ar'],
    ['en', null, 'en'],
    ['en', 'ui', 'en'],
    ['en', 'ar', 'ar'],
    ['ar', 'ar', 'ar'],
    [null, 'en', 'ar'], // English print exists only through the interface's language
    ['en', 'AR', 'en'],
  ] as const)('interface %j with printed-language choice %j prints %s', (l, choice, want) => {
    expect(printedLang(l, choice)).toBe(want);
  });

  it('reads back what it writes, and writes only the two fields', () => {
    const s: PrintSettings = { paper: 'A5', orient: 'landscape' };
    expect(readPrintSettings(printSettingsText(s))).toEqual(s);
    expect(JSON.parse(printSettingsText({ ...s, extra: 1 } as PrintSettings))).toEqual(s);
  });

  it.each([
    ['{"paper":"A5","orient":"landscape"}', 'A5'],
    ['{"paper":"A3"}', 'A4'],
    ['garbage', 'A4'],
  ])('the paper alone of %s is %s', (text, paper) => {
    expect(readPaper(text)).toBe(paper);
  });
});

describe('page box', () => {
  it('single-sheet mode also defines the named page "sheet" with the same box', () => {
    expect(pageStyleText(A4P, false)).toBe(
      '@page{size:A4 portrait;margin:0}@page sheet{size:A4 portrait;margin:0}',
    );
  });
  it('multi-page mode defines only the page box', () => {
    expect(pageStyleText({ paper: 'A5', orient: 'landscape' }, true)).toBe(
      '@page{size:A5 landscape;margin:0}',
    );
  });
});

describe('printable width and narrow paper', () => {
  it.each([
    ['A4', 'portrait', 771.02, false],
    ['A4', 'landscape', 1099.84, false],
    ['A5', 'portrait', 536.69, true],
    ['A5', 'landscape', 771.02, false],
  ] as const)('%s %s: %f px, narrow %s', (paper, orient, px, narrow) => {
    const s = { paper, orient };
    expect(printableWidthPx(s)).toBeCloseTo(px, 1);
    expect(isNarrow(s)).toBe(narrow);
  });

  it.each([
    ['A4', 'portrait', 268],
    ['A4', 'landscape', 181],
    ['A5', 'portrait', 0],
    ['A5', 'landscape', 0],
  ] as const)('a %s %s sheet is at least %i mm tall', (paper, orient, mm) => {
    expect(sheetMinHeightMm({ paper, orient })).toBe(mm);
  });
});

describe('A5 fit', () => {
  it.each([
    ['a tall zone is limited by the height', 600, 900, '0.815'],
    ['a wide zone is limited by the width', 1000, 300, '0.499'],
    ['a zone that fits stays at 1', 400, 500, '1'],
    ['a zone just under the limit is not zoomed', 499, 700, '1'],
  ])('%s', (_, w, h, zoom) => {
    expect(a5ZoomText(a5Scale(w, h)!)).toBe(zoom);
  });

  it.each([
    [0, 900],
    [600, 0],
    [NaN, 900],
  ])('a zone that cannot be measured (%d × %d) is left alone', (w, h) => {
    expect(a5Scale(w, h)).toBeNull();
  });

  it('fits a captured sheet into the paper height, between 0.3 and 1', () => {
    expect(captureZoom('A4', 500)).toBe(1);
    expect(captureZoom('A4', 2000)).toBeCloseTo((284 * (96 / 25.4) * 0.96) / 2000, 6);
    expect(captureZoom('A5', 100000)).toBe(0.3);
  });
});

describe('name of a printed statement', () => {
  it.each([
    ['customer statement', 'كشف حساب 12 - أحمد علي', 'أحمد علي'],
    ['white space runs are single', '  كشف حساب 12 -   أحمد    علي  ', 'أحمد علي'],
    ['later parts are kept', 'كشف حساب 3 - مؤسسة النور - فرع 2', 'مؤسسة النور - فرع 2'],
    ['merged statement keeps its note', 'كشف حساب 7 - سعيد (صافي مع المورد)', 'سعيد (صافي مع المورد)'],
    ['supplier statement without a dash', 'كشف حساب مورد شركة 2000 للتوريد', 'مورد شركة للتوريد'],
    ['without the space', 'كشف حسابسعيد 44', 'سعيد'],
    ['a hyphen inside a word does not split', 'كشف حساب مورد آل-نور', 'مورد آل-نور'],
    ['slash and colon become "-"', 'كشف حساب 5 - شركة أ/ب: فرع', 'شركة أ-ب- فرع'],
    ['other unsafe characters', 'كشف حساب 5 - a\\b*c?d"e<f>g|h\u0007i', 'a-b-c-d-e-f-g-h-i'],
    ['trailing dots go', 'كشف حساب 5 - محمد...', 'محمد'],
    ['nothing left', 'كشف حساب 12', ''],
    ['empty title', '   ', ''],
  ])('%s', (_, title, name) => {
    expect(statementName(title)).toBe(name);
  });

  it('cuts a long name to 90 characters and drops the dots and spaces left at the cut', () => {
    const long = 'أ'.repeat(88) + '. ب' + 'ج'.repeat(20);
    const name = statementName('كشف حساب 1 - ' + long);
    expect(name).toBe('أ'.repeat(88));
    expect(statementName('كشف حساب 1 - ' + 'س'.repeat(200))).toHaveLength(90);
  });

  it('gives the page title, or none when there is no name', () => {
    expect(statementPageTitle('كشف حساب 12 - أحمد علي')).toBe('كشف حساب - أحمد علي');
    expect(statementPageTitle('كشف حساب 12 - ع/م')).toBe('كشف حساب - ع-م');
    expect(statementPageTitle('كشف حساب 99')).toBeNull();
  });
});
