// The application's only link to the backend: login and token renewal, loading the factory's
// document with its version, and the save queue. Edits are functions of the whole document; the
// queue shows them at once and sends them one by one with an optimistic version check.
import { loadDoc, type Doc, type Edit } from '../core/doc';
import { attribute, checkEdit } from '../core/guard';
import { BACKEND_URL, PUBLIC_KEY, SESSION_KEY, USER_DOMAIN } from './config';
import { T } from './texts';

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
  saving: boolean;
  switching: boolean;
}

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
  /** start ready with this document (for tests of screens) */
  initial?: { doc: Doc; role: string; version: number };
}

interface Sess {
  access: string;
  refresh: string;
  exp: number;
}

const NETWORK = /fetch|Failed|network|Load failed|aborted|NetworkError|timeout/i;
export const SAVE_DELAY = 1500;
export const RELOAD_EVERY = 15000;
export const PRESENCE_EVERY = 60000;

const errText = (e: unknown): string => (e instanceof Error ? e.message : typeof e === 'string' ? e : '');

/** The user name inside a signed access token (the part of its `email` before "@"), else empty. */
export function userFromToken(token: string): string {
  try {
    const part = token.split('.')[1];
    if (!part) return '';
    const b64 = part.replace(/-/g, '+').replace(/_/g, '/');
    const bin = atob(b64 + '='.repeat((4 - (b64.length % 4)) % 4));
    const text = new TextDecoder().decode(Uint8Array.from(bin, (c) => c.charCodeAt(0)));
    const email = JSON.parse(text)?.email;
    return typeof email === 'string' && email.includes('@') ? email.split('@')[0].toLowerCase() : '';
  } catch {
    return '';
  }
}

/** The address a login name stands for: names with "@" only trimmed, others lower-cased with the user domain. */
export function loginEmail(name: string): string {
  const t = name.trim();
  return t.includes('@') ? t : t.toLowerCase() + '@' + USER_DOMAIN;
}

