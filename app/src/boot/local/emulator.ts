// The local backend: answers the application's backend requests from local storage, so the program
// works with no network. Built as a factory over its surroundings (storage, the page's own network
// function, the host mirror) so that it can be exercised outside a page.
//
// Within the page the save queue can hand it the document object itself (saveDoc) instead of the
// wire form: a large document is then never written out as text on a save. It goes to local storage
// while it fits; beyond that the host mirror takes the object and hands over only what changed.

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
  /** the start document the host gives the page (used when storage holds no document), or its promise */
  deskDoc?: string | null | Promise<string | null>;
  /** hands a document text straight to the host (used when storage cannot hold it) */
  deskPut?: ((text: string) => void) | null;
  /** hands a document object to the host, which takes what changed since the last one */
  deskPutDoc?: ((doc: object) => void) | null;
  /** called once the start document is taken: the surroundings drop their reference to its text */
  deskTaken?: (() => void) | null;
  /** tells the host mirror the parsed start document: the host holds exactly this */
  deskBase?: ((doc: object) => void) | null;
  /** a synchronous GET for the first-run seed: status and text */
  getSync?: ((url: string) => { status: number; text: string }) | null;
  /** called after every stored save */
  onSaved?: () => void;
  /** document requests wait for this (after a damaged start, until the user has chosen) */
  gate?: Promise<unknown> | null;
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
/**
 * Longer document texts are not offered to local storage: WebKit keeps 5 MB per origin, counted as
 * two bytes a character once a text holds Arabic.
 */
export const STORAGE_FITS = 2_000_000;

function answer(body: unknown): Promise<Response> {
  const text = typeof body === 'string' ? body : JSON.stringify(body);
  const init = { status: 200, headers: { 'Content-Type': 'application/json' } };
  if (text.length < LARGE) return Promise.resolve(new Response(text, init));
  return Promise.resolve(
    lazyResponse(
      () => text,
      () => JSON.parse(text),
    ),
  );
}

/**
 * A response read straight from what it holds: encoding tens of megabytes into a byte stream only
 * for the caller to decode them again costs seconds, and a document already held as an object is
 * not written out and parsed again.
 */
