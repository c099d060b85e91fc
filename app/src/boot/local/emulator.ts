// The local backend: answers the application's backend requests from local storage, so the program
// works with no network. Built as a factory over its surroundings (storage, the page's own network
// function, the host mirror) so that it can be exercised outside a page.

export interface OfflineConfig {
  site?: string;
  fid?: number;
  name?: string;
  seed?: string | null;
  localOnly?: boolean;
}

export interface EmulatorEnv {
  config: OfflineConfig;
  /** the backend's domain: requests whose address contains it are answered here */
  domain: string;
  storage: Storage | null;
  /** the page's network function as it was before the replacement */
  realFetch: ((input: RequestInfo | URL, init?: RequestInit) => Promise<Response>) | null;
  now: () => number;
  /** the start document the host gave the page (used when storage holds no document) */
  deskDoc?: string | null;
  /** hands a document text straight to the host (used when storage cannot hold it) */
  deskPut?: ((text: string) => void) | null;
  /** a synchronous GET for the first-run seed: status and text */
  getSync?: ((url: string) => { status: number; text: string }) | null;
  /** called after every stored save */
  onSaved?: () => void;
}

export const ACCESS_TOKEN = 'local-owner-access';
export const REFRESH_TOKEN = 'local-owner-refresh';
export const SESSION_SECONDS = 31536000;
export const NO_NETWORK = 'local-only build: no network';

export const LOCAL_USER = {
  id: 'offline-owner',
  aud: 'authenticated',
  role: 'authenticated',
  email: 'owner@local.invalid',
};

export function storageKeys(site: string) {
  const pre = 'fa-off-' + site + '-';
  return {
    data: pre + 'data',
    ver: pre + 'ver',
    pending: pre + 'pending',
    base: pre + 'base',
    conflicts: pre + 'conflicts',
    session: 'fa-session-v1',
  };
}

function read(storage: Storage | null, key: string): string | null {
  try {
    return storage ? storage.getItem(key) : null;
  } catch {
    return null;
  }
}

