// Item categories and item types: how a type's lines are measured, the lookups by name and code,
// tier prices, codes for new types, and the edits of the price list.
import { texts } from './lang';
import { coll, takeIds, type Doc, type Edit, type Rec } from './doc';
import { nameForm, normDigits, num } from './read';

export interface Category extends Rec {
  name: string;
  /** calculation method 2, 3 or 4; absent means 1 */
  calc?: number;
  /** first code for new types of the category */
  start?: number;
}

export interface ItemType extends Rec {
  name: string;
  code?: number;
  /** general selling price = the retail tier's price */
  price?: number;
  /** five tier prices (index = tier − 1); entries above 0 or null; index 2 always null */
  tiers?: (number | null)[];
  buy?: number;
  /** one of UNITS; absent or empty means cubic metre */
  unit?: string;
  cat?: number;
  kilo?: boolean;
}

export type Method = 1 | 2 | 3 | 4;

export const CUBIC = 'متر مكعب';
/** The units an item type can be counted in, in list order. */
export const UNITS = [
  CUBIC,
  'كيلو',
  'عبوة',
  'كرتونة',
  'قطعة',
  'متر',
  'متر مربع',
  'لتر',
  'طن',
  'شوال',
  'كيس',
  'لفة',
  'دستة',
  'طقم',
] as const;

/** The tiers' names by number, in the interface's language. */
export const TIER_NAMES: Readonly<Record<number, string>> = texts(
  'items.TIER_NAMES',
  { 1: 'جملة', 2: 'نص جملة', 3: 'قطاعي', 4: 'نقدي', 5: 'آجل' },
  { 1: 'Wholesale', 2: 'Half wholesale', 3: 'Retail', 4: 'Cash', 5: 'Credit' },
);
/** The retail tier: its price is the type's `price`. */
export const RETAIL = 3;
/** Order in which the tiers are offered and shown: cash, credit, wholesale, half wholesale, retail. */
export const TIER_ORDER = [4, 5, 1, 2, 3] as const;

const METHOD_NAMES = texts(
  'items.METHODS',
  {
    1: 'طول × عرض × ارتفاع (م³)',
    2: 'بالعرض فقط (الطول والارتفاع كتابة)',
    3: 'بالعرض فقط (الطول كتابة)',
    4: 'بالقطعة / بالوحدة',
  },
  {
    1: 'Length × width × height (m³)',
    2: 'By width only (length and height as text)',
    3: 'By width only (length as text)',
    4: 'By piece / by unit',
  },
);

/** The calculation methods; each label reads in the interface's language. */
export const METHODS: readonly { calc: Method; readonly label: string }[] = ([1, 2, 3, 4] as const).map(
  (calc) => ({
    calc,
    get label() {
      return METHOD_NAMES[calc];
    },
  }),
);

export function categoriesOf(doc: Doc): Category[] {
  return coll<Category>(doc, 'categories');
}

export function typesOf(doc: Doc): ItemType[] {
  return coll<ItemType>(doc, 'types');
}

/** Whether the factory's invoice template is the third one ("zilaf": delivery notes by width or kilogram). */
export function zilafTemplate(doc: Doc): boolean {
  const brand = doc.brand;
  return !!brand && typeof brand === 'object' && (brand as Record<string, unknown>).template === 'zilaf';
}

/** A stored figure above 0, else 0. */
function pos(x: unknown): number {
  const n = num(x);
  return n > 0 ? n : 0;
}

/** A category's method: its `calc` when 2, 3 or 4, else 1. */
export function categoryMethod(cat: Category | undefined): Method {
  const c = cat?.calc;
  return c === 2 || c === 3 || c === 4 ? c : 1;
}

/** Method of a type: that of its category, else 1. */
export function typeMethod(type: ItemType, cats: Category[]): Method {
  if (type.cat === undefined) return 1;
  return categoryMethod(cats.find((c) => c.id === type.cat));
}

/** Width mode of a type (a line's `m`): the method when 2 or 3, else 0. */
export function widthMode(type: ItemType, cats: Category[]): 0 | 2 | 3 {
  const m = typeMethod(type, cats);
  return m === 2 || m === 3 ? m : 0;
}

