// Loading: the user's role and factory, then the factory's document with its version. The base
// document is the one the backend last confirmed; a load replaces it only with a newer version.
import { loadDoc, type Doc } from '../core/doc';
import { readKey, writeKey } from './deviceStorage';
import { rows, type SignIn } from './signin';
import type { StateBox } from './state';
import { T } from './texts';

export interface LoaderDeps {
  storage: Storage | null;
  /** called with every document that becomes the base document */
  onLoaded?: (doc: Doc) => void;
  /** start with this document and role, already loaded */
  initial?: { doc: Doc; role: string; version: number };
}

/** Local storage key of the factory the owner looked at last. */
const FACTORY_KEY = 'fa-fid';

/**
 * `show` is called whenever the base document changes, to show it with the edits still waiting.
 */
export function createLoader(deps: LoaderDeps, signin: SignIn, state: StateBox, show: () => void) {
  const init = deps.initial;
  let base: Doc | null = init?.doc ?? null;
  let version = init?.version ?? 0;
  let loadedFid = init ? 1 : 0;
  let role = init?.role ?? '';
  let fid = 1;

  /** The role and the factories, once per sign-in; the owner chooses the factory, the others have one. */
  async function loadRole(): Promise<void> {
    const r = await signin.api('/rest/v1/app_roles?select=role,factory_id');
    if (!r.ok) throw new Error(T.rolesFailed);
    const list = (await rows(r)) ?? [];
    if (!list.length) throw new Error(T.noAccess);
    const row = list[0] as { role?: unknown; factory_id?: unknown };
    let factories: { id: number; name: string }[] = [];
    try {
      const f = await signin.api('/rest/v1/factories?select=id,name&order=id');
      factories = f.ok ? (((await rows(f)) ?? []) as { id: number; name: string }[]) : [];
    } catch {
      factories = [];
    }
    factories = factories.filter((x) => x && (Number(x.id) === 1 || Number(x.id) === 2));
    const newRole = String(row.role ?? '');
    if (newRole === 'owner') {
      const stored = Number(readKey(deps.storage, FACTORY_KEY));
      fid = factories.some((x) => Number(x.id) === stored)
        ? stored
        : factories.length
          ? Number(factories[0].id)
          : 1;
    } else {
      fid = Number(row.factory_id);
    }
    role = newRole;
    state.set({ role, fid, factories, factoryName: factories.find((x) => Number(x.id) === fid)?.name ?? '' });
  }

  async function load(): Promise<void> {
    if (!role) await loadRole();
    // A cheap look at the version first: the whole document only travels when it is newer.
    if (base && loadedFid === fid) {
      const probe = await signin.api('/rest/v1/app_state?id=eq.' + fid + '&select=version');
      const list = probe.ok ? await rows(probe) : null;
      const v = list && list.length ? Number((list[0] as { version?: unknown }).version) : NaN;
      if (Number.isFinite(v) && v <= version) return;
    }
    const res = await signin.api('/rest/v1/app_state?id=eq.' + fid + '&select=data,version');
    if (!res.ok) throw new Error(T.loadFailed);
    const list = await rows(res);
    if (!list || !list.length) throw new Error(T.noRow);
    const row = list[0] as { data?: unknown; version?: unknown };
    const v = Number(row.version) || 0;
    if (base && loadedFid === fid && v <= version) return;
    base = loadDoc(row.data);
    version = v;
    loadedFid = fid;
    show();
    deps.onLoaded?.(base);
  }

  return {
    load,
    /** Loads the document whatever its version; when that fails the version held stays. */
    async reloadAll(): Promise<void> {
      const held = version;
      version = 0;
      try {
        await load();
      } catch {
        version = held;
      }
    },
    base: () => base,
    version: () => version,
    role: () => role,
    fid: () => fid,
    /** The backend stored `doc` as `v`: it becomes the base document. */
    confirm(doc: Doc, v: number): void {
      base = doc;
      version = v;
    },
    /** A new sign-in: the role and the factory are asked again on the next load. */
    forgetRole(): void {
      role = '';
    },
    /** Signed out: nothing of the last user stays. */
    forget(): void {
      role = '';
      base = null;
      loadedFid = 0;
    },
    /** The owner turns to another factory, also on the next start; the next load fetches its document. */
    select(id: number): void {
      fid = id;
      writeKey(deps.storage, FACTORY_KEY, String(id));
    },
  };
}

export type Loader = ReturnType<typeof createLoader>;
