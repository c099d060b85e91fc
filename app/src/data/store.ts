// The session and the shown document, as the screens see them. Screens read the state through
// useStore() and change data only through up(edit).
import { useEffect, useState } from 'preact/hooks';
import { emptyDoc, type Doc, type Edit } from '../core/doc';
import { createEmulator } from '../boot/local/emulator';
import { BACKEND_DOMAIN } from './config';
import { createSession, type SessionDeps } from './session';

export type { Status, StoreState } from './session';

interface PageGlobals {
  FA_SET?: (edit: Edit, noAttribution?: boolean) => void;
  FA_DATA?: () => Doc | null;
  __kestFlush?: () => Promise<boolean>;
  __faFlush?: boolean;
  __faBusy?: boolean;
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
  let session: Storage | null = null;
  try {
    storage = w.localStorage;
    session = w.sessionStorage;
  } catch {
    /* storage unavailable */
  }
  return {
    fetch: (input, init) => w.fetch(input, init),
    storage,
    sessionStorage: session,
    now: () => Date.now(),
    online: () => navigator.onLine !== false,
    visible: () => document.visibilityState !== 'hidden',
    onLoaded: handOver,
    installLeaveGuard: () => {
      w.addEventListener('beforeunload', (e) => {
        if (engine.queued() > 0) {
          e.preventDefault();
          e.returnValue = '';
        }
      });
      w.__faFlush = true;
    },
  };
}

/** Under unit tests: a ready owner on an empty document, saved into a backend kept in memory. */
function testDeps(): SessionDeps {
  const emu = createEmulator({
    config: { site: 'test', fid: 1, name: 'الفارنو', localOnly: true },
    domain: BACKEND_DOMAIN,
    storage: null,
    realFetch: null,
    now: () => 0,
  });
  return {
    fetch: (input, init) => emu.fetch(input, init),
    storage: null,
    sessionStorage: null,
    now: () => 0,
    online: () => true,
    visible: () => true,
    initial: { doc: emptyDoc(), role: 'owner', version: 1 },
  };
}

const engine = createSession(testing || !inPage ? testDeps() : pageDeps());

export const getState = engine.getState;
export const setState = engine.setState;
export const subscribe = engine.subscribe;

/** Queue an edit: it shows at once and is saved in the background. Also the page global FA_SET. */
export function up(edit: Edit, noAttribution = false): void {
  engine.up(edit, noAttribution);
}

/** Preact hook: the current state, re-rendering on every change. */
export function useStore() {
  const [, tick] = useState(0);
  useEffect(() => subscribe(() => tick((n) => n + 1)), []);
  return engine.getState();
}

export const login = engine.login;
export const logout = engine.logout;
export const refresh = engine.refresh;
export const switchFactory = engine.switchFactory;
/** Sends queued edits at once; resolves true when everything is saved. */
export const flush = engine.flush;
export const listPresence = engine.listPresence;
export const listActivity = engine.listActivity;
export const listUsers = engine.listUsers;
export const addUser = engine.addUser;
export const delUser = engine.delUser;
export const setUserPw = engine.setUserPw;

if (inPage && !testing) {
  const w = window as Window & PageGlobals;
  w.FA_SET = up;
  w.FA_DATA = engine.data;
  w.__kestFlush = engine.flush;
  // While a login or resume loads, the login form on screen is not waiting for the user.
  const busy = () => (w.__faBusy = engine.getState().status === 'loading');
  subscribe(busy);
  busy();
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') engine.onVisible();
  });
  void engine.resume();
}