/** Line unit of a type (a line's `u`): empty for width types; the type's own unit unless cubic metre; "قطعة" for method 4. */
export function lineUnit(type: ItemType, cats: Category[]): string {
  const m = typeMethod(type, cats);
  if (m === 2 || m === 3) return '';
  if (typeof type.unit === 'string' && type.unit !== '' && type.unit !== CUBIC) return type.unit;
  return m === 4 ? 'قطعة' : '';
}

/** Unit shown on a line: its unit, else "متر" for a width line, else "متر مكعب". */
export function shownUnit(line: { u?: string; m?: number }): string {
  if (line.u) return line.u;
  return line.m === 2 || line.m === 3 ? 'متر' : CUBIC;
}

function hasCode(type: ItemType): boolean {
  return typeof type.code === 'number' && Number.isFinite(type.code);
}

/** The code a type is shown and typed by: its `code`, else its `id`. */
export function displayCode(type: ItemType): number {
  return hasCode(type) ? (type.code as number) : type.id;
}

/** Types in price-list order: display code ascending, ties by id. */
export function sortTypes(types: ItemType[]): ItemType[] {
  return [...types].sort((a, b) => displayCode(a) - displayCode(b) || a.id - b.id);
}

/**
 * Find by name: the first type named exactly as the trimmed text; else, for two or more
 * characters, the type whose name is the only one beginning with the text.
 */
export function findByName(types: ItemType[], text: string): ItemType | undefined {
  const t = text.trim();
  if (!t) return undefined;
  const exact = types.find((x) => x.name === t);
  if (exact || t.length < 2) return exact;
  const hits = types.filter((x) => typeof x.name === 'string' && x.name.startsWith(t));
  const names = new Set(hits.map((x) => x.name));
  return names.size === 1 ? hits[0] : undefined;
}

/** Find by code: Arabic digits read as ASCII; the first type whose stored `code` reads the same. */
export function findByCode(types: ItemType[], text: string): ItemType | undefined {
  const t = normDigits(text).trim();
  if (!t) return undefined;
  return types.find((x) => hasCode(x) && String(x.code) === t);
}

/** The type's retail price, else its first tier price above 0, else 0. */
export function basePrice(type: ItemType): number {
  const p = pos(type.price);
  if (p) return p;
  const tiers = Array.isArray(type.tiers) ? type.tiers : [];
  for (const v of tiers) if (pos(v)) return pos(v);
  return 0;
}

/** The selling price new lines take for a tier (3 when none): that tier's price, else the base price. */
export function tierPrice(type: ItemType | undefined, tier?: number): number {
  if (!type) return 0;
  const t = tier ?? RETAIL;
  const base = basePrice(type);
  if (t === RETAIL) return base;
  const v = Array.isArray(type.tiers) ? type.tiers[t - 1] : undefined;
  return pos(v) || base;
}

/** The price a tier cell shows (null = empty): retail is `price`, other tiers their `tiers` entry. */
export function tierCell(type: ItemType, tier: number): number | null {
  if (tier === RETAIL) return pos(type.price) || null;
  const v = Array.isArray(type.tiers) ? type.tiers[tier - 1] : undefined;
  return pos(v) || null;
}

/** Next code for a new type of a category (none: `catId` undefined). */
export function nextCode(types: ItemType[], cats: Category[], catId?: number): number {
  const cat = catId === undefined ? undefined : cats.find((c) => c.id === catId);
  const start = cat ? Math.floor(pos(cat.start)) : 0;
  if (!cat || start < 1) return types.reduce((m, t) => Math.max(m, displayCode(t)), 0) + 1;
  const own = types.filter((t) => t.cat === cat.id).reduce((m, t) => Math.max(m, displayCode(t)), -Infinity);
  const used = new Set(types.map(displayCode));
  let code = Math.max(start - 1, own) + 1;
  while (used.has(code)) code++;
  return code;
}

/** Whether a start code collides with the display code of a type outside the category. */
export function startCollides(types: ItemType[], catId: number | undefined, start: number): boolean {
  return start > 0 && types.some((t) => t.cat !== catId && displayCode(t) === start);
}

