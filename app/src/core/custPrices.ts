// Customer prices of delivery-note factories: the price a customer pays for an item type, the
// customer price sheet's edits, and which item types may still be deleted.
//
// A customer's `prices` maps an item type's id (as text) to his own price for it (0 or more). A
// stored entry wins, 0 included; without one the customer pays the tier price of his tier.
import { coll, takeId, type Doc, type Edit, type Rec } from './doc';
import { tierOf } from './editor';
import { typeNameTaken, typesOf, tierPrice, type ItemType } from './items';
import { str } from './read';

function pricesOf(customer: Rec | undefined): Record<string, unknown> {
  const p = customer?.prices;
  return p && typeof p === 'object' && !Array.isArray(p) ? (p as Record<string, unknown>) : {};
}

/** The customer's stored price for a type, or null when none is stored (or it is unreadable). */
export function storedPrice(customer: Rec | undefined, typeId: number): number | null {
  const v = pricesOf(customer)[String(typeId)];
  if (v === null || v === undefined || v === '') return null;
  const n = Number(v);
  return Number.isFinite(n) && n >= 0 ? n : null;
}

/** What the customer pays for the type: his stored price (0 counts), else his tier's price. */
export function custPrice(customer: Rec | undefined, type: ItemType | undefined): number {
  if (!type) return 0;
  return storedPrice(customer, type.id) ?? tierPrice(type, tierOf(customer));
}

function mapCustomer(id: number, change: (c: Rec) => Rec): Edit {
  return (doc) => {
    const list = coll(doc, 'customers');
    const i = list.findIndex((c) => c.id === id);
    if (i < 0) return doc;
    const next = change(list[i]);
    if (next === list[i]) return doc;
    const out = list.slice();
    out[i] = next;
    return { ...doc, customers: out };
  };
}

/** "💾 احفظ … كسعر دائم": stores one price as the customer's own for the type. */
export function setPermanentPrice(custId: number, typeId: number, price: number): Edit {
  return mapCustomer(custId, (c) => {
    if (!(price >= 0) || storedPrice(c, typeId) === price) return c;
    return { ...c, prices: { ...pricesOf(c), [String(typeId)]: price } };
  });
}

/** What the price sheet saves: only the boxes the user changed. */
export interface SheetChanges {
  /** type id → the box's text as typed ('' = cleared) */
  prices: Record<number, string>;
  /** the opening balance's text, or null when the box was not touched */
  opening: string | null;
}

/** A price box's text as a stored price: a number of 0 or more, else none. */
function boxPrice(text: string): number | null {
  const t = text.trim();
  if (!t) return null;
  const n = Number(t);
  return Number.isFinite(n) && n >= 0 ? n : null;
}

/**
 * "حفظ الأسعار": applies the changed boxes to the customer as he is in the document the edit
 * meets, so a price stored meanwhile (the editor's "💾" link) survives unless its box was changed
 * here. A cleared or unreadable box removes the entry; the opening balance is written only when
 * its box was touched (0 when empty).
 */
export function savePriceSheet(custId: number, ch: SheetChanges): Edit {
  return mapCustomer(custId, (c) => {
    const prices = { ...pricesOf(c) };
    for (const [id, text] of Object.entries(ch.prices)) {
      const p = boxPrice(text);
      if (p === null) delete prices[id];
      else prices[id] = p;
    }
    const out: Rec = { ...c, prices };
    if (ch.opening !== null) out.opening = boxPrice(ch.opening) ?? 0;
    return out;
  });
}

/**
 * The price a blank box of the sheet gives the customer: his tier's price. Shown as the box's
 * placeholder, named after the tier unless it is the general (retail) one.
 */
export function blankBoxPrice(customer: Rec | undefined, type: ItemType): { tier: number; price: number } {
  const tier = tierOf(customer);
  return { tier, price: tierPrice(type, tier) };
}

// ---------------------------------------------------------------------------------------------
// Item types with history

const usedCache = new WeakMap<Rec[], { purchases: Rec[]; rets: Rec[]; names: Set<string> }>();

function addNames(set: Set<string>, list: unknown, key: 'dens' | 'name'): void {
  if (!Array.isArray(list)) return;
  for (const l of list) if (l && typeof l === 'object') set.add(str((l as Rec)[key]).trim());
}

/**
 * The trimmed item names that saved records carry: invoice lines, purchase lines and items, and
 * return items. Kept per set of collections, so a price list of hundreds of types asks it cheaply.
 */
export function usedTypeNames(doc: Doc): Set<string> {
  const invoices = coll(doc, 'invoices');
  const purchases = coll(doc, 'purchases');
  const rets = coll(doc, 'rets');
  const hit = usedCache.get(invoices);
  if (hit && hit.purchases === purchases && hit.rets === rets) return hit.names;
  const names = new Set<string>();
  for (const inv of invoices) addNames(names, inv?.lines, 'dens');
  for (const p of purchases) {
    addNames(names, p?.lines, 'dens');
    addNames(names, p?.items, 'name');
  }
  for (const r of rets) addNames(names, r?.items, 'name');
  names.delete('');
  usedCache.set(invoices, { purchases, rets, names });
  return names;
}

/** Whether an item type may be deleted: no invoice line, purchase or return names it. */
export function typeDeletable(doc: Doc, type: ItemType): boolean {
  return !usedTypeNames(doc).has(str(type.name).trim());
}

/** Deletes an item type that no saved record names; one with history stays. */
export function deleteUnusedType(id: number): Edit {
  return (doc) => {
    const types = typesOf(doc);
    const t = types.find((x) => x.id === id);
    if (!t || !typeDeletable(doc, t)) return doc;
    return { ...doc, types: types.filter((x) => x.id !== id) };
  };
}

/** Why a name typed into "صنف آخر" cannot be added: blank, or another type bears it; '' when it can. */
export function newTypeFault(doc: Doc, name: string): '' | 'blank' | 'taken' {
  if (!name.trim()) return 'blank';
  return typeNameTaken(typesOf(doc), name) ? 'taken' : '';
}

/** "+ إضافة صنف": appends a type with the trimmed name and price 0; a blank or taken name adds nothing. */
export function addSheetType(name: string): Edit {
  return (doc) => {
    if (newTypeFault(doc, name)) return doc;
    const { id, next } = takeId(doc);
    return { ...doc, types: [...typesOf(doc), { id, name: name.trim(), price: 0 }], next };
  };
}
