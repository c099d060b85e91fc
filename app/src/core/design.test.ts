import { describe, expect, it } from 'vitest';
import { designCss, resetAllDesign, resetSection, step, writeDesign } from './design';
import { emptyDoc } from './doc';

const rules = (css: string) => css.split('\n').filter(Boolean);

describe("the designer's style text", () => {
  it('is empty with nothing set', () => {
    expect(designCss(undefined, undefined)).toBe('');
    expect(designCss({}, {})).toBe('');
  });

  it("scopes a section's rules to its wrapper, and to the preview while it is edited", () => {
    const ui2 = { الخزنة: { head: 20, hcol: '#112233', btnH: 40 } };
    expect(rules(designCss(undefined, ui2))).toEqual([
      'html body:not(#z) [data-sec="الخزنة"] .fa-card-head b,html body:not(#z) [data-sec="الخزنة"] .fa-card-title,' +
        'html body:not(#z) [data-sec="الخزنة"] h2,html body:not(#z) [data-sec="الخزنة"] h3' +
        '{font-size:20px !important;color:#112233 !important;}',
      'html body:not(#z) [data-sec="الخزنة"] .fa-btn,html body:not(#z) [data-sec="الخزنة"] .fa-subnav button,' +
        'html body:not(#z) [data-sec="الخزنة"] .fa-card button{min-height:40px !important;}',
    ]);
    const withPreview = designCss(undefined, ui2, 'الخزنة');
    expect(withPreview).toContain('html body:not(#z) .dsn-prev2 h2');
    expect(designCss(undefined, ui2, 'العملاء')).not.toContain('.dsn-prev2');
  });

  it('writes the fields: text, buttons, fields (not check boxes), card padding', () => {
    const css = designCss(undefined, { العملاء: { text: 12, btn: 15, fld: 16, fldH: 44, card: 6 } });
    expect(css).toContain('.fa-card td');
    expect(css).toContain('{font-size:12px !important}');
    expect(css).toContain('{font-size:15px !important;}');
    expect(css).toContain(':not([type=checkbox])');
    expect(css).toContain('{font-size:16px !important;min-height:44px !important;height:44px !important;}');
    expect(css).toContain('.fa-card{padding:6px !important}');
  });

  it('writes the customer card from ui, the frameless boxes included', () => {
    const css = designCss(
      { invSize: 18, invColor: '#aa0000', boxPad: 3, boxBorder: false, gapTop: 12, tabH: 40 },
      undefined,
    );
    expect(rules(css)).toEqual([
      'html body:not(#z) [data-sec="العملاء"] .fa-pinvs>.fa-btn{font-size:18px !important;color:#aa0000 !important;}',
      'html body:not(#z) [data-sec="العملاء"] .fa-ptabs button{min-height:40px !important;}',
      'html body:not(#z) [data-sec="العملاء"] .fa-pinv{padding:3px 8px !important;border-color:transparent !important;background:none !important}',
      'html body:not(#z) [data-sec="العملاء"] .fa-pcard{padding-top:12px !important}',
    ]);
  });

  it.each([
    ['a colour that carries a rule', { الخزنة: { hcol: 'red}body{display:none' } }, ''],
    ['a number out of range is kept at the limit', { الخزنة: { card: 99 } }, 'padding:24px'],
    ['a number below the range', { الخزنة: { head: -5 } }, 'font-size:10px'],
    ['a number as text is left out', { الخزنة: { card: '5px;color:red' } }, ''],
    ['an unknown section is left out', { 'x"]{} *': { head: 20 } }, ''],
  ])('refuses %s', (_, ui2, expected) => {
    const css = designCss(undefined, ui2);
    if (expected) expect(css).toContain(expected);
    else expect(css).toBe('');
  });
});

describe('steppers', () => {
  it.each([
    [15, 1, [10, 26], 16],
    [26, 1, [10, 26], 26],
    [10, -1, [10, 26], 10],
  ] as const)('%s + %s within %s -> %s', (v, by, range, out) => expect(step(v, by, [...range])).toBe(out));
});

describe("the designer's edits", () => {
  const doc = {
    ...emptyDoc(),
    ui: { invSize: 14 },
    ui2: { الخزنة: { head: 18, card: 6 }, العملاء: { text: 12 } },
  };

  it('write only the pending values the document does not hold, in one edit', () => {
    const p = { ui: { invSize: 14, tabH: 40 }, ui2: { الخزنة: { head: 18, card: 8 }, المخزن: { btn: 16 } } };
    const edit = writeDesign(doc, p)!;
    expect(edit(doc)).toEqual({
      ...emptyDoc(),
      ui: { invSize: 14, tabH: 40 },
      ui2: { الخزنة: { head: 18, card: 8 }, العملاء: { text: 12 }, المخزن: { btn: 16 } },
    });
    expect(doc.ui2.الخزنة.card).toBe(6); // the input stays as it was
    expect(writeDesign(doc, { ui: { invSize: 14 }, ui2: { الخزنة: { head: 18 } } })).toBeNull();
  });

  it('reset one section, then the last one removes ui2; reset all removes both', () => {
    const one = resetSection('الخزنة')(doc);
    expect(one.ui2).toEqual({ العملاء: { text: 12 } });
    expect('ui2' in resetSection('العملاء')(one)).toBe(false);
    expect(resetSection('المخزن')(doc)).toBe(doc);
    const none = resetAllDesign(doc);
    expect('ui' in none || 'ui2' in none).toBe(false);
  });
});