/**
 * Whether another type already bears the name (compared trimmed, blanks made single, in lower
 * case): look-ups by name take the first type, so a second one of the same name would never be found.
 */
export function typeNameTaken(types: ItemType[], name: string, exceptId?: number): boolean {
  const n = nameForm(name);
  return !!n && types.some((t) => t.id !== exceptId && typeof t.name === 'string' && nameForm(t.name) === n);
}

/** Whether another category already has the trimmed name. */
export function categoryNameTaken(cats: Category[], name: string, exceptId?: number): boolean {
  const t = name.trim();
  return cats.some((c) => c.id !== exceptId && c.name === t);
}

// ---------------------------------------------------------------------------------------------
// Edits of categories

function withCategory(c: Category, calc: number, start: number): Category {
  const out: Category = { ...c };
  delete out.calc;
  delete out.start;
  if (calc > 1 && calc <= 4) out.calc = calc;
  if (start > 0) out.start = Math.floor(start);
  return out;
}

/** Appends a category; a blank name or one another category has adds nothing. */
export function addCategory(name: string, calc: number, start: number): Edit {
  return (doc) => {
    const cats = categoriesOf(doc);
    const t = name.trim();
    if (!t || categoryNameTaken(cats, t)) return doc;
    const { ids, next } = takeIds(doc, 1);
    return { ...doc, categories: [...cats, withCategory({ id: ids[0], name: t }, calc, start)], next };
  };
}

function mapCategory(id: number, change: (c: Category) => Category): Edit {
  return (doc) => {
    const cats = categoriesOf(doc);
    const i = cats.findIndex((c) => c.id === id);
    if (i < 0) return doc;
    const out = [...cats];
    out[i] = change(cats[i]);
    return { ...doc, categories: out };
  };
}

/** Saves the edit form: trimmed name (unless blank or taken), method and start code. */
export function updateCategory(id: number, name: string, calc: number, start: number): Edit {
  return (doc) => {
    const t = name.trim();
    if (!t || categoryNameTaken(categoriesOf(doc), t, id)) return doc;
    return mapCategory(id, (c) => withCategory({ ...c, name: t }, calc, start))(doc);
  };
}

export function setCategoryCalc(id: number, calc: number): Edit {
  return mapCategory(id, (c) => withCategory(c, calc, pos(c.start)));
}

export function setCategoryStart(id: number, start: number): Edit {
  return mapCategory(id, (c) => withCategory(c, categoryMethod(c), start));
}

/** Removes a category; its types stay, without `cat`. */
export function deleteCategory(id: number): Edit {
  return (doc) => {
    const cats = categoriesOf(doc);
    if (!cats.some((c) => c.id === id)) return doc;
    const types = typesOf(doc);
    const touched = types.some((t) => t.cat === id);
    return {
      ...doc,
      categories: cats.filter((c) => c.id !== id),
      ...(touched ? { types: types.map((t) => (t.cat === id ? withoutCat(t) : t)) } : {}),
    };
  };
}

function withoutCat(t: ItemType): ItemType {
  const out = { ...t };
  delete out.cat;
  return out;
}

// ---------------------------------------------------------------------------------------------
// Edits of item types

function mapType(id: number, change: (t: ItemType) => ItemType): Edit {
  return (doc) => {
    const types = typesOf(doc);
    const i = types.findIndex((t) => t.id === id);
    if (i < 0) return doc;
    const out = [...types];
    out[i] = change(types[i]);
    return { ...doc, types: out };
  };
}

export function setTypeCode(id: number, code: number): Edit {
  return mapType(id, (t) => ({ ...t, code: Math.max(0, Math.floor(pos(code))) }));
}

/** Renames a type; a name another type bears changes nothing. */
export function setTypeName(id: number, name: string): Edit {
  return (doc) => (typeNameTaken(typesOf(doc), name, id) ? doc : mapType(id, (t) => ({ ...t, name }))(doc));
}

/** Sets the category, or removes it (null). */
export function setTypeCat(id: number, cat: number | null): Edit {
  return mapType(id, (t) => (cat === null ? withoutCat(t) : { ...t, cat }));
}

