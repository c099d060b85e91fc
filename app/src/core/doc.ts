// The business document: one JSON object with all data of one factory.
// Record shapes belong to the modules that own them; this file holds the envelope.

/** Any record of a collection: an object with a numeric id; other fields belong to its owner. */
export interface Rec {
  id: number;
  [key: string]: unknown;
}

/** The business document. Open: unknown keys are carried along unchanged. */
export interface Doc {
  customers: Rec[];
  suppliers: Rec[];
  types: Rec[];
  invoices: Rec[];
  receipts: Rec[];
  purchases: Rec[];
  payouts: Rec[];
  cashbook: Rec[];
  next: number;
  [key: string]: unknown;
}

/** An edit: a pure function from one whole document to the next. Never mutates its input. */
export type Edit = (doc: Doc) => Doc;

export function emptyDoc(): Doc {
  return {
    customers: [],
    suppliers: [],
    types: [],
    invoices: [],
    receipts: [],
    purchases: [],
    payouts: [],
    cashbook: [],
    next: 1,
  };
}

/** A collection of the document, read as an empty list when missing or not a list. */
export function coll<T = Rec>(doc: Doc, key: string): T[] {
  const v = doc[key];
  return Array.isArray(v) ? (v as T[]) : [];
}
