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
  /**
   * The factory server's address (set on the device by the owner): the online-capable mode. Backend
   * requests go there while it answers and are answered here while it does not.
   */
  hub?: string | null;
}

export interface EmulatorEnv {
  config: OfflineConfig;
  /** the backend's domain: requests whose address contains it are answered here */
  domain: string;
  storage: Storage | null;
  /** the page's network function as it was before the replacement */
  realFetch: ((input: RequestInfo | URL, init?: RequestInit) => Promise<Response>) | null;
  now: () => number;
  /**
   * the start document the host gives the page (used when storage holds no document), or its
   * promise: its text, or, for a text too long for storage, the object the page parsed it into
   */
  deskDoc?: DeskDoc | Promise<DeskDoc>;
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
  /** whether the machine reports being online (online-capable mode) */
  online?: () => boolean;
  /** a synchronisation with the factory server made this the document (online-capable mode) */
  onSynced?: (doc: object, version: number) => void;
  /** how long a request to the factory server may take before the server counts as unreachable */
  hubTimeout?: number;
  /** the record-level merge (the page global __faMerge) */
  merge?: MergeFn | null;
  /** where texts too long for local storage are kept (the page's IndexedDB) */
  bigStore?: BigStore | null;
}

/** A store of long texts by key (IndexedDB in the page). */
export interface BigStore {
  get(key: string): Promise<string | null>;
  /** resolves true once the text is stored */
  put(key: string, text: string): Promise<boolean>;
  remove(key: string): Promise<void>;
}

export type DeskDoc = string | object | null;

export type MergeFn = (
  base: unknown,
  local: unknown,
  hosted: unknown,
) => { doc: object; conflicts: { coll: string; id: unknown; label: string }[] };

/** One entry of the list of records edited in two places. */
export interface ReviewEntry {
  coll: string;
  id: unknown;
  label: string;
  /** UTC date of the synchronisation, YYYY-MM-DD */
  at: string;
}