/** Sets the unit; "" (the "-" choice) stores an empty string. */
export function setTypeUnit(id: number, unit: string): Edit {
  return mapType(id, (t) => ({ ...t, unit }));
}

export function setTypeBuy(id: number, buy: number): Edit {
  return mapType(id, (t) => ({ ...t, buy: pos(buy) }));
}

export function toggleKilo(id: number): Edit {
  return mapType(id, (t) => ({ ...t, kilo: !t.kilo }));
}

/** Sets one tier price: retail edits `price` (0 when empty), another tier its `tiers` entry (null when empty or 0). */
export function setTierPrice(id: number, tier: number, value: number | null): Edit {
  return mapType(id, (t) => {
    if (tier === RETAIL) return { ...t, price: pos(value) };
    const tiers = Array.isArray(t.tiers) && t.tiers.length === 5 ? [...t.tiers] : fiveTiers(t.tiers);
    tiers[tier - 1] = pos(value) || null;
    return { ...t, tiers };
  });
}

function fiveTiers(from?: unknown): (number | null)[] {
  const src = Array.isArray(from) ? from : [];
  return [0, 1, 2, 3, 4].map((i) => (i === RETAIL - 1 ? null : pos(src[i]) || null));
}

export function deleteType(id: number): Edit {
  return (doc) => {
    const types = typesOf(doc);
    return types.some((t) => t.id === id) ? { ...doc, types: types.filter((t) => t.id !== id) } : doc;
  };
}

export interface NewType {
  name: string;
  cat?: number;
  unit?: string;
  buy?: number;
  /** prices by tier number 1..5 (3 = retail); null or 0 for none */
  prices: Record<number, number | null>;
}

/** Appends a type from the add row: next code of its category, retail price as `price`, tiers. Blank names add nothing. */
export function addType(row: NewType): Edit {
  return (doc) => {
    const name = row.name.trim();
    const types = typesOf(doc);
    if (!name || typeNameTaken(types, name)) return doc;
    const cats = categoriesOf(doc);
    const cat = row.cat !== undefined && cats.some((c) => c.id === row.cat) ? row.cat : undefined;
    const { ids, next } = takeIds(doc, 1);
    const type: ItemType = {
      id: ids[0],
      name,
      price: pos(row.prices[RETAIL]),
      code: nextCode(types, cats, cat),
    };
    if (row.unit) type.unit = row.unit;
    if (cat !== undefined) type.cat = cat;
    if (pos(row.buy)) type.buy = pos(row.buy);
    type.tiers = [1, 2, 3, 4, 5].map((tier) => (tier === RETAIL ? null : pos(row.prices[tier]) || null));
    return { ...doc, types: [...types, type], next };
  };
}

export interface MissingType {
  name: string;
  price: number;
  buy?: number;
  unit?: string;
}

/**
 * Adds, for each given name that no type bears yet, a type with that name and price, the next
 * numeric code, the purchase price when above 0 and the unit when other than cubic metre
 * (with `kilo` for "كيلو" or "كجم"). Blank names are skipped.
 */
export function addMissingTypes(entries: MissingType[]): Edit {
  return (doc) => {
    const types = [...typesOf(doc)];
    const names = new Set(types.map((t) => t.name));
    const todo: MissingType[] = [];
    for (const e of entries) {
      const name = e.name.trim();
      if (name && !names.has(name)) {
        names.add(name);
        todo.push({ ...e, name });
      }
    }
    if (!todo.length) return doc;
    const { ids, next } = takeIds(doc, todo.length);
    let code = types.reduce((m, t) => (hasCode(t) ? Math.max(m, t.code as number) : m), 0);
    todo.forEach((e, i) => {
      const t: ItemType = { id: ids[i], name: e.name, price: pos(e.price) || 0, code: ++code };
      if (pos(e.buy)) t.buy = pos(e.buy);
      if (e.unit && e.unit !== CUBIC) {
        t.unit = e.unit;
        if (e.unit === 'كيلو' || e.unit === 'كجم') t.kilo = true;
      }
      types.push(t);
    });
    return { ...doc, types, next };
  };
}
