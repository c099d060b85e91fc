// Opening a party's account statement from elsewhere on the main screen (the overdue customers
// window): the main screen switches to the party's section, the section to its statement sub-tab,
// and the statement screen takes the party. Each listens while it is drawn; one that is drawn
// only later takes the waiting request when it starts.
import type { PartyKind } from '../../core/statement';

type Listener = (kind: PartyKind) => void;

const listeners = new Set<Listener>();
const waiting = new Map<PartyKind, number>();

/** Asks for the statement of party `id` of `kind`. */
export function openStatement(kind: PartyKind, id: number): void {
  waiting.set(kind, id);
  listeners.forEach((fn) => fn(kind));
}

/** Whether a statement of `kind` is asked for (without taking it). */
export function statementWaits(kind: PartyKind): boolean {
  return waiting.has(kind);
}

/** The party whose statement of `kind` is asked for, once (null when none). */
export function takeStatement(kind: PartyKind): number | null {
  const id = waiting.get(kind);
  waiting.delete(kind);
  return id ?? null;
}

export function onStatementRequest(fn: Listener): () => void {
  listeners.add(fn);
  return () => listeners.delete(fn);
}
