// The local backend with a factory server: passing requests to it, working on when it cannot be
// reached, and merging back record by record when it answers again.
import { describe, expect, it, vi } from 'vitest';
import { memoryStorage } from '../../../test/memoryStorage';
import { mergeDocs } from '../../core/merge';
import { createEmulator, HUB_OFFLINE, STORAGE_FITS, type BigStore, type EmulatorEnv } from './emulator';

const BASE = 'https://varno.supabase.co';
const HUB = 'http://hub.lan:8080';
const KEY = 'fa-off-varno-eg-';

/** A factory server kept in memory: the document row with its version check, a switch to unplug it. */
function fakeHub(data: object, version = 5) {
  const hub = { data: structuredClone(data) as Record<string, unknown>, version, down: false, patches: 0 };
  let hold: Promise<void> | null = null;
  const fetch = vi.fn(async (url: string, init?: RequestInit) => {
    if (hub.down) throw new TypeError('Failed to fetch');
    if (hold) await hold;
    const path = url.slice(HUB.length);
    const json = (b: unknown, status = 200) =>
      new Response(JSON.stringify(b), { status, headers: { 'Content-Type': 'application/json' } });
    if (path.startsWith('/auth/v1/token'))
      return json({ access_token: 'a2', refresh_token: 'r2', expires_in: 3600 });
    if (path.includes('app_roles')) return json([{ role: 'owner', factory_id: 1 }]);
    if (path.includes('app_state')) {
      if (init?.method === 'PATCH') {
        const expected = Number(/version=eq\.(\d+)/.exec(path)?.[1]);
        if (expected !== hub.version) return json([]);
        hub.patches += 1;
        hub.data = JSON.parse(String(init.body)).data;
        hub.version += 1;
        return json([{ version: hub.version }]);
      }
      if (path.includes('select=version')) return json([{ version: hub.version }]);
      return json([{ data: hub.data, version: hub.version }]);
    }
    return json([]);
  });
  return {
    hub,
    fetch,
    /** holds every answer until the returned function is called */
    hold(): () => void {
      let release = () => {};
      hold = new Promise((r) => (release = r));
      return () => {
        hold = null;
        release();
      };
    },
  };
}

/** The device's surroundings another start of the page shares: storage, the server, more of the env. */
interface Again extends Partial<EmulatorEnv> {
  storage?: Storage;
  server?: ReturnType<typeof fakeHub>;
}

