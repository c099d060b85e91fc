// The save queue: an edit is a function of the whole document. A queued edit shows at once and
// is sent in the background, one at a time, each with an optimistic check of the version it was
// made on; a conflict reloads and re-applies the edit, a lost connection retries with a growing wait.
import type { Doc, Edit } from '../core/doc';
import { attribute, checkEdit } from '../core/guard';
import type { Loader } from './loading';
import { rows, type SignIn } from './signin';
import type { StateBox } from './state';
import { T } from './texts';

export interface SaveQueueDeps {
  /** called once, with the first queued edit: the page asks before leaving while edits wait */
  installLeaveGuard?: () => void;
  /**
   * The local backend of this page, when it takes the document object itself: the new version, or
   * null when `expected` is no longer the stored version. Without it saves go over the wire.
   */
  saveLocal?: (doc: Doc, expected: number) => number | null;
}

/** How long the queue waits for more edits before it sends them. */
export const SAVE_DELAY = 1500;
/** Conflicts in a row after which the queue gives up. */
const MAX_CONFLICTS = 6;
/** Network failures in a row after which the queue gives up; the n-th retry waits n × RETRY_STEP. */
const MAX_FAILURES = 6;
const RETRY_STEP = 3000;

const NETWORK = /fetch|Failed|network|Load failed|aborted|NetworkError|timeout/i;

export const errText = (e: unknown): string =>
  e instanceof Error ? e.message : typeof e === 'string' ? e : '';

export function createSaveQueue(deps: SaveQueueDeps, signin: SignIn, loader: Loader, state: StateBox) {
  let queue: Edit[] = [];
  // The documents the queued edits made, one per edit, in order, starting from `madeOn`. While the
  // base is still `madeOn`, the shown document and the one a save sends are these very objects:
  // replaying the queue would give equal documents as new objects, and every screen would then
  // recompute what it derives from them (seconds of work on a large document, at each save).
  let made: Doc[] = [];
  let madeOn: Doc | null = null;
  let failures = 0;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let running: Promise<boolean> | null = null;
  let guarded = false;

  /** True while `made` holds what the queue makes of the current base. */
  const madeHolds = (): boolean =>
    madeOn !== null && madeOn === loader.base() && made.length === queue.length;

  /** The shown document: the base with every queued edit applied; an edit that throws keeps the previous one. */
  function rebuild(): void {
    const base = loader.base();
    if (!base) return;
    if (madeHolds()) {
      const d = made.length ? made[made.length - 1] : base;
      const now = state.get();
      if (now.doc !== d || now.version !== loader.version()) state.set({ doc: d, version: loader.version() });
      return;
    }
    try {
      let d = base;
      const out: Doc[] = [];
      for (const e of queue) {
        d = e(d);
        out.push(d);
      }
      made = out;
      madeOn = base;
      state.set({ doc: d, version: loader.version() });
    } catch {
      /* the previous shown document stays */
      made = [];
      madeOn = null;
    }
  }

  /** Queue an edit: it shows at once and is saved in the background. */
  function up(edit: Edit, noAttribution = false): void {
    const base = loader.base();
    const role = loader.role();
    const { doc, user } = state.get();
    if (!base || !doc || !role || role === 'viewer') return;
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
        state.set({ msg: refusal === 'adder' ? T.guardAdder : T.guardPrices });
        return;
      }
    }
    // Applying to the shown document equals replaying the whole queue on the base.
    const shown = queued(doc);
    const chained = madeHolds() && doc === (made.length ? made[made.length - 1] : madeOn);
    queue.push(queued);
    if (chained) made.push(shown);
    else madeOn = null;
    state.set({ doc: shown, saving: true });
    for (const text of lines.slice(0, 6)) signin.rpc('log_action', { p_text: text }).catch(() => {});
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
      // Edits left over wait for a retry: still not saved.
      if (state.get().saving !== queue.length > 0) state.set({ saving: queue.length > 0 });
    });
    return running;
  }

  async function runOnce(): Promise<boolean> {
    if (!state.get().saving) state.set({ saving: true });
    try {
      await loader.load();
      rebuild();
      let conflicts = 0;
      let base = loader.base();
      while (queue.length && base) {
        const version = loader.version();
        const edit = queue[0];
        // The document already shown for this edit, when it was made on this base.
        const reuse = madeHolds() && made.length > 0;
        const result = reuse ? made[0] : edit(base);
        let answer: unknown[] | null;
        if (deps.saveLocal) {
          // The local backend takes the document as it is: no text of the whole document is made.
          const v = deps.saveLocal(result, version);
          answer = v === null ? [] : [{ version: v }];
        } else {
          const res = await signin.api(
            '/rest/v1/app_state?id=eq.' + loader.fid() + '&version=eq.' + version,
            {
              method: 'PATCH',
              prefer: 'return=representation',
              // Written out by hand so that the document text is made once and can be stored as it is.
              body: '{"data":' + JSON.stringify(result) + ',"version":' + (version + 1) + '}',
            },
          );
          if (!res.ok) throw new Error(T.saveFailed);
          answer = await rows(res);
        }
        if (answer && answer.length) {
          const v = Number((answer[0] as { version?: unknown }).version);
          loader.confirm(result, Number.isFinite(v) ? v : version + 1);
          queue.shift();
          if (reuse) {
            made.shift();
            madeOn = result;
          } else madeOn = null;
          failures = 0;
          conflicts = 0;
          rebuild();
          if (state.get().msg) state.set({ msg: '' });
        } else {
          conflicts += 1;
          if (conflicts > MAX_CONFLICTS) throw new Error(T.conflict);
          await loader.load();
          rebuild();
        }
        base = loader.base();
      }
      return true;
    } catch (e) {
      const text = errText(e);
      const network = NETWORK.test(text);
      if (network) failures += 1;
      if (network && failures < MAX_FAILURES) {
        state.set({ msg: T.retrying });
        clearTimeout(timer);
        timer = setTimeout(() => void saveLoop(), RETRY_STEP * failures);
        return false;
      }
      state.set({ msg: network ? T.gaveUp : text || T.saveError });
      queue = [];
      made = [];
      madeOn = null;
      await loader.reloadAll();
      rebuild();
      return false;
    }
  }

  return {
    up,
    rebuild,
    /** Sends queued edits at once; true when nothing is left unsaved. */
    async flush(): Promise<boolean> {
      clearTimeout(timer);
      if (running) await running;
      if (!queue.length) return true;
      const ok = await saveLoop();
      return ok && !queue.length;
    },
    /** Drops every waiting edit unsaved, and the planned save. */
    clear(): void {
      queue = [];
      made = [];
      madeOn = null;
      clearTimeout(timer);
      if (!running) state.set({ saving: false });
    },
    /** No save running and none waiting: a background load cannot overtake an edit. */
    idle: (): boolean => !running && !queue.length,
    length: (): number => queue.length,
    failures: (): number => failures,
  };
}
