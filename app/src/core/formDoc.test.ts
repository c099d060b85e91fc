// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { emptyLine, type LineForm } from './editor';
import {
  escapeHtml,
  formDocHtml,
  lineTotalText,
  pickBrand,
  quoteDocData,
  safeLogo,
  type FormDocData,
  type QuoteForm,
} from './formDoc';

const PNG = 'data:image/png;base64,iVBORw0KGgo=';

function parse(html: string): Document {
  return new DOMParser().parseFromString('<body>' + html + '</body>', 'text/html');
}
const cells = (d: Document, sel: string) => [...d.querySelectorAll(sel)].map((c) => c.textContent);

const ret = (over: Partial<FormDocData> = {}): FormDocData => ({
  kind: 'retC',
  party: 'محل النور',
  date: '2026-12-17',
  lines: [['فوم 25', '2', '150', '300']],
  note: '',
  totals: [['إجمالي المرتجع', '300 ج.م']],
  ...over,
});

describe('formDocHtml', () => {
  it('prints a customer return: title, party and date, four columns, the total row', () => {
    const d = parse(formDocHtml(ret(), { name: 'مصنع', logo: '' }, 'ar'));
    expect(d.querySelector('.fd-ttl')!.textContent).toBe('مرتجع عميل');
    expect(d.querySelector('.fd-meta')!.textContent).toBe('العميل: محل النورالتاريخ: 2026-12-17');
    expect(cells(d, '.fd-tb th')).toEqual(['الصنف', 'الكمية', 'السعر', 'الإجمالي']);
    expect(cells(d, '.fd-tb tbody td')).toEqual(['فوم 25', '2', '150', '300']);
    expect(cells(d, '.fd-sum')).toEqual(['إجمالي المرتجع300 ج.م']);
  });

  it("prints a supplier return as the supplier's", () => {
    const d = parse(formDocHtml(ret({ kind: 'retS' }), { name: 'مصنع', logo: '' }, 'ar'));
    expect(d.querySelector('.fd-ttl')!.textContent).toBe('مرتجع مورد');
    expect(d.querySelector('.fd-meta')!.textContent).toContain('المورد: ');
    expect(d.querySelector('.fd-meta')!.textContent).not.toContain('العميل');
  });

  it('reads in English with "fa-lang" en, left to right', () => {
    const d = parse(formDocHtml(ret(), { name: 'F', logo: '' }, 'en'));
    expect(d.querySelector('.fd-ttl')!.textContent).toBe('Customer return');
    expect(cells(d, '.fd-tb th')).toEqual(['Item', 'Qty', 'Price', 'Total']);
    expect(d.querySelector('.fd-doc')!.getAttribute('dir')).toBe('ltr');
  });

  it('prints a sales statement with its number and nine columns', () => {
    const d = parse(
      formDocHtml(
        { kind: 'quote', no: '12', party: 'أ', date: '2026-12-01', lines: [], totals: [['الإجمالي', '5']] },
        { name: 'F', logo: '' },
        'ar',
      ),
    );
    expect(d.querySelector('.fd-ttl')!.textContent).toBe('بيان بيع 12');
    expect(d.querySelectorAll('.fd-tb th')).toHaveLength(9);
    // a form with no filled line: the head row only
    expect(d.querySelectorAll('.fd-tb tbody tr')).toHaveLength(0);
  });

  it('escapes every value taken from the form and the factory name', () => {
    const evil = '<img src=x onerror=alert(1)>"&';
    const html = formDocHtml(
      ret({ party: evil, note: evil, lines: [[evil, '1', '1', '1']] }),
      { name: evil, logo: '' },
      'ar',
    );
    expect(html).not.toContain('<img src=x');
    const d = parse(html);
    expect(d.querySelectorAll('img')).toHaveLength(0);
    expect(d.querySelector('.fd-logo b')!.textContent).toBe(evil);
    expect(d.querySelector('.fd-note')!.textContent).toBe('ملاحظة: ' + evil);
  });

  it.each([
    ['the name in bold without a logo', { name: 'مصنع', logo: '' }, 0, 'مصنع', ''],
    ['the logo with the name small under it', { name: 'مصنع', logo: PNG }, 1, '', 'مصنع'],
  ])('shows %s', (_, brand, imgs, bold, small) => {
    const d = parse(formDocHtml(ret(), brand, 'ar'));
    expect(d.querySelectorAll('.fd-logo img')).toHaveLength(imgs);
    expect(d.querySelector('.fd-logo b')?.textContent ?? '').toBe(bold);
    expect(d.querySelector('.fd-nm')?.textContent ?? '').toBe(small);
  });

  it('leaves out meta pairs that are empty, and an empty note', () => {
    const d = parse(formDocHtml(ret({ party: '  ', note: '  ' }), { name: '', logo: '' }, 'ar'));
    expect(d.querySelector('.fd-meta')!.textContent).toBe('التاريخ: 2026-12-17');
    expect(d.querySelector('.fd-note')).toBeNull();
  });
});