function lazyResponse(text: () => string, value: () => unknown): Response {
  const res = new Response('', { status: 200, headers: { 'Content-Type': 'application/json' } });
  let used = false;
  const take = <T>(f: () => T): Promise<T> => {
    if (used) return Promise.reject(new TypeError('body used already'));
    used = true;
    try {
      return Promise.resolve(f());
    } catch (e) {
      return Promise.reject(e);
    }
  };
  Object.defineProperties(res, {
    bodyUsed: { get: () => used },
    text: { value: () => take(text) },
    json: { value: () => take(value) },
    arrayBuffer: { value: () => take(() => new TextEncoder().encode(text()).buffer) },
    blob: { value: () => take(() => new Blob([text()], { type: 'application/json' })) },
  });
  return res;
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

  // The document is held as JSON text, as an object, or both: loads answer with it, saves replace
  // it; nothing re-reads storage. A document the host gave is parsed once, on the first load.
  const storedText = read(storage, keys.data);
  let docText = validJson(storedText);
  const storedAtStart = docText !== null;
  // A stored document that does not read as JSON is read this once: the page opens on the host's
  // copy, and the text leaves storage, so that the start-up script never hands it to the host (which
  // refuses it, and the hand-over would be retried for as long as the page is open).
  const unreadable = docText === null && typeof storedText === 'string' && storedText !== '';
  if (unreadable) remove(storage, keys.data);
  let docObj: object | null = null;
  /** the held text is the host's start document: once parsed, the host mirror learns the object */
  let fromDesk = false;
  let version = readInt(storage, keys.ver, 1);
  let pending = readInt(storage, keys.pending, 0);
  /** length of the shortest document text storage refused; longer ones are not tried again */
  let refusedLength = Infinity;
  /** the document no longer goes to storage: saves hand the object to the host mirror */
  let large = false;
  /** resolves once the host's start document has come, when the page opens on it */
  let ready: Promise<void> = Promise.resolve();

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
    const opened = (text: string | null) => {
      if (docText === null && typeof text === 'string' && text !== '') {
        docText = text;
        fromDesk = true;
        if (text.length > STORAGE_FITS) large = true;
      }
    };
    const desk = env.deskDoc;
    if (desk && typeof desk === 'object' && typeof desk.then === 'function') {
      ready = desk.then(opened, () => undefined);
    } else opened((desk as string | null | undefined) ?? null);
  }

  // After a damaged start the document is the one the user chooses (adopt), before any answer.
  if (env.gate) ready = Promise.all([ready, env.gate]).then(() => undefined);

  const onlineFirst = !localOnly && !cfg.seed && docText === null && !env.deskDoc;
  // The start text is held once, here, and only until it is parsed: the surroundings let it go.
  try {
    env.deskDoc = null;
    env.deskTaken?.();
  } catch {
    /* a read-only surrounding */
  }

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
  if (unreadable) log.push('DROPPED an unreadable stored document of ' + storedText.length + ' characters');

  function tokenAnswer() {
    return {
      access_token: ACCESS_TOKEN,
      refresh_token: REFRESH_TOKEN,
      token_type: 'bearer',
      expires_in: SESSION_SECONDS,
      user: LOCAL_USER,
    };
  }

  /** The held document as an object, parsed once. */
  function heldObject(): object | null {
    if (docObj === null && docText !== null) {
      docObj = JSON.parse(docText) as object;
      if (fromDesk) {
        fromDesk = false;
        try {
          env.deskBase?.(docObj);
        } catch {
          /* no host mirror */
        }
      }
      // A large text is not kept beside its object: the document is held once.
      if (large) docText = null;
    }
    return docObj;
  }

  function heldText(): string {
    if (docText === null && docObj !== null) return JSON.stringify(docObj);
    return docText ?? '{}';
  }

  /** Stores a document given as JSON text (checked by the caller); true when storage took it. */
  function save(text: string): boolean {
    docText = text;
    docObj = null;
    fromDesk = false;
    version += 1;
    pending += 1;
    write(storage, keys.ver, String(version));
    write(storage, keys.pending, String(pending));
    // Storage first, where it fits. A document storage refuses must still reach the host, and
    // no older copy may stay behind to be taken for the newest at the next start.
    const stored =
      text.length < refusedLength && text.length <= STORAGE_FITS && write(storage, keys.data, text);
    if (!stored) {
      if (text.length < refusedLength) refusedLength = Math.min(text.length, STORAGE_FITS + 1);
      remove(storage, keys.data);
      try {
        env.deskPut?.(text);
      } catch {
        /* the host is gone; the document stays in memory */
      }
    }
    env.onSaved?.();
    return stored;
  }

  /**
   * Stores a document the page hands over as an object, made on `expected`: the new version, or
   * null when another save came first (the same conflict a versioned PATCH meets).
   */
  function saveDoc(doc: object, expected: number): number | null {
    // Logged as the request it stands for.
    log.push('PATCH /rest/v1/app_state?id=eq.' + fid + '&version=eq.' + expected);
    if (expected !== version) return null;
    if (!large) {
      // While it fits, storage stays the first place: the text is made and stored as before.
      const text = JSON.stringify(doc);
      if (text.length <= STORAGE_FITS && text.length < refusedLength) {
        // Storage refused it: the text went to the host whole; from now on objects go.
        if (!save(text)) large = true;
        docObj = doc;
        return version;
      }
      large = true;
    }
    docText = null;
    docObj = doc;
    fromDesk = false;
    version += 1;
    pending += 1;
    write(storage, keys.ver, String(version));
    write(storage, keys.pending, String(pending));
    remove(storage, keys.data);
    try {
      if (env.deskPutDoc) env.deskPutDoc(doc);
      else env.deskPut?.(JSON.stringify(doc));
    } catch {
      /* the host is gone; the document stays in memory */
    }
    env.onSaved?.();
    return version;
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
      await ready;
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
      if (docText !== null && docText.length < LARGE) {
        return answer('[{"data":' + docText + ',"version":' + version + '}]');
      }
      const v = version;
      return Promise.resolve(
        lazyResponse(
          () => '[{"data":' + heldText() + ',"version":' + v + '}]',
          () => [{ data: heldObject() ?? {}, version: v }],
        ),
      );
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
    hasDoc: () => docText !== null || docObj !== null,
    saveDoc,
    /** resolves when the start document is there (or known to be missing) */
    ready: () => ready,
    /** whether storage held a readable document when the emulator started */
    storedAtStart,
    /** makes a text (checked by the caller) the document: the user chose it after a damaged start */
    adopt: (text: string) => void save(text),
  };
}

export type Emulator = ReturnType<typeof createEmulator>;
