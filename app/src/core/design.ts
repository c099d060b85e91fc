// Sizes, weights and typefaces of the interface: the owner's section designer (`ui`, `ui2` in the
// document), the text weights per part and the typeface of this device, each written as style text.
// Numbers are kept within their ranges and colours must read "#rrggbb"; a section name must be one of
// the main screen's sections: nothing else from the document reaches the style text.
import { hexColour } from './colour';
import type { Doc } from './doc';

export type Range = [min: number, max: number];

/** The customer card design (`ui`): default and range of each number. */
export const UI_NUM: Record<string, { def: number; range: Range }> = {
  invSize: { def: 12, range: [8, 28] },
  boxSize: { def: 14, range: [10, 22] },
  boxPad: { def: 5, range: [0, 16] },
  boxGap: { def: 4, range: [0, 16] },
  tabSize: { def: 14, range: [10, 22] },
  tabH: { def: 30, range: [24, 56] },
  gapTop: { def: 0, range: [0, 24] },
};
export const UI_DEFAULTS = { invColor: '#2a1c14', invOpen: false, boxBorder: true };

/** One section's design (`ui2[section]`): default and range of each number. */
export const UI2_NUM: Record<string, { def: number; range: Range }> = {
  head: { def: 15, range: [10, 26] },
  text: { def: 14, range: [9, 22] },
  btn: { def: 14, range: [9, 22] },
  btnH: { def: 34, range: [24, 60] },
  fld: { def: 14, range: [9, 22] },
  fldH: { def: 38, range: [24, 60] },
  card: { def: 10, range: [0, 24] },
};
export const HCOL_DEFAULT = '#2a1c14';

/** The main screen's sections, in tab order: the names the designer knows. */
export const DESIGN_SECTIONS = [
  'العملاء',
  'الموردين',
  'الخزنة',
  'قائمة الدخل',
  'العاملين',
  'الأصناف',
  'المخزن',
  'نسخ احتياطي',
  'المستخدمين',
  'الإعدادات',
];

function obj(v: unknown): Record<string, unknown> {
  return v && typeof v === 'object' && !Array.isArray(v) ? (v as Record<string, unknown>) : {};
}

/** A stored number kept within its range; null when it is not a finite number. */
export function inRange(v: unknown, [min, max]: Range): number | null {
  if (typeof v !== 'number' || !Number.isFinite(v)) return null;
  return Math.min(max, Math.max(min, v));
}

/** One step of a stepper: `v` + `by`, kept within the range. */
export function step(v: number, by: number, range: Range): number {
  return inRange(v + by, range) ?? v;
}

const Z = 'html body:not(#z)';

/** The rules of one section's design, for each scope given (the section, its preview). */
function sectionRules(s: Record<string, unknown>, scopes: string[]): string[] {
  const out: string[] = [];
  const sel = (parts: string[]) => scopes.flatMap((sc) => parts.map((p) => `${sc} ${p}`)).join(',');
  const n = (k: string) => inRange(s[k], UI2_NUM[k]!.range);
  const head = n('head');
  const hcol = hexColour(s.hcol);
  if (head !== null || hcol) {
    const decl =
      (head !== null ? `font-size:${head}px !important;` : '') + (hcol ? `color:${hcol} !important;` : '');
    out.push(`${sel(['.fa-card-head b', '.fa-card-title', 'h2', 'h3'])}{${decl}}`);
  }
  const text = n('text');
  if (text !== null)
    out.push(
      `${sel(['.fa-card span', '.fa-card small', '.fa-card td', '.fa-card label', '.fa-tot', '.fa-note2', '.fa-hint'])}{font-size:${text}px !important}`,
    );
  const btn = n('btn');
  const btnH = n('btnH');
  if (btn !== null || btnH !== null) {
    const decl =
      (btn !== null ? `font-size:${btn}px !important;` : '') +
      (btnH !== null ? `min-height:${btnH}px !important;` : '');
    out.push(`${sel(['.fa-btn', '.fa-subnav button', '.fa-card button'])}{${decl}}`);
  }
  const fld = n('fld');
  const fldH = n('fldH');
  if (fld !== null || fldH !== null) {
    const decl =
      (fld !== null ? `font-size:${fld}px !important;` : '') +
      (fldH !== null ? `min-height:${fldH}px !important;height:${fldH}px !important;` : '');
    out.push(
      `${sel(['input:not([type=checkbox]):not([type=range]):not([type=color]):not([type=radio])', 'select', '.fa-in'])}{${decl}}`,
    );
  }
  const card = n('card');
  if (card !== null) out.push(`${sel(['.fa-card'])}{padding:${card}px !important}`);
  return out;
}