describe('brand and values', () => {
  it.each([
    [PNG, PNG],
    ['  ' + PNG, PNG],
    ['javascript:alert(1)', ''],
    ['https://example.com/logo.png', ''],
    ['data:text/html,<b>x</b>', ''],
    [42, ''],
  ])('takes %s as logo: %s', (v, want) => expect(safeLogo(v)).toBe(want));

  it('prefers the loaded document, logo2 before logo, and says when to refresh the device copy', () => {
    const cached = { name: 'اسم قديم', logo: '' };
    expect(pickBrand({ name: 'مصنع', logo: PNG, logo2: 'x' }, cached)).toEqual({
      brand: { name: 'مصنع', logo: PNG },
      keep: { name: 'مصنع', logo: PNG },
    });
    expect(pickBrand({ name: 'مصنع', logo2: PNG }, { name: 'مصنع', logo: PNG }).keep).toBeNull();
    // a document without a brand prints the device's copy
    expect(pickBrand(undefined, cached)).toEqual({ brand: cached, keep: null });
    expect(pickBrand(null, 'junk').brand).toEqual({ name: '', logo: '' });
  });

  it.each([
    [2, 150, '300'],
    [3, 0, ''],
    [0, 99, ''],
    [1.5, 1000.333, '1,500.5'],
  ])('a line of %s × %s totals "%s"', (q, p, want) => expect(lineTotalText(q, p)).toBe(want));

  it('escapes the four markup characters', () =>
    expect(escapeHtml('<a href="x">&</a>')).toBe('&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;'));
});

describe('quoteDocData', () => {
  const line = (over: Partial<LineForm>): LineForm => ({ ...emptyLine(), ...over });
  const TOTALS = { vol: 0, sub: 1000, afterDisc: 900, vat: 126, total: 1076 };
  const quote = (over: Partial<QuoteForm> = {}): QuoteForm => ({
    no: '7',
    party: 'محل النور',
    date: '2026-12-17',
    lines: [],
    disc: '',
    transport: '',
    vat: false,
    note: '',
    totals: TOTALS,
    ...over,
  });

  it('prints every line with something typed, in the nine columns', () => {
    const d = quoteDocData(
      quote({
        lines: [
          // 190 × 90 × 25 cm = 0.4275 m³ × 3,000 = 1,282.5 a piece, × 2 = 2,565
          line({ code: '11', dens: 'سوبر 25', qty: '2', w: '190', l: '90', h: '25', price: '3000' }),
          line({}),
          // a unit line keeps no measures even when some were typed before the unit was known
          line({ dens: 'مخدة', qty: '3', w: '5', h: '9', price: '150.5', u: 'قطعة' }),
          // width mode 3 has no height; no count yet, so no line total
          line({ dens: 'فوم', w: '160', l: '200', h: '7', price: '40', m: 3 }),
        ],
      }),
      [],
      'ar',
    );
    expect(d.lines).toEqual([
      ['11', 'سوبر 25', '2', '190', '90', '25', 'متر مكعب', '3000', '2,565'],
      // 3 × 150.5 = 451.5, rounded to the pound as the editor shows it
      ['', 'مخدة', '3', '', '', '', 'قطعة', '150.5', '452'],
      ['', 'فوم', '', '160', '200', '', 'متر', '40', ''],
    ]);
    expect(d).toMatchObject({ kind: 'quote', no: '7', party: 'محل النور', date: '2026-12-17' });
  });

  it('prints the units in English in an English statement, a unit typed by hand as typed', () => {
    const d = quoteDocData(
      quote({
        lines: [
          line({ dens: 'سوبر 25', qty: '1', w: '190', l: '90', h: '25', price: '3000' }),
          line({ dens: 'فوم', qty: '1', w: '160', l: '200', price: '40', m: 3 }),
          line({ dens: 'مخدة', qty: '3', price: '150', u: 'قطعة' }),
          line({ dens: 'غطاء', qty: '1', price: '20', u: 'بالة' }),
        ],
      }),
      [],
      'en',
    );
    expect(d.lines.map((l) => l[6])).toEqual(['Cubic metre', 'Metre', 'Piece', 'بالة']);
  });

  it.each([
    ['the total alone when nothing is added or taken off', {}, 'ar', [['الإجمالي', '1,076 ج.م']]],
    [
      'discount, transport and tax before the total',
      { disc: '10', transport: '50', vat: true },
      'ar',
      [
        ['الخصم', '10%'],
        ['نقل', '50 ج.م'],
        ['ضريبة 14%', '126 ج.م'],
        ['الإجمالي', '1,076 ج.م'],
      ],
    ],
    [
      'English labels and currency',
      { transport: '50' },
      'en',
      [
        ['Transport', '50 EGP'],
        ['Total', '1,076 EGP'],
      ],
    ],
    [
      'no row for a discount that does not read as a number',
      { disc: 'x' },
      'ar',
      [['الإجمالي', '1,076 ج.م']],
    ],
  ] as const)('prints %s', (_, over, lang, want) => {
    expect(quoteDocData(quote(over), [], lang).totals).toEqual(want);
  });
});
