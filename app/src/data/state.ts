// What the screens see of the session: one state object, replaced on every change, and the
// listeners told about each change.
import type { Doc } from '../core/doc';

export type Status = 'out' | 'loading' | 'ready';

export interface StoreState {
  status: Status;
  /** the user's role: "owner", "accountant", "adder", "viewer"; empty until loaded */
  role: string;
  /** the user name (lower-cased) while ready; empty for the local owner */
  user: string;
  fid: number;
  factories: { id: number; name: string }[];
  /** the name of the current factory in the list, or empty */
  factoryName: string;
  /** the shown document: the base document with every queued edit applied */
  doc: Doc | null;
  version: number;
  /** one message for the user, empty for none */
  msg: string;
  /** edits not yet saved: queued, on their way or waiting for a retry */
  saving: boolean;
  switching: boolean;
}

/**
 * Whether a screen has anything new to draw from `before` to `after`. No screen shows the version,
 * and only the status bar shows `saving`, which it hears of through its own event: a save's start
 * and end redraw no screen (on a large document one drawing of the main screen is a long task).
 */
export function drawnChange(before: StoreState, after: StoreState): boolean {
  for (const k in after) {
    if (k === 'saving' || k === 'version') continue;
    if (after[k as keyof StoreState] !== before[k as keyof StoreState]) return true;
  }
  return false;
}

export function createState(initial: StoreState) {
  let state = initial;
  const listeners = new Set<() => void>();
  return {
    get: (): StoreState => state,
    set(patch: Partial<StoreState>): void {
      state = { ...state, ...patch };
      listeners.forEach((l) => l());
    },
    subscribe(fn: () => void): () => void {
      listeners.add(fn);
      return () => listeners.delete(fn);
    },
  };
}

export type StateBox = ReturnType<typeof createState>;
