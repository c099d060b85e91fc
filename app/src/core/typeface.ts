// The text weights per part of the interface and the typeface of this device, as style text. Only
// known parts, weights and typefaces reach it.

const Z = 'html body:not(#z)';

function obj(v: unknown): Record<string, unknown> {
  return v && typeof v === 'object' && !Array.isArray(v) ? (v as Record<string, unknown>) : {};
}

// ---- Text weights ----

export type WeightPart = 'main' | 'sub' | 'head' | 'th' | 'btn' | 'tot';

/** The interface parts a weight can be set for, with the selectors each covers. */
export const WEIGHT_PARTS: { part: WeightPart; selectors: string[] }[] = [
  { part: 'main', selectors: ['.fa-tabrow .fa-tabs button'] },
  { part: 'sub', selectors: ['.fa-subnav button'] },
  { part: 'head', selectors: ['h1', 'h2', 'h3', '.rep-head', '.fa-card-title'] },
  { part: 'th', selectors: ['table:not(.fa-stmt) th'] },
  { part: 'btn', selectors: ['button', '.fa-btn'] },
  { part: 'tot', selectors: ['.inc-tot', '.inc-net', '.pay-net', '.pay-total'] },
];

export const WEIGHTS = ['400', '500', '700'] as const;

/** The weights stored on the device ("fa-wts"), reading only known parts and weights. */
export function readWeights(text: string | null): Partial<Record<WeightPart, string>> {
  let v: unknown;
  try {
    v = JSON.parse(text || '{}');
  } catch {
    return {};
  }
  const o = obj(v);
  const out: Partial<Record<WeightPart, string>> = {};
  for (const { part } of WEIGHT_PARTS) {
    const w = o[part];
    if (typeof w === 'string' && (WEIGHTS as readonly string[]).includes(w)) out[part] = w;
  }
  return out;
}

/** One rule per part with a weight. */
export function weightCss(w: Partial<Record<WeightPart, string>>): string {
  return WEIGHT_PARTS.filter((p) => w[p.part])
    .map((p) => `${p.selectors.map((s) => `${Z} ${s}`).join(',')}{font-weight:${w[p.part]} !important}`)
    .join('\n');
}

// ---- Typefaces ----

export interface Typeface {
  key: string;
  label: string;
  /** shipped inside the program; the others are never fetched */
  embedded: boolean;
}

/** The typefaces the program knows. Only the embedded ones are offered: nothing is downloaded. */
export const TYPEFACES: Typeface[] = [
  { key: '', label: 'الافتراضي', embedded: true },
  ...(
    [
      ['Cairo', 'القاهرة (Cairo)'],
      ['Tajawal', 'تجوّل (Tajawal)'],
      ['Almarai', 'المراعي (Almarai)'],
      ['IBM Plex Sans Arabic', 'IBM Plex Sans Arabic'],
      ['Noto Naskh Arabic', 'نسخ (Noto Naskh)'],
      ['Amiri', 'أميري (Amiri)'],
      ['Changa', 'تشانغا (Changa)'],
      ['El Messiri', 'المسيري (El Messiri)'],
      ['Harmattan', 'هارماتان (Harmattan)'],
      ['Lateef', 'لطيف (Lateef)'],
      ['Lemonada', 'ليمونادا (Lemonada)'],
      ['Mada', 'مدى (Mada)'],
      ['Markazi Text', 'مركزي (Markazi Text)'],
      ['Reem Kufi', 'ريم كوفي (Reem Kufi)'],
      ['Scheherazade New', 'شهرزاد (Scheherazade New)'],
      ['Readex Pro', 'Readex Pro'],
      ['Baloo Bhaijaan 2', 'بالو بهيجان (Baloo Bhaijaan 2)'],
      ['Noto Kufi Arabic', 'كوفي (Noto Kufi)'],
      ['Rubik', 'Rubik'],
      ['Vazirmatn', 'وزير (Vazirmatn)'],
    ] as const
  ).map(([key, label]) => ({ key, label, embedded: false })),
];

/** The rule giving the interface a typeface; empty for the default one or an unknown key. */
export function fontCss(key: string): string {
  const f = TYPEFACES.find((t) => t.key === key);
  if (!f || !f.key) return '';
  return `body,button,input,select,textarea,h1,h2,h3,table,th,td{font-family:'${f.key}','Noto Sans Arabic',Ubuntu,sans-serif !important}`;
}