export function createSession(deps: SessionDeps) {
  const init = deps.initial;
  let state: StoreState = {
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
  };
  const listeners = new Set<() => void>();

  let sess: Sess | null = null;
  let base: Doc | null = init?.doc ?? null;
  let version = init?.version ?? 0;
  let loadedFid = init ? 1 : 0;
  let role = init?.role ?? '';
  let fid = 1;
  let queue: Edit[] = [];
  let failures = 0;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let running: Promise<boolean> | null = null;
  let guarded = false;
  let tickers: ReturnType<typeof setInterval>[] = [];

  function set(patch: Partial<StoreState>): void {
    state = { ...state, ...patch };
    listeners.forEach((l) => l());
  }

  function storeRead(key: string): string | null {
    try {
      return deps.storage?.getItem(key) ?? null;
    } catch {
      return null;
    }
  }
  function storeWrite(key: string, value: string | null): void {
    try {
      if (value === null) deps.storage?.removeItem(key);
      else deps.storage?.setItem(key, value);
    } catch {
      /* storage unavailable */
    }
  }

  function storedSession(): Sess | null {
    try {
      const s = JSON.parse(storeRead(SESSION_KEY) || 'null');
      return s && s.refresh ? s : null;
    } catch {
      return null;
    }
  }

  async function tokenRequest(grant: string, body: object): Promise<void> {
    const res = await deps.fetch(BACKEND_URL + '/auth/v1/token?grant_type=' + grant, {
      method: 'POST',
      headers: {
        apikey: PUBLIC_KEY,
        Authorization: 'Bearer ' + PUBLIC_KEY,
        'Content-Type': 'application/json',
      },
      body: JSON.stringify(body),
    });
    let j: Record<string, unknown> = {};
    try {
      j = await res.json();
    } catch {
      j = {};
    }
    if (!res.ok || !j.access_token) {
      throw new Error(String(j.error_description || j.msg || T.loginFailed));
    }
    sess = {
      access: String(j.access_token),
      refresh: String(j.refresh_token ?? ''),
      exp: deps.now() + (Number(j.expires_in) - 60) * 1000,
    };
    storeWrite(SESSION_KEY, JSON.stringify(sess));
  }

  async function token(): Promise<string> {
    if (!sess) throw new Error(T.notSignedIn);
    if (deps.now() > sess.exp) await tokenRequest('refresh_token', { refresh_token: sess.refresh });
    return sess!.access;
  }

  async function api(
    path: string,
    init: { method?: string; body?: string; prefer?: string } = {},
  ): Promise<Response> {
    const access = await token();
    const headers: Record<string, string> = {
      apikey: PUBLIC_KEY,
      Authorization: 'Bearer ' + access,
      'Content-Type': 'application/json',
    };
    if (init.prefer) headers.Prefer = init.prefer;
    return deps.fetch(BACKEND_URL + path, { method: init.method || 'GET', headers, body: init.body });
  }

  async function rows(res: Response): Promise<unknown[] | null> {
    try {
      const j = await res.json();
      return Array.isArray(j) ? j : null;
    } catch {
      return null;
    }
  }

  /** The shown document: the base with every queued edit applied; an edit that throws keeps the previous one. */
  function rebuild(): void {
    if (!base) return;
    try {
      let d = base;
      for (const e of queue) d = e(d);
      set({ doc: d, version });
    } catch {
      /* the previous shown document stays */
    }
  }

  async function load(): Promise<void> {
    if (!role) {
      const r = await api('/rest/v1/app_roles?select=role,factory_id');
      if (!r.ok) throw new Error(T.rolesFailed);
      const list = (await rows(r)) ?? [];
      if (!list.length) throw new Error(T.noAccess);
      const row = list[0] as { role?: unknown; factory_id?: unknown };
      let factories: { id: number; name: string }[] = [];
      try {
        const f = await api('/rest/v1/factories?select=id,name&order=id');
        factories = f.ok ? (((await rows(f)) ?? []) as { id: number; name: string }[]) : [];
      } catch {
        factories = [];
      }
      factories = factories.filter((x) => x && (Number(x.id) === 1 || Number(x.id) === 2));
      const newRole = String(row.role ?? '');
      if (newRole === 'owner') {
        const stored = Number(storeRead('fa-fid'));
        fid = factories.some((x) => Number(x.id) === stored)
          ? stored
          : factories.length
            ? Number(factories[0].id)
            : 1;
      } else {
        fid = Number(row.factory_id);
      }
      role = newRole;
      set({ role, fid, factories, factoryName: factories.find((x) => Number(x.id) === fid)?.name ?? '' });
    }
    // A cheap look at the version first: the whole document only travels when it is newer.
    if (base && loadedFid === fid) {
      const probe = await api('/rest/v1/app_state?id=eq.' + fid + '&select=version');
      const list = probe.ok ? await rows(probe) : null;
      const v = list && list.length ? Number((list[0] as { version?: unknown }).version) : NaN;
      if (Number.isFinite(v) && v <= version) return;
    }
    const res = await api('/rest/v1/app_state?id=eq.' + fid + '&select=data,version');
    if (!res.ok) throw new Error(T.loadFailed);
    const list = await rows(res);
    if (!list || !list.length) throw new Error(T.noRow);
    const row = list[0] as { data?: unknown; version?: unknown };
    const v = Number(row.version) || 0;
    if (base && loadedFid === fid && v <= version) return;
    base = loadDoc(row.data);
    version = v;
    loadedFid = fid;
    rebuild();
    deps.onLoaded?.(base);
  }

  function becomeReady(): void {
    set({ status: 'ready', user: sess ? userFromToken(sess.access) : '' });
    startTickers();
  }

  function startTickers(): void {
    stopTickers();
    const reload = () => {
      if (state.status === 'ready' && !running && !queue.length && deps.visible()) load().catch(() => {});
    };
    const presence = (login: boolean) => {
      rpc('touch_presence', { p_login: login }).catch(() => {});
    };
    let first = false;
    try {
      first = !deps.sessionStorage?.getItem('fa-login-sent');
      if (first) deps.sessionStorage?.setItem('fa-login-sent', '1');
    } catch {
      first = false;
    }
    presence(first);
    tickers.push(setInterval(reload, RELOAD_EVERY));
    tickers.push(
      setInterval(() => {
        if (state.status === 'ready' && deps.visible()) presence(false);
      }, PRESENCE_EVERY),
    );
  }

  function stopTickers(): void {
    tickers.forEach(clearInterval);
    tickers = [];
  }

  /** The page became visible again. */
  function onVisible(): void {
    if (state.status !== 'ready') return;
    if (!running && !queue.length) load().catch(() => {});
    rpc('touch_presence', { p_login: false }).catch(() => {});
  }

  async function login(name: string, password: string): Promise<void> {
    set({ status: 'loading', msg: '', role: '' });
    role = '';
    try {
      await tokenRequest('password', { email: loginEmail(name), password });
      await load();
      becomeReady();
    } catch (e) {
      sess = null;
      set({ status: 'out', msg: errText(e) });
    }
  }

  async function resume(): Promise<void> {
    const stored = storedSession();
    if (!stored) {
      set({ status: 'out' });
      return;
    }
    sess = { ...stored, exp: 0 };
    set({ status: 'loading' });
    try {
      await load();
      becomeReady();
    } catch (e) {
      const text = errText(e);
      sess = null;
      if (!deps.online() || /fetch|network/i.test(text)) set({ status: 'out', msg: T.offline });
      else {
        storeWrite(SESSION_KEY, null);
        set({ status: 'out', msg: '' });
      }
    }
  }

  function logout(): void {
    try {
      deps.sessionStorage?.removeItem('fa-login-sent');
    } catch {
      /* no session storage */
    }
    stopTickers();
    clearTimeout(timer);
    role = '';
    storeWrite(SESSION_KEY, null);
    sess = null;
    base = null;
    queue = [];
    loadedFid = 0;
    set({ status: 'out', role: '', user: '', doc: null, version: 0, msg: '' });
  }

  async function rpc(name: string, args: object = {}): Promise<unknown> {
    const res = await api('/rest/v1/rpc/' + name, { method: 'POST', body: JSON.stringify(args) });
    let j: unknown = null;
    try {
      j = await res.json();
    } catch {
      j = null;
    }
    if (!res.ok) throw new Error(String((j as { message?: unknown })?.message || 'error'));
    return j;
  }

  async function list(name: string, args: object = {}): Promise<unknown[]> {
    const j = await rpc(name, args);
    return Array.isArray(j) ? j : [];
  }

  /** Queue an edit: it shows at once and is saved in the background. */
  function up(edit: Edit, noAttribution = false): void {
    if (!base || !state.doc || !role || role === 'viewer') return;
    const user = state.user;
    const lines: string[] = [];
    const attributed =
      !noAttribution && user
        ? (sink: string[]): Edit =>
            (d) => {
              const n = edit(d);
              try {
                return attribute(d, n, user, sink);
              } catch {
                return n;
              }
            }
        : null;
    const queued: Edit = attributed ? attributed([]) : edit;
    if (role !== 'owner' || attributed) {
      const next = (attributed ? attributed(lines) : edit)(base);
      const refusal = checkEdit(role, user, base, next);
      if (refusal) {
        set({ msg: refusal === 'adder' ? T.guardAdder : T.guardPrices });
        return;
      }
    }
    // Applying to the shown document equals replaying the whole queue on the base.
    const shown = queued(state.doc);
    queue.push(queued);
    set({ doc: shown });
    for (const text of lines.slice(0, 6)) rpc('log_action', { p_text: text }).catch(() => {});
    clearTimeout(timer);
    timer = setTimeout(() => void saveLoop(), SAVE_DELAY);
    if (!guarded) {
      guarded = true;
      deps.installLeaveGuard?.();
    }
  }

  /** One run of the save loop; true when the queue was saved. A call during a run waits for it. */
  function saveLoop(): Promise<boolean> {
    if (running) return running;
    running = runOnce().finally(() => {
      running = null;
      set({ saving: false });
    });
    return running;
  }

  async function runOnce(): Promise<boolean> {
    set({ saving: true });
    try {
      await load();
      rebuild();
      let conflicts = 0;
      while (queue.length && base) {
        const edit = queue[0];
        const result = edit(base);
        const res = await api('/rest/v1/app_state?id=eq.' + fid + '&version=eq.' + version, {
          method: 'PATCH',
          prefer: 'return=representation',
          // Written out by hand so that the document text is made once and can be stored as it is.
          body: '{"data":' + JSON.stringify(result) + ',"version":' + (version + 1) + '}',
        });
        if (!res.ok) throw new Error(T.saveFailed);
        const answer = await rows(res);
        if (answer && answer.length) {
          const v = Number((answer[0] as { version?: unknown }).version);
          version = Number.isFinite(v) ? v : version + 1;
          base = result;
          queue.shift();
          failures = 0;
          conflicts = 0;
          rebuild();
          if (state.msg) set({ msg: '' });
        } else {
          conflicts += 1;
          if (conflicts > 6) throw new Error(T.conflict);
          await load();
          rebuild();
        }
      }
      return true;
    } catch (e) {
      const text = errText(e);
      const network = NETWORK.test(text);
      if (network) failures += 1;
      if (network && failures < 6) {
        set({ msg: T.retrying });
        clearTimeout(timer);
        timer = setTimeout(() => void saveLoop(), 3000 * failures);
        return false;
      }
      set({ msg: network ? T.gaveUp : text || T.saveError });
      queue = [];
      const held = version;
      version = 0;
      try {
        await load();
      } catch {
        version = held;
      }
      rebuild();
      return false;
    }
  }

  /** Sends queued edits at once; true when nothing is left unsaved. */
  async function flush(): Promise<boolean> {
    clearTimeout(timer);
    if (running) await running;
    if (!queue.length) return true;
    const ok = await saveLoop();
    return ok && !queue.length;
  }

  async function refresh(): Promise<void> {
    try {
      await load();
      if (/fetch|network|Failed/.test(state.msg)) set({ msg: '' });
    } catch {
      await new Promise((r) => setTimeout(r, 1500));
      try {
        await load();
        set({ msg: '' });
      } catch (e) {
        set({ msg: errText(e) });
      }
    }
  }

  async function switchFactory(id: number): Promise<void> {
    if (role !== 'owner') return;
    set({ switching: true });
    queue = [];
    clearTimeout(timer);
    fid = id;
    storeWrite('fa-fid', String(id));
    set({ fid, factoryName: state.factories.find((x) => Number(x.id) === id)?.name ?? '' });
    try {
      await load();
      set({ msg: '' });
    } catch (e) {
      set({ msg: errText(e) || T.switchFailed });
    }
    set({ switching: false });
  }

  return {
    getState: () => state,
    setState: set,
    subscribe(fn: () => void): () => void {
      listeners.add(fn);
      return () => listeners.delete(fn);
    },
    up,
    /** the base document: the last one the backend confirmed */
    data: () => base,
    queued: () => queue.length,
    failures: () => failures,
    login,
    logout,
    resume,
    refresh,
    switchFactory,
    flush,
    onVisible,
    listPresence: () => list('list_presence'),
    listActivity: () => list('list_activity', { p_limit: 300 }),
    listUsers: () => list('list_users'),
    addUser: (name: string, password: string, role: string, factory: number | null) =>
      rpc('create_user', { p_name: name, p_password: password, p_role: role, p_factory: factory }),
    delUser: (id: string | number) => rpc('delete_user', { p_id: id }),
    setUserPw: (id: string | number, password: string) =>
      rpc('set_user_password', { p_id: id, p_password: password }),
  };
}

export type Session = ReturnType<typeof createSession>;
