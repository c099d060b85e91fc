// The session and the shown document, as the screens see them. Screens read the state through
// useStore() and change data only through up(edit).
import { useEffect, useState } from 'preact/hooks';
import type { Doc, Edit } from '../core/doc';
import { createSession, type Session, type SessionDeps } from './session';
import { drawnChange } from './state';

export type { Status, StoreState } from './session';

interface PageGlobals {
  FA_SET?: (edit: Edit, noAttribution?: boolean) => void;
  FA_DATA?: () => Doc | null;
  __kestFlush?: () => Promise<boolean>;
  __faFlush?: boolean;
  __faBusy?: boolean;
  /** edits of the save queue not yet saved (the status bar reads it) */
  __faSaving?: boolean;
  /** the local backend installed before the application (boot/localonly.ts) */
  __faLocalSave?: (doc: object, expected: number) => number | null;
  /** the factory server's address when this device works with one, else null */
  __faHub?: string | null;
}

const loadedListeners = new Set<(doc: Doc) => void>();

/** Calls `fn` with every document the backend hands over (for the login screen's caches). */
export function onLoaded(fn: (doc: Doc) => void): () => void {
  loadedListeners.add(fn);
  return () => loadedListeners.delete(fn);
}

function handOver(doc: Doc): void {
  loadedListeners.forEach((fn) => {
    try {
      fn(doc);
    } catch {
      /* a cache that fails does not stop the load */
    }
  });
}

const inPage = typeof window !== 'undefined' && typeof document !== 'undefined';
const testing = import.meta.env.MODE === 'test';

function pageDeps(): SessionDeps {
  const w = window as Window & PageGlobals;
  let storage: Storage | null = null;
  let tabStorage: Storage | null = null;
  try {
    storage = w.localStorage;
    tabStorage = w.sessionStorage;
  } catch {
    /* storage unavailable */
  }
  return {
    fetch: (input, init) => w.fetch(input, init),
    storage,
    sessionStorage: tabStorage,
    now: () => Date.now(),
    online: () => navigator.onLine !== false,
    visible: () => document.visibilityState !== 'hidden',
    onLoaded: handOver,
    saveLocal: w.__faLocalSave,
    installLeaveGuard: () => {
      w.addEventListener('beforeunload', (e) => {
        if (session().queued() > 0) {
          e.preventDefault();
          e.returnValue = '';
        }
      });
      w.__faFlush = true;
    },
  };
}

/**
 * The page's session. The page makes its own at start; unit tests have none until their setup
 * installs one (test/setup.ts: a ready owner over a backend kept in memory), so that the
 * application bundle carries nothing of the tests.
 */
let engine: Session | null = inPage && !testing ? createSession(pageDeps()) : null;

/** Replaces the page's session with one over `deps` (the unit tests' setup). */
export function installSession(deps: SessionDeps): Session {
  engine = createSession(deps);
  return engine;
}

function session(): Session {
  if (!engine) throw new Error('no session: the page or the test setup installs one');
  return engine;
}

export const getState: Session['getState'] = () => session().getState();
export const setState: Session['setState'] = (patch) => session().setState(patch);
export const subscribe: Session['subscribe'] = (fn) => session().subscribe(fn);

/** Queue an edit: it shows at once and is saved in the background. Also the page global FA_SET. */
export function up(edit: Edit, noAttribution = false): void {
  session().up(edit, noAttribution);
}

/** Preact hook: the current state, re-rendering on every change a screen draws (see drawnChange). */
export function useStore() {
  const [, tick] = useState(0);
  useEffect(() => {
    let seen = getState();
    return subscribe(() => {
      const now = getState();
      if (drawnChange(seen, now)) tick((n) => n + 1);
      seen = now;
    });
  }, []);
  return getState();
}

export const login: Session['login'] = (name, password) => session().login(name, password);
export const logout: Session['logout'] = () => session().logout();
export const refresh: Session['refresh'] = () => session().refresh();
export const switchFactory: Session['switchFactory'] = (id) => session().switchFactory(id);
/** Sends queued edits at once; resolves true when everything is saved. */
export const flush: Session['flush'] = () => session().flush();
export const listPresence: Session['listPresence'] = () => session().listPresence();
export const listActivity: Session['listActivity'] = () => session().listActivity();
export const listUsers: Session['listUsers'] = () => session().listUsers();
export const addUser: Session['addUser'] = (name, password, role, factory) =>
  session().addUser(name, password, role, factory);
/** The factory server this device works with (set in the settings), or null: the local-only program. */
export function serverAddress(): string | null {
  if (typeof window === 'undefined') return null;
  return (window as Window & PageGlobals).__faHub ?? null;
}

export const delUser: Session['delUser'] = (id) => session().delUser(id);
export const setUserPw: Session['setUserPw'] = (id, password) => session().setUserPw(id, password);

if (engine) {
  const page = engine;
  const w = window as Window & PageGlobals;
  w.FA_SET = up;
  w.FA_DATA = page.data;
  w.__kestFlush = page.flush;
  // While a login or resume loads, the login form on screen is not waiting for the user.
  const busy = () => (w.__faBusy = page.getState().status === 'loading');
  subscribe(busy);
  busy();
  // The status bar (drawn by the local backend) says so while edits are not yet saved.
  const saving = () => {
    const on = page.getState().saving;
    if (w.__faSaving === on) return;
    w.__faSaving = on;
    window.dispatchEvent(new Event('fa-saving'));
  };
  subscribe(saving);
  // The local backend merged the device's copy with the factory server's.
  w.addEventListener('fa-synced', (e) => {
    const d = (e as CustomEvent<{ doc?: unknown; version?: unknown }>).detail;
    if (d && typeof d.version === 'number') page.adopt(d.doc, d.version);
  });
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') page.onVisible();
  });
  void page.resume();
}
