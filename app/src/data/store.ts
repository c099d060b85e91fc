// The session and the shown document, as the screens see them. Screens read the state through
// useStore() and change data only through up(edit).
import { useEffect, useState } from 'preact/hooks';
import { emptyDoc, type Doc, type Edit } from '../core/doc';

export type Status = 'out' | 'loading' | 'ready';

export interface StoreState {
  status: Status;
  /** the user's role: "owner", "accountant", "adder", "viewer"; empty until loaded */
  role: string;
  /** the user name (lower-cased); empty for the local owner */
  user: string;
  fid: number;
  factories: { id: number; name: string }[];
  /** the shown document: the base document with every queued edit applied */
  doc: Doc | null;
  version: number;
  /** one message for the user, empty for none */
  msg: string;
  saving: boolean;
  switching: boolean;
}

let state: StoreState = {
  status: 'ready',
  role: 'owner',
  user: '',
  fid: 1,
  factories: [{ id: 1, name: 'الفارنو' }],
  doc: emptyDoc(),
  version: 1,
  msg: '',
  saving: false,
  switching: false,
};
const listeners = new Set<() => void>();

export function getState(): StoreState {
  return state;
}

export function setState(patch: Partial<StoreState>): void {
  state = { ...state, ...patch };
  listeners.forEach((l) => l());
}

export function subscribe(fn: () => void): () => void {
  listeners.add(fn);
  return () => listeners.delete(fn);
}

/** Queue an edit: it shows at once and is saved in the background. */
export function up(edit: Edit, _noAttribution = false): void {
  if (!state.doc) return;
  setState({ doc: edit(state.doc) });
}

/** Preact hook: the current state, re-rendering on every change. */
export function useStore(): StoreState {
  const [, tick] = useState(0);
  useEffect(() => subscribe(() => tick((n) => n + 1)), []);
  return state;
}

// Session operations. The data layer fills these in; the signatures are what screens call.
export async function login(_name: string, _password: string): Promise<void> {}
export function logout(): void {}
export async function refresh(): Promise<void> {}
export async function switchFactory(_fid: number): Promise<void> {}