/** A login or renewal the factory server could not be asked about. */
export const HUB_OFFLINE = 'لا يوجد اتصال بسيرفر المصنع';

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
    /** the factory server's last answers to the role and factory lists, for working offline */
    roles: pre + 'roles',
    factories: pre + 'factories',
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
/** A mark on the page's timeline for the benchmarks; nothing where there is none. */
function mark(name: string): void {
  try {
    performance.mark(name);
  } catch {
    /* no performance timeline */
  }
}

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
 * not written out and parsed again. Small answers are read this way too: a byte stream's reads
 * resolve in tasks of their own, and each of the session's first requests (token, role, factories,
 * document) then waited behind whatever the starting page did meanwhile.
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
  const hub = !cfg.hub ? null : cfg.hub.replace(/\/+$/, '');
  const localOnly = cfg.localOnly === true && !hub;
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
    const opened = (got: DeskDoc) => {
      if (docText !== null || docObj !== null) return;
      if (typeof got === 'string' && got !== '') {
        docText = got;
        fromDesk = true;
        if (got.length > STORAGE_FITS) large = true;
      } else if (got !== null && typeof got === 'object') {
        docObj = got;
        fromDesk = true;
        large = true;
      }
    };
    const desk = env.deskDoc;
    // A parsed document never has a function in it: only a promise has `then`.
    if (desk && typeof (desk as { then?: unknown }).then === 'function') {
      ready = (desk as Promise<DeskDoc>).then(opened, () => undefined);
    } else opened((desk as DeskDoc | undefined) ?? null);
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

  // With the factory server the login is a real one: no local session is made up.
  if (!onlineFirst && !hub) {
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
      mark('kest-doc-parsed');
      // A large text is not kept beside its object: the document is held once.
      if (large) docText = null;
    }
    if (fromDesk && docObj !== null) {
      fromDesk = false;
      try {
        env.deskBase?.(docObj);
      } catch {
        /* no host mirror */
      }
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

  // ---- The factory server (online-capable mode) ----
  //
  // While the server answers, backend requests go to it unchanged and the document it confirms is
  // kept here as the local document and the base. While it does not, this backend answers from the
  // device; the saves made then are merged back record by record when it answers again. A request
  // that fails to reach it marks it unreachable for a while, so the page does not wait on it at
  // every request; the application's own reloads (every 15 s) try it again.

  const baseRaw = hub ? validJson(read(storage, keys.base)) : null;
  let baseObj: object | null = null;
  let baseText: string | null = baseRaw;
  // A base too long for local storage is kept in the big store; storage then holds its length
  // under "-base-big", written once the text is stored, so a restarted page still merges deletions.
  const bigKey = keys.base + '-big';
  let bigBase = hub !== null && baseRaw === null && env.bigStore ? readInt(storage, bigKey, 0) : 0;
  let bigWrites = Promise.resolve();
  let hubDown = 0;
  let syncing: Promise<boolean> | null = null;
  const RETRY_HUB = 10000;

  const heldBase = async (): Promise<object | null> => {
    if (baseObj === null && baseText === null && bigBase > 0) {
      await bigWrites;
      const text = await env.bigStore!.get(keys.base).catch(() => null);
      // Only the text whose storing finished (the length noted after it): else no base.
      if (text !== null && text.length === bigBase && baseObj === null) baseText = text;
      else bigBase = 0;
    }
    if (baseObj === null && baseText !== null) {
      try {
        baseObj = JSON.parse(baseText) as object;
      } catch {
        baseText = null;
      }
    }
    return baseObj;
  };

  /** Local changes the server has not had: saves made here, or a document never merged with it. */
  const unsynced = () =>
    pending > 0 ||
    (baseText === null && baseObj === null && bigBase === 0 && (docText !== null || docObj !== null));

  /** Keeps a document the server confirmed (or a merge made) as the local document, without a save. */
  function keepDoc(text: string | null, obj: object | null): void {
    docObj = obj;
    docText = text;
    fromDesk = false;
    const t = text ?? JSON.stringify(obj);
    if (!(t.length <= STORAGE_FITS && t.length < refusedLength && write(storage, keys.data, t))) {
      remove(storage, keys.data);
      try {
        if (obj && env.deskPutDoc) env.deskPutDoc(obj);
        else env.deskPut?.(t);
      } catch {
        /* the host is gone */
      }
    }
  }

  function keepBase(obj: object, text: string | null): void {
    baseObj = obj;
    const t = text ?? JSON.stringify(obj);
    baseText = t;
    const small = t.length <= STORAGE_FITS && write(storage, keys.base, t);
    if (!small) remove(storage, keys.base);
    const big = env.bigStore;
    if (!big) return;
    // In order: an older text never lands after a newer one.
    remove(storage, bigKey);
    bigBase = 0;
    bigWrites = bigWrites.then(async () => {
      if (small) return big.remove(keys.base).catch(() => undefined);
      if (baseText !== t) return; // a newer base came meanwhile
      if (await big.put(keys.base, t).catch(() => false)) {
        if (baseText === t) {
          write(storage, bigKey, String(t.length));
          bigBase = t.length;
        }
      }
    });
  }

  function setVersion(v: number, p: number): void {
    version = v;
    pending = p;
    write(storage, keys.ver, String(version));
    write(storage, keys.pending, String(pending));
  }

  function readReview(): ReviewEntry[] {
    try {
      const v = JSON.parse(read(storage, keys.conflicts) || '[]');
      return Array.isArray(v) ? v : [];
    } catch {
      return [];
    }
  }

  /** Adds entries to the review list; the first entry of a record (collection and id) stays. */
  function addReview(list: { coll: string; id: unknown; label: string }[]): void {
    const at = new Date(env.now()).toISOString().slice(0, 10);
    const all = [...readReview(), ...list.map((c) => ({ coll: c.coll, id: c.id, label: c.label, at }))];
    const seen = new Set<string>();
    const kept = all.filter((e) => {
      const k = e.coll + '\u0000' + String(e.id);
      if (seen.has(k)) return false;
      seen.add(k);
      return true;
    });
    write(storage, keys.conflicts, JSON.stringify(kept));
  }

  /** Removes every entry of one record from the review list ("تم الاطلاع"). */
  function seenReview(coll: string, id: unknown): ReviewEntry[] {
    const kept = readReview().filter((e) => !(e.coll === coll && String(e.id) === String(id)));
    write(storage, keys.conflicts, JSON.stringify(kept));
    return kept;
  }

  const isOnline = () => (env.online ? env.online() : true);

  /** The request sent to the server, or null when the server cannot be reached. */
  async function toHub(
    path: string,
    method: string,
    headers: HeadersInit | undefined,
    body?: BodyInit | null,
  ) {
    if (!hub || !env.realFetch || !isOnline()) return null;
    if (hubDown && env.now() - hubDown < RETRY_HUB) return null;
    const ctl = typeof AbortController !== 'undefined' ? new AbortController() : null;
    const wait = env.hubTimeout ?? (path.includes('app_state') ? 120000 : 15000);
    const timer = ctl ? setTimeout(() => ctl.abort(), wait) : undefined;
    try {
      const res = await env.realFetch(hub + path, {
        method,
        headers,
        body: body ?? undefined,
        signal: ctl?.signal,
      });
      // A proxy in between that cannot reach the server answers for it.
      if (res.status === 502 || res.status === 503 || res.status === 504) throw new Error('unreachable');
      hubDown = 0;
      return res;
    } catch {
      hubDown = env.now();
      return null;
    } finally {
      clearTimeout(timer);
    }
  }

  async function rowsOf(res: Response): Promise<{ text: string; rows: unknown[] | null }> {
    const text = await res.text();
    try {
      const j = JSON.parse(text);
      return { text, rows: Array.isArray(j) ? j : null };
    } catch {
      return { text, rows: null };
    }
  }

  /**
   * Merges the local document with the server's and saves the result there. Saves made here while
   * it runs are kept: they are laid over the merged document and stay pending for the next round.
   */
  function sync(headers: HeadersInit | undefined): Promise<boolean> {
    if (syncing) return syncing;
    syncing = (async () => {
      await ready;
      const merge = env.merge;
      if (!merge) throw new Error('merge');
      const atStart = pending;
      const localStart = heldObject() ?? {};
      const got = await toHub('/rest/v1/app_state?id=eq.' + fid + '&select=data,version', 'GET', headers);
      if (!got || !got.ok) throw new Error('get');
      const list = (await rowsOf(got)).rows;
      if (!list || !list.length) throw new Error('empty');
      const row = list[0] as { data?: unknown; version?: unknown };
      const hv = Number(row.version) || 1;
      // No stored base: nothing hosted counts as deleted here (the merge takes none).
      const { doc: merged, conflicts } = merge(await heldBase(), localStart, row.data ?? {});
      const mergedText = JSON.stringify(merged);
      const put = await toHub(
        '/rest/v1/app_state?id=eq.' + fid + '&version=eq.' + hv,
        'PATCH',
        { ...headersOf(headers), Prefer: 'return=representation' },
        '{"data":' + mergedText + ',"version":' + (hv + 1) + '}',
      );
      if (!put || !put.ok) throw new Error('save');
      const saved = (await rowsOf(put)).rows;
      if (!saved || !saved.length) throw new Error('save');
      const nv = Number((saved[0] as { version?: unknown }).version) || hv + 1;
      keepBase(merged, mergedText);
      if (pending > atStart) {
        // Saved here meanwhile: what changed since the start goes over the merged document.
        const now = heldObject() ?? {};
        const rebased = merge(localStart, now, merged).doc;
        keepDoc(null, rebased);
        setVersion(nv, pending - atStart);
      } else {
        keepDoc(mergedText, merged);
        setVersion(nv, 0);
      }
      if (conflicts.length) addReview(conflicts);
      env.onSaved?.();
      try {
        env.onSynced?.(heldObject() ?? {}, version);
      } catch {
        /* the page's own trouble */
      }
      return true;
    })()
      .catch(() => false)
      .finally(() => {
        syncing = null;
      });
    // Saves made while it ran go in the next round.
    void syncing.then((ok) => {
      if (ok && pending > 0) setTimeout(() => void sync(headers), 0);
    });
    return syncing;
  }

  function headersOf(h: HeadersInit | undefined): Record<string, string> {
    const out: Record<string, string> = {};
    if (!h) return out;
    new Headers(h).forEach((v, k) => (out[k] = v));
    return out;
  }

  /** Remembers a list the server gave (roles, factories) for the hours it cannot be reached. */
  async function cached(key: string, res: Response | null): Promise<Response> {
    if (res && res.ok) {
      const text = await res.text();
      write(storage, key, text);
      return new Response(text, { status: res.status, headers: { 'Content-Type': 'application/json' } });
    }
    if (res) return res;
    const kept = validJson(read(storage, key));
    if (kept !== null) return answer(kept);
    return Promise.reject(new TypeError('Failed to fetch: ' + HUB_OFFLINE));
  }

  function refused(text: string, status = 400): Promise<Response> {
    return Promise.resolve(
      new Response(JSON.stringify({ error_description: text, message: text }), {
        status,
        headers: { 'Content-Type': 'application/json' },
      }),
    );
  }

  async function viaHub(
    url: string,
    path: string,
    method: string,
    input: RequestInfo | URL,
    init?: RequestInit,
  ) {
    const headers =
      init?.headers ??
      (typeof Request !== 'undefined' && input instanceof Request ? input.headers : undefined);
    const raw = method === 'GET' || method === 'HEAD' ? undefined : await bodyText(input, init);
    if (url.includes('/auth/v1/token')) {
      const res = await toHub(path, method, headers, raw);
      if (res) return res;
      // Offline: the session already held on this device is renewed for a short while; a new
      // login needs the server, which checks the password.
      let body: { refresh_token?: unknown } = {};
      try {
        body = JSON.parse(raw || '{}');
      } catch {
        body = {};
      }
      let held: { access?: string; refresh?: string } | null = null;
      try {
        held = JSON.parse(read(storage, keys.session) || 'null');
      } catch {
        held = null;
      }
      if (url.includes('grant_type=refresh_token') && held?.refresh && held.refresh === body.refresh_token) {
        return answer({
          access_token: held.access,
          refresh_token: held.refresh,
          token_type: 'bearer',
          expires_in: 300,
        });
      }
      return refused(HUB_OFFLINE);
    }
    if (url.includes('app_roles')) return cached(keys.roles, await toHub(path, method, headers));
    if (url.includes('/factories')) return cached(keys.factories, await toHub(path, method, headers));
    if (url.includes('app_state')) {
      await ready;
      const writing = method === 'PATCH' || method === 'POST' || method === 'PUT';
      if (writing) {
        if (!unsynced() && !syncing) {
          const res = await toHub(path, method, headers, raw);
          if (res) {
            if (!res.ok) return res;
            const { text, rows } = await rowsOf(res);
            if (rows && rows.length) {
              const doc = documentOfBody(raw ?? '');
              const v = Number((rows[0] as { version?: unknown }).version);
              if (doc !== null && Number.isFinite(v) && pending === 0) {
                const obj = JSON.parse(doc) as object;
                keepDoc(doc, obj);
                keepBase(obj, doc);
                setVersion(v, 0);
                env.onSaved?.();
              }
            }
            return new Response(text, {
              status: res.status,
              headers: { 'Content-Type': 'application/json' },
            });
          }
        }
        // Kept on the device; merged with the server's copy when it answers.
        const answerLocal = await backend(url, method, input, { ...init, body: raw });
        if (!syncing) void sync(headers);
        return answerLocal;
      }
      if (unsynced()) {
        if (syncing || (await sync(headers)) === false) return backend(url, method, input, init);
        return backend(url, method, input, init);
      }
      if (syncing) return backend(url, method, input, init);
      const res = await toHub(path, method, headers);
      if (!res) return backend(url, method, input, init);
      if (!res.ok || /[?&]select=version(&|$)/.test(url)) return res;
      const { text, rows } = await rowsOf(res);
      const row = rows && rows.length ? (rows[0] as { data?: unknown; version?: unknown }) : null;
      if (row && row.data && typeof row.data === 'object' && pending === 0 && !syncing) {
        // The server's copy is the device's copy and the base from now on.
        const obj = row.data as object;
        keepDoc(null, obj);
        keepBase(obj, null);
        setVersion(Number(row.version) || 1, 0);
        env.onSaved?.();
      }
      return new Response(text, { status: res.status, headers: { 'Content-Type': 'application/json' } });
    }
    const res = await toHub(path, method, headers, raw);
    if (res) return res;
    if (url.includes('/rest/v1/rpc/')) return refused(HUB_OFFLINE, 503);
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
      const path = url.slice(at + env.domain.length);
      log.push(method + ' ' + path);
      if (hub) return viaHub(url, path, method, input, init);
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
    /** the factory server's address in the online-capable mode, else null */
    hub,
    /** merges the local document with the server's now (the page global __faSync) */
    sync: () => {
      let held: { access?: string } | null = null;
      try {
        held = JSON.parse(read(storage, keys.session) || 'null');
      } catch {
        held = null;
      }
      return sync(
        held?.access
          ? { Authorization: 'Bearer ' + held.access, 'Content-Type': 'application/json' }
          : undefined,
      );
    },
    /** the list of records edited in two places */
    review: readReview,
    /** "تم الاطلاع": the record leaves the review list; the list left */
    seen: seenReview,
    /** makes a text (checked by the caller) the document: the user chose it after a damaged start */
    adopt: (text: string) => void save(text),
  };
}

export type Emulator = ReturnType<typeof createEmulator>;