function setup(hosted: object, kept: Record<string, string> = {}, again: Again = {}) {
  const storage = again.storage ?? memoryStorage();
  for (const [k, v] of Object.entries(kept)) storage.setItem(k, v);
  const server = again.server ?? fakeHub(hosted);
  let clock = 1_000_000;
  const synced = vi.fn();
  const emu = createEmulator({
    config: { site: 'varno-eg', fid: 1, localOnly: true, hub: HUB + '/' },
    domain: 'varno.supabase.co',
    storage,
    realFetch: server.fetch as never,
    now: () => clock,
    merge: mergeDocs,
    onSynced: synced,
    hubTimeout: 1000,
    ...again,
  });
  const call = async (method: string, path: string, body?: unknown) => {
    const res = await emu.fetch(BASE + path, {
      method,
      headers: { Authorization: 'Bearer a1' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    return res.json();
  };
  const stored = (k: string) => JSON.parse(storage.getItem(KEY + k) ?? 'null');
  return { emu, storage, server, call, stored, synced, later: (ms: number) => (clock += ms) };
}

const load = '/rest/v1/app_state?id=eq.1&select=data,version';
const patch = (v: number) => `/rest/v1/app_state?id=eq.1&version=eq.${v}`;
const cust = (id: number, name: string) => ({ id, name });
const doc0 = { customers: [cust(1, 'أحمد')], invoices: [], next: 2 };

describe('the local backend with a factory server', () => {
  it('is online-capable even when the start page says local-only, and makes up no session', () => {
    const { emu, storage } = setup(doc0);
    expect(emu.localOnly).toBe(false);
    expect(emu.hub).toBe(HUB);
    expect(storage.getItem('fa-session-v1')).toBeNull();
  });

  it('passes a load to the server and keeps its copy as the device copy and the base', async () => {
    const { call, stored, server } = setup(doc0);
    expect(await call('GET', load)).toEqual([{ data: doc0, version: 5 }]);
    expect(server.fetch.mock.calls[0][0]).toBe(HUB + load);
    expect(stored('data')).toEqual(doc0);
    expect(stored('base')).toEqual(doc0);
    expect(stored('ver')).toBe(5);
  });

  it('passes a save to the server while it answers; a stale version is the server’s empty answer', async () => {
    const { call, stored, server } = setup(doc0);
    await call('GET', load);
    const next = { ...doc0, customers: [cust(1, 'أحمد'), cust(2, 'سيد')], next: 3 };
    expect(await call('PATCH', patch(5), { data: next, version: 6 })).toEqual([{ version: 6 }]);
    expect(server.hub.data).toEqual(next);
    expect(stored('base')).toEqual(next);
    expect(stored('pending')).toBe(0);
    expect(await call('PATCH', patch(5), { data: doc0, version: 6 })).toEqual([]);
    expect(server.hub.data).toEqual(next);
  });

  it('keeps saves on the device while the server is unreachable and merges them back when it answers', async () => {
    const { call, stored, server, synced, later } = setup(doc0);
    await call('GET', load);
    server.hub.down = true;
    const mine = { ...doc0, customers: [cust(1, 'أحمد'), cust(2, 'محلي')], next: 3 };
    expect(await call('PATCH', patch(5), { data: mine, version: 6 })).toEqual([{ version: 6 }]);
    expect(stored('pending')).toBe(1);
    // another machine adds a customer meanwhile (took id 2 too: the local one moves to 3)
    server.hub.data = { ...doc0, customers: [cust(1, 'أحمد'), cust(2, 'بعيد')], next: 3 };
    server.hub.version = 6;
    server.hub.down = false;
    // unreachable a moment ago: not asked again at once, the device answers
    expect((await call('GET', load))[0].data).toEqual(mine);
    later(10_000);
    const [row] = await call('GET', load);
    const merged = { customers: [cust(1, 'أحمد'), cust(2, 'بعيد'), cust(3, 'محلي')], invoices: [], next: 4 };
    expect(row).toEqual({ data: merged, version: 7 });
    expect(server.hub.data).toEqual(merged);
    expect(stored('pending')).toBe(0);
    expect(stored('base')).toEqual(merged);
    expect(synced).toHaveBeenCalledWith(merged, 7);
    expect(stored('conflicts')).toEqual([
      { coll: 'customers', id: 3, label: expect.stringContaining('محلي'), at: '1970-01-01' },
    ]);
  });

  it('keeps a save made while a merge is on its way, and sends it in the next round', async () => {
    const { call, stored, server } = setup(doc0, {
      [KEY + 'data']: JSON.stringify({ ...doc0, customers: [cust(1, 'أحمد'), cust(2, 'أ')], next: 3 }),
      [KEY + 'base']: JSON.stringify(doc0),
      [KEY + 'ver']: '6',
      [KEY + 'pending']: '1',
    });
    const release = server.hold();
    const loading = call('GET', load);
    await Promise.resolve();
    // the application saves while the merge waits for the server
    const during = { ...doc0, customers: [cust(1, 'أحمد'), cust(2, 'أ'), cust(3, 'ب')], next: 4 };
    await call('PATCH', patch(6), { data: during, version: 7 });
    release();
    await loading;
    expect(stored('data').customers).toEqual(during.customers);
    await vi.waitFor(() => expect(server.hub.data.customers).toEqual(during.customers));
    await vi.waitFor(() => expect(stored('pending')).toBe(0));
  });

  it('with no stored base removes nothing the server has', async () => {
    // a machine restored from its state file: its document lacks what the others added since
    const mine = { customers: [cust(1, 'أحمد')], invoices: [{ id: 9, no: 1 }], next: 10 };
    const { call, server } = setup(
      { ...doc0, customers: [cust(1, 'أحمد'), cust(4, 'جديد')], next: 5 },
      { [KEY + 'data']: JSON.stringify(mine), [KEY + 'ver']: '3' },
    );
    const [row] = await call('GET', load);
    expect(row.data.customers).toEqual([cust(1, 'أحمد'), cust(4, 'جديد')]);
    expect(row.data.invoices).toEqual([{ id: 9, no: 1 }]);
    expect(server.hub.patches).toBe(1);
  });

  describe('a document too long for local storage', () => {
    // The device's IndexedDB, as a map; the host keeps the document itself (its state file).
    const bigStore = (): BigStore & { texts: Map<string, string> } => {
      const texts = new Map<string, string>();
      return {
        texts,
        get: async (k) => texts.get(k) ?? null,
        put: async (k, t) => (texts.set(k, t), true),
        remove: async (k) => void texts.delete(k),
      };
    };
    const long = 'ن'.repeat(STORAGE_FITS);
    const hosted = { customers: [cust(1, 'أحمد'), cust(2, 'سيد'), cust(3, 'علي')], long, next: 4 };

    /** Loads once (base kept), then starts the page again with the server unreachable. */
    async function restarted(spoil?: (big: Map<string, string>) => void) {
      const big = bigStore();
      let host: string | null = null;
      const first = setup(hosted, {}, { bigStore: big, deskPut: (t) => (host = t) });
      await first.call('GET', load);
      await vi.waitFor(() => expect(first.storage.getItem(KEY + 'base-big')).not.toBeNull());
      expect(first.storage.getItem(KEY + 'base')).toBeNull();
      spoil?.(big.texts);
      const { server, storage } = first;
      server.hub.down = true;
      const again = setup(hosted, {}, { storage, server, bigStore: big, deskDoc: host, deskPut: () => {} });
      // on the restarted device: customer 3 deleted; on another machine: customer 4 added
      const mine = { ...hosted, customers: [cust(1, 'أحمد'), cust(2, 'سيد')] };
      await again.call('PATCH', patch(5), { data: mine, version: 6 });
      server.hub.data = { ...hosted, customers: [...hosted.customers, cust(4, 'جديد')], next: 5 };
      server.hub.version = 6;
      server.hub.down = false;
      again.later(10_000);
      const [row] = await again.call('GET', load);
      return row.data.customers.map((c: { name: string }) => c.name);
    }

    it.each([
      ['kept in IndexedDB: a restarted device still merges its deletion', undefined, ['أحمد', 'سيد', 'جديد']],
      // a write that did not finish (the length noted does not match): merged as without a base
      [
        'cut short in IndexedDB: nothing hosted is removed',
        (t: Map<string, string>) => t.set(KEY + 'base', '{}'),
        ['أحمد', 'سيد', 'علي', 'جديد'],
      ],
    ])('its base %s', async (_n, spoil, names) => {
      expect(await restarted(spoil)).toEqual(names);
    });
  });

  it('keeps one review entry per record, the first one; “تم الاطلاع” removes it', async () => {
    const { emu, storage } = setup(doc0, {
      [KEY + 'conflicts']: JSON.stringify([
        { coll: 'invoices', id: 2, label: 'فاتورة 10', at: '2026-12-01' },
      ]),
    });
    expect(emu.review()).toHaveLength(1);
    expect(emu.seen('invoices', '2')).toEqual([]);
    expect(JSON.parse(storage.getItem(KEY + 'conflicts')!)).toEqual([]);
  });

  describe('while the server cannot be reached', () => {
    const held = JSON.stringify({ access: 'a1', refresh: 'r1', exp: 0 });
    it.each([
      ['renews the session held on the device', 'refresh_token', { refresh_token: 'r1' }, 'a1'],
      ['refuses a renewal of another session', 'refresh_token', { refresh_token: 'rX' }, null],
      [
        'refuses a new login: only the server checks passwords',
        'password',
        { email: 'x@y', password: 'p' },
        null,
      ],
    ])('%s', async (_n, grant, body, access) => {
      const { emu, server } = setup(doc0, { 'fa-session-v1': held });
      server.hub.down = true;
      const res = await emu.fetch(BASE + '/auth/v1/token?grant_type=' + grant, {
        method: 'POST',
        body: JSON.stringify(body),
      });
      const j = await res.json();
      if (access) expect(j.access_token).toBe(access);
      else expect([res.ok, j.error_description]).toEqual([false, HUB_OFFLINE]);
    });

    it('answers the role list from the last one the server gave', async () => {
      const { call, server } = setup(doc0);
      await call('GET', '/rest/v1/app_roles?select=role,factory_id');
      server.hub.down = true;
      expect(await call('GET', '/rest/v1/app_roles?select=role,factory_id')).toEqual([
        { role: 'owner', factory_id: 1 },
      ]);
    });

    it('refuses the account functions instead of pretending they worked', async () => {
      const { emu, server } = setup(doc0);
      server.hub.down = true;
      const res = await emu.fetch(BASE + '/rest/v1/rpc/create_user', { method: 'POST', body: '{}' });
      expect([res.ok, (await res.json()).message]).toEqual([false, HUB_OFFLINE]);
    });
  });
});
