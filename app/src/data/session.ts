// The application's only link to the backend. A session joins sign-in (signin.ts), loading the
// factory's document (loading.ts) and the save queue (saveQueue.ts), keeps the document fresh in
// the background, and is what the screens see through data/store.ts.
import { loadDoc, type Doc } from '../core/doc';
import { createLoader } from './loading';
import { createSaveQueue, errText } from './saveQueue';
import { createSignIn } from './signin';
import { createState } from './state';
import { T } from './texts';

export type { Status, StoreState } from './state';
export { loginEmail, userFromToken } from './signin';
export { SAVE_DELAY } from './saveQueue';

export interface SessionDeps {
  fetch: (input: string, init?: RequestInit) => Promise<Response>;
  storage: Storage | null;
  sessionStorage: Storage | null;
  now: () => number;
  online: () => boolean;
  visible: () => boolean;
  /** called with every document that becomes the base document */
  onLoaded?: (doc: Doc) => void;
  /** called once, with the first queued edit: the page asks before leaving while edits wait */
  installLeaveGuard?: () => void;
  /** the page's local backend takes document objects (see SaveQueueDeps) */
  saveLocal?: (doc: Doc, expected: number) => number | null;
  /** start ready with this document (for tests of screens) */
  initial?: { doc: Doc; role: string; version: number };
}

export const RELOAD_EVERY = 15000;
export const PRESENCE_EVERY = 60000;
/** Session storage key: set once the login of this browser session has been reported. */
const LOGIN_SENT_KEY = 'fa-login-sent';

export function createSession(deps: SessionDeps) {
  const init = deps.initial;
  const state = createState({
    status: init ? 'ready' : 'out',
    role: init?.role ?? '',
    user: '',
    fid: 1,
    factories: init ? [{ id: 1, name: '' }] : [],
    factoryName: '',
    doc: init?.doc ?? null,
    version: init?.version ?? 0,
    msg: '',
    saving: false,
    switching: false,
  });
  const signin = createSignIn(deps);
  const loader = createLoader(deps, signin, state, () => saves.rebuild());
  const saves = createSaveQueue(deps, signin, loader, state);
  let tickers: ReturnType<typeof setInterval>[] = [];

  const touchPresence = (login: boolean) => {
    signin.rpc('touch_presence', { p_login: login }).catch(() => {});
  };

  function becomeReady(): void {
    state.set({ status: 'ready', user: signin.user() });
    startTickers();
  }

  /** Reloads when idle and reports presence while the page is visible; the first report is the login. */
  function startTickers(): void {
    stopTickers();
    const reload = () => {
      if (state.get().status === 'ready' && saves.idle() && deps.visible()) loader.load().catch(() => {});
    };
    let first = false;
    try {
      first = !deps.sessionStorage?.getItem(LOGIN_SENT_KEY);
      if (first) deps.sessionStorage?.setItem(LOGIN_SENT_KEY, '1');
    } catch {
      first = false;
    }
    touchPresence(first);
    tickers.push(setInterval(reload, RELOAD_EVERY));
    tickers.push(
      setInterval(() => {
        if (state.get().status === 'ready' && deps.visible()) touchPresence(false);
      }, PRESENCE_EVERY),
    );
  }

  function stopTickers(): void {
    tickers.forEach(clearInterval);
    tickers = [];
  }

  /** The page became visible again. */
  function onVisible(): void {
    if (state.get().status !== 'ready') return;
    if (saves.idle()) loader.load().catch(() => {});
    touchPresence(false);
  }

  async function login(name: string, password: string): Promise<void> {
    state.set({ status: 'loading', msg: '', role: '' });
    loader.forgetRole();
    try {
      await signin.signIn(name, password);
      await loader.load();
      becomeReady();
    } catch (e) {
      signin.drop();
      state.set({ status: 'out', msg: errText(e) });
    }
  }

  async function resume(): Promise<void> {
    if (!signin.restore()) {
      state.set({ status: 'out' });
      return;
    }
    state.set({ status: 'loading' });
    try {
      await loader.load();
      becomeReady();
    } catch (e) {
      const text = errText(e);
      if (!deps.online() || /fetch|network/i.test(text)) {
        signin.drop();
        state.set({ status: 'out', msg: T.offline });
      } else {
        signin.signOut();
        state.set({ status: 'out', msg: '' });
      }
    }
  }

  function logout(): void {
    try {
      deps.sessionStorage?.removeItem(LOGIN_SENT_KEY);
    } catch {
      /* no session storage */
    }
    stopTickers();
    saves.clear();
    signin.signOut();
    loader.forget();
    state.set({ status: 'out', role: '', user: '', doc: null, version: 0, msg: '' });
  }

  async function list(name: string, args: object = {}): Promise<unknown[]> {
    const j = await signin.rpc(name, args);
    return Array.isArray(j) ? j : [];
  }

  async function refresh(): Promise<void> {
    try {
      await loader.load();
      if (/fetch|network|Failed/.test(state.get().msg)) state.set({ msg: '' });
    } catch {
      await new Promise((r) => setTimeout(r, 1500));
      try {
        await loader.load();
        state.set({ msg: '' });
      } catch (e) {
        state.set({ msg: errText(e) });
      }
    }
  }

  async function switchFactory(id: number): Promise<void> {
    if (loader.role() !== 'owner') return;
    state.set({ switching: true });
    saves.clear();
    loader.select(id);
    state.set({ fid: id, factoryName: state.get().factories.find((x) => Number(x.id) === id)?.name ?? '' });
    try {
      await loader.load();
      state.set({ msg: '' });
    } catch (e) {
      state.set({ msg: errText(e) || T.switchFailed });
    }
    state.set({ switching: false });
  }

  /**
   * The page's local backend merged the device's copy with the factory server's: the merged document
   * is the base from now on, whatever its version, and the edits still queued go over it.
   */
  function adopt(doc: unknown, version: number): void {
    if (state.get().status !== 'ready' || !loader.base()) return;
    const d = loadDoc(doc);
    loader.confirm(d, version);
    saves.rebuild();
    deps.onLoaded?.(d);
  }

  return {
    getState: state.get,
    adopt,
    setState: state.set,
    subscribe: state.subscribe,
    up: saves.up,
    /** the base document: the last one the backend confirmed */
    data: loader.base,
    queued: saves.length,
    failures: saves.failures,
    login,
    logout,
    resume,
    refresh,
    switchFactory,
    flush: saves.flush,
    onVisible,
    listPresence: () => list('list_presence'),
    listActivity: () => list('list_activity', { p_limit: 300 }),
    listUsers: () => list('list_users'),
    addUser: (name: string, password: string, role: string, factory: number | null) =>
      signin.rpc('create_user', { p_name: name, p_password: password, p_role: role, p_factory: factory }),
    delUser: (id: string | number) => signin.rpc('delete_user', { p_id: id }),
    setUserPw: (id: string | number, password: string) =>
      signin.rpc('set_user_password', { p_id: id, p_password: password }),
  };
}

export type Session = ReturnType<typeof createSession>;