function write(storage: Storage | null, key: string, value: string): boolean {
  try {
    if (!storage) return false;
    storage.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

function remove(storage: Storage | null, key: string): void {
  try {
    storage?.removeItem(key);
  } catch {
    /* storage unavailable */
  }
}

/** A stored text when it is valid JSON, else null. */
function validJson(text: string | null | undefined): string | null {
  if (typeof text !== 'string' || text === '') return null;
  try {
    JSON.parse(text);
    return text;
  } catch {
    return null;
  }
}

function readInt(storage: Storage | null, key: string, dflt: number): number {
  const t = read(storage, key);
  if (t === null) return dflt;
  try {
    const n = JSON.parse(t);
    return typeof n === 'number' && Number.isFinite(n) ? Math.floor(n) : dflt;
  } catch {
    return dflt;
  }
}

const LARGE = 1 << 20;

function answer(body: unknown): Promise<Response> {
  const text = typeof body === 'string' ? body : JSON.stringify(body);
  const init = { status: 200, headers: { 'Content-Type': 'application/json' } };
  if (text.length < LARGE) return Promise.resolve(new Response(text, init));
  // A large answer (the whole document) is read straight from its text: encoding tens of
  // megabytes into a byte stream only for the caller to decode them again costs seconds.
  const res = new Response('', init);
  let used = false;
  const take = () => {
    if (used) return Promise.reject(new TypeError('body used already'));
    used = true;
    return Promise.resolve(text);
  };
  Object.defineProperties(res, {
    bodyUsed: { get: () => used },
    text: { value: take },
    json: { value: () => take().then((t) => JSON.parse(t)) },
    arrayBuffer: { value: () => take().then((t) => new TextEncoder().encode(t).buffer) },
    blob: { value: () => take().then((t) => new Blob([t], { type: 'application/json' })) },
  });
  return Promise.resolve(res);
}

/**
 * The document text of a save body in the form the application sends, {"data":DOC,"version":N},
 * when DOC is valid JSON; else null (the body is then read the general way).
 */
export function documentOfBody(body: string): string | null {
  const head = '{"data":';
  if (!body.startsWith(head)) return null;
  const tail = /,"version":-?\d+\}$/.exec(body.slice(-40));
  if (!tail) return null;
  const doc = body.slice(head.length, body.length - tail[0].length);
  return validJson(doc);
}

export function createEmulator(env: EmulatorEnv) {
  const cfg = env.config || {};
  const site = cfg.site || 'site';
  const fid = cfg.fid ?? 1;
  const name = cfg.name || 'البرنامج';
  const localOnly = cfg.localOnly === true;
  const keys = storageKeys(site);
  const storage = env.storage;

  // The document is held as JSON text: loads answer with it, saves replace it; nothing re-reads storage.
  let docText = validJson(read(storage, keys.data));
  let version = readInt(storage, keys.ver, 1);
  let pending = readInt(storage, keys.pending, 0);
  /** length of the shortest document text storage refused; longer ones are not tried again */
  let refusedLength = Infinity;

  if (docText === null) {
    if (cfg.seed && env.getSync) {
      try {
        const r = env.getSync(cfg.seed);
        if (r.status === 200 || r.status === 0) {
          const parsed = JSON.parse(r.text);
          const seeded = JSON.stringify(
            parsed && typeof parsed === 'object' && 'data' in parsed ? parsed.data : parsed,
          );
          docText = seeded;
          write(storage, keys.data, seeded);
          write(storage, keys.base, seeded);
        }
      } catch {
        /* no seed */
      }
    }
    // Storage lost the document, could never hold it, or holds an unreadable one: open on the
    // host's copy (the host checked it is JSON before handing it over).
    if (docText === null && typeof env.deskDoc === 'string' && env.deskDoc !== '') docText = env.deskDoc;
  }

  const onlineFirst = !localOnly && !cfg.seed && docText === null;

  if (!onlineFirst) {
    let session: { refresh?: unknown } | null = null;
    try {
      session = JSON.parse(read(storage, keys.session) || 'null');
    } catch {
      session = null;
    }
    if (!session || !session.refresh) {
      write(
        storage,
        keys.session,
        JSON.stringify({
          access: ACCESS_TOKEN,
          refresh: REFRESH_TOKEN,
          exp: env.now() + SESSION_SECONDS * 1000,
        }),
      );
    }
  }

  const log: string[] = [];

  function tokenAnswer() {
    return {
      access_token: ACCESS_TOKEN,
      refresh_token: REFRESH_TOKEN,
      token_type: 'bearer',
      expires_in: SESSION_SECONDS,
      user: LOCAL_USER,
    };
  }

  /** Stores a document given as JSON text (checked by the caller). */
  function save(text: string): void {
    docText = text;
    version += 1;
    pending += 1;
    write(storage, keys.ver, String(version));
    write(storage, keys.pending, String(pending));
    // Storage first, where it fits. A document storage refuses must still reach the host, and
    // no older copy may stay behind to be taken for the newest at the next start.
    const stored = text.length < refusedLength && write(storage, keys.data, text);
    if (!stored) {
      if (text.length < refusedLength) refusedLength = text.length;
      remove(storage, keys.data);
      try {
        env.deskPut?.(text);
      } catch {
        /* the host is gone; the document stays in memory */
      }
    }
    env.onSaved?.();
  }

  async function bodyText(input: RequestInfo | URL, init?: RequestInit): Promise<string> {
    if (init && init.body !== undefined && init.body !== null) {
      return typeof init.body === 'string' ? init.body : await new Response(init.body).text();
    }
    if (typeof Request !== 'undefined' && input instanceof Request) return await input.text();
    return '';
  }

  async function backend(
    url: string,
    method: string,
    input: RequestInfo | URL,
    init?: RequestInit,
  ): Promise<Response> {
    if (url.includes('/auth/v1/token')) return answer(tokenAnswer());
    if (url.includes('/auth/v1/user')) return answer(LOCAL_USER);
    if (url.includes('app_roles')) return answer([{ role: 'owner', factory_id: fid }]);
    if (url.includes('/factories')) return answer([{ id: fid, name }]);
    if (url.includes('factory_settings')) return answer([{ inv_tpl: 1 }]);
    if (url.includes('app_state')) {
      if (method === 'PATCH' || method === 'POST' || method === 'PUT') {
        const raw = await bodyText(input, init);
        // The application's own saves carry the document text as it is to be stored.
        const text = documentOfBody(raw);
        if (text !== null) save(text);
        else {
          let body: unknown = null;
          try {
            body = JSON.parse(raw);
          } catch {
            body = null;
          }
          const data = body && typeof body === 'object' ? (body as { data?: unknown }).data : undefined;
          if (data !== undefined) save(JSON.stringify(data));
        }
        return answer([{ version }]);
      }
      // A request for the version alone (select=version) is answered without the document.
      if (/[?&]select=version(&|$)/.test(url)) return answer([{ version }]);
      return answer('[{"data":' + (docText ?? '{}') + ',"version":' + version + '}]');
    }
    return answer([]);
  }

  function fetchLocal(input: RequestInfo | URL, init?: RequestInit): Promise<Response> {
    const url =
      typeof input === 'string' ? input : input instanceof URL ? input.href : (input as Request).url;
    const method = String(
      init?.method || (typeof input === 'object' && 'method' in input ? input.method : '') || 'GET',
    ).toUpperCase();
    const at = url.indexOf(env.domain);
    if (at >= 0) {
      log.push(method + ' ' + url.slice(at + env.domain.length));
      return backend(url, method, input, init);
    }
    if (localOnly && /^https?:/i.test(url)) return Promise.reject(new TypeError(NO_NETWORK));
    if (env.realFetch) return env.realFetch(input, init);
    return Promise.reject(new TypeError('offline'));
  }

  /** Pending count and version as they stand in storage. */
  function status() {
    return { pending: readInt(storage, keys.pending, 0), version: readInt(storage, keys.ver, 1) };
  }

  return {
    fetch: fetchLocal,
    log,
    status,
    keys,
    localOnly,
    onlineFirst,
    /** whether a document is held (in storage or memory) */
    hasDoc: () => docText !== null,
  };
}

export type Emulator = ReturnType<typeof createEmulator>;