/** The rules of the customer card design. */
function cardRules(ui: Record<string, unknown>, scope: string): string[] {
  const out: string[] = [];
  const n = (k: string) => inRange(ui[k], UI_NUM[k]!.range);
  const invSize = n('invSize');
  const invColor = hexColour(ui.invColor);
  if (invSize !== null || invColor)
    out.push(
      `${scope} .fa-pinvs>.fa-btn{${invSize !== null ? `font-size:${invSize}px !important;` : ''}${invColor ? `color:${invColor} !important;` : ''}}`,
    );
  const tabSize = n('tabSize');
  const tabH = n('tabH');
  if (tabSize !== null || tabH !== null)
    out.push(
      `${scope} .fa-ptabs button{${tabSize !== null ? `font-size:${tabSize}px !important;` : ''}${tabH !== null ? `min-height:${tabH}px !important;` : ''}}`,
    );
  const boxSize = n('boxSize');
  const boxPad = n('boxPad');
  const boxGap = n('boxGap');
  const box: string[] = [];
  if (boxSize !== null) box.push(`font-size:${boxSize}px !important`);
  if (boxPad !== null) box.push(`padding:${boxPad}px 8px !important`);
  if (boxGap !== null) box.push(`margin:${boxGap}px !important`);
  if (ui.boxBorder === false) box.push('border-color:transparent !important', 'background:none !important');
  if (box.length) out.push(`${scope} .fa-pinv{${box.join(';')}}`);
  const gapTop = n('gapTop');
  if (gapTop !== null) out.push(`${scope} .fa-pcard{padding-top:${gapTop}px !important}`);
  return out;
}

/**
 * The style text of the designer's settings: the customer card rules from `ui`, then every known
 * section of `ui2`, scoped to the section's wrapper; the section being edited (`preview`) also on the
 * designer's preview. Empty when there is nothing to set.
 */
export function designCss(ui: unknown, ui2: unknown, preview?: string): string {
  const rules = cardRules(obj(ui), `${Z} [data-sec="العملاء"]`);
  if (preview === 'العملاء') rules.push(...cardRules(obj(ui), `${Z} .dsn-prev2`));
  const per = obj(ui2);
  for (const name of DESIGN_SECTIONS) {
    if (!(name in per)) continue;
    const scopes = [`${Z} [data-sec="${name}"]`];
    if (name === preview) scopes.push(`${Z} .dsn-prev2`);
    rules.push(...sectionRules(obj(per[name]), scopes));
  }
  return rules.join('\n');
}

// ---- Edits of the designer ----

export type DesignValues = Record<string, number | string | boolean>;

export interface PendingDesign {
  ui: DesignValues;
  ui2: Record<string, DesignValues>;
}

/** The pending values that differ from what the document holds. */
export function pendingChanges(doc: Doc, p: PendingDesign): PendingDesign {
  const ui = obj(doc.ui);
  const ui2 = obj(doc.ui2);
  const out: PendingDesign = { ui: {}, ui2: {} };
  for (const [k, v] of Object.entries(p.ui)) if (ui[k] !== v) out.ui[k] = v;
  for (const [s, vals] of Object.entries(p.ui2)) {
    const held = obj(ui2[s]);
    const diff: DesignValues = {};
    for (const [k, v] of Object.entries(vals)) if (held[k] !== v) diff[k] = v;
    if (Object.keys(diff).length) out.ui2[s] = diff;
  }
  return out;
}

/** One edit writing the pending values; null when the document already holds them all. */
export function writeDesign(doc: Doc, p: PendingDesign): ((d: Doc) => Doc) | null {
  const ch = pendingChanges(doc, p);
  if (!Object.keys(ch.ui).length && !Object.keys(ch.ui2).length) return null;
  return (d) => {
    const next: Doc = { ...d };
    if (Object.keys(ch.ui).length) next.ui = { ...obj(d.ui), ...ch.ui };
    if (Object.keys(ch.ui2).length) {
      const ui2 = { ...obj(d.ui2) };
      for (const [s, vals] of Object.entries(ch.ui2)) ui2[s] = { ...obj(ui2[s]), ...vals };
      next.ui2 = ui2;
    }
    return next;
  };
}

/** Removes one section's design, and `ui2` itself once it is empty. */
export function resetSection(name: string): (d: Doc) => Doc {
  return (d) => {
    const ui2 = { ...obj(d.ui2) };
    if (!(name in ui2)) return d;
    delete ui2[name];
    const next: Doc = { ...d, ui2 };
    if (!Object.keys(ui2).length) delete next.ui2;
    return next;
  };
}

/** Removes the whole design: `ui` and `ui2`. */
export function resetAllDesign(d: Doc): Doc {
  if (!('ui' in d) && !('ui2' in d)) return d;
  const next: Doc = { ...d };
  delete next.ui;
  delete next.ui2;
  return next;
}
