import { describe, expect, it, vi } from 'vitest';
import { memoryStorage } from '../../../test/memoryStorage';
import {
  ACCESS_TOKEN,
  createEmulator,
  documentOfBody,
  NO_NETWORK,
  REFRESH_TOKEN,
  type EmulatorEnv,
} from './emulator';

const BASE = 'https://varno.supabase.co';

function setup(over: Partial<EmulatorEnv> = {}, stored: Record<string, string> = {}) {
  const storage = over.storage ?? memoryStorage();
  for (const [k, v] of Object.entries(stored)) storage.setItem(k, v);
  const realFetch = vi.fn(async () => new Response('host'));
  const emu = createEmulator({
    config: { site: 'varno-eg', fid: 1, name: 'الفارنو', seed: null, localOnly: true },
    domain: 'varno.supabase.co',
    storage,
    realFetch,
    now: () => 1000,
    ...over,
  });
  const call = async (method: string, path: string, body?: unknown) => {
    const res = await emu.fetch(BASE + path, {
      method,
      body: body === undefined ? undefined : typeof body === 'string' ? body : JSON.stringify(body),
    });
    expect(res.status).toBe(200);
    expect(res.headers.get('Content-Type')).toBe('application/json');
    return res.json();
  };
  return { emu, storage, realFetch, call };
}

const patch = (v: number) => `/rest/v1/app_state?id=eq.1&version=eq.${v}`;
const load = '/rest/v1/app_state?id=eq.1&select=data,version';

describe('backend answers', () => {
  it.each([
    ['POST', '/auth/v1/token?grant_type=password', { email: 'a@b', password: 'x' }],
    ['POST', '/auth/v1/token?grant_type=refresh_token', { refresh_token: 'r' }],
  ])('%s %s grants the local session', async (method, path, body) => {
    const { call } = setup();
    const a = await call(method, path, body);
    expect(a).toMatchObject({
      access_token: ACCESS_TOKEN,
      refresh_token: REFRESH_TOKEN,
      expires_in: 31536000,
    });
    expect(a.user).toMatchObject({ id: 'offline-owner', aud: 'authenticated', role: 'authenticated' });
  });

  it.each([
    ['GET', '/auth/v1/user', { id: 'offline-owner' }],
    ['GET', '/rest/v1/app_roles?select=role,factory_id', [{ role: 'owner', factory_id: 1 }]],
    ['GET', '/rest/v1/app_roles?select=role,factory_id&email=eq.a@b', [{ role: 'owner', factory_id: 1 }]],
    ['GET', '/rest/v1/app_roles?select=email,role,factory_id', [{ role: 'owner', factory_id: 1 }]],
    ['GET', '/rest/v1/factories?select=id,name&order=id', [{ id: 1, name: 'الفارنو' }]],
    ['GET', '/rest/v1/factory_settings?select=*', [{ inv_tpl: 1 }]],
    ['POST', '/rest/v1/rpc/touch_presence', []],
    ['POST', '/rest/v1/rpc/list_users', []],
    ['GET', '/rest/v1/something_else', []],
  ])('%s %s', async (method, path, expected) => {
    const { call } = setup();
    expect(await call(method, path, method === 'POST' ? {} : undefined)).toMatchObject(expected);
  });

  it('a first start loads an empty object at version 1 and the first save stores version 2', async () => {
    const { call, storage } = setup();
    expect(await call('GET', load)).toEqual([{ data: {}, version: 1 }]);
    expect(await call('PATCH', patch(1), { data: { next: 1, customers: [] }, version: 2 })).toEqual([
      { version: 2 },
    ]);
    expect(JSON.parse(storage.getItem('fa-off-varno-eg-data')!)).toEqual({ next: 1, customers: [] });
    expect(storage.getItem('fa-off-varno-eg-ver')).toBe('2');
    expect(await call('GET', load)).toEqual([{ data: { next: 1, customers: [] }, version: 2 }]);
  });

  it('answers a request for the version alone without the document', async () => {
    const { call } = setup({}, { 'fa-off-varno-eg-data': '{"a":1}', 'fa-off-varno-eg-ver': '4' });
    expect(await call('GET', '/rest/v1/app_state?id=eq.1&select=version')).toEqual([{ version: 4 }]);
  });

  it('accepts a save with a stale version, and POST and PUT store as well', async () => {
    const { call } = setup({}, { 'fa-off-varno-eg-ver': '5' });
    expect(await call('PATCH', patch(2), { data: { a: 1 } })).toEqual([{ version: 6 }]);
    expect(await call('POST', '/rest/v1/app_state', { data: { a: 2 } })).toEqual([{ version: 7 }]);
    expect(await call('PUT', '/rest/v1/app_state', { data: { a: 3 } })).toEqual([{ version: 8 }]);
    expect(await call('GET', load)).toEqual([{ data: { a: 3 }, version: 8 }]);
  });

  it.each([
    ['no data', { version: 9 }],
    ['an unreadable body', '{not json'],
  ])('a save with %s changes nothing and answers the version', async (_n, body) => {
    const { call, storage } = setup({}, { 'fa-off-varno-eg-data': '{"a":1}', 'fa-off-varno-eg-ver': '3' });
    expect(await call('PATCH', patch(3), body)).toEqual([{ version: 3 }]);
    expect(storage.getItem('fa-off-varno-eg-data')).toBe('{"a":1}');
    expect(await call('GET', load)).toEqual([{ data: { a: 1 }, version: 3 }]);
  });

  it('ten saves raise version and pending count by ten', async () => {
    const { call, emu } = setup({}, { 'fa-off-varno-eg-ver': '4', 'fa-off-varno-eg-pending': '2' });
    for (let i = 0; i < 10; i++) await call('PATCH', patch(4 + i), { data: { i } });
    expect(emu.status()).toEqual({ version: 14, pending: 12 });
  });

  it('answers from memory, not from storage changed behind it', async () => {
    const { call, storage } = setup({}, { 'fa-off-varno-eg-data': '{"a":1}' });
    storage.setItem('fa-off-varno-eg-data', '{"a":2}');
    expect((await call('GET', load))[0].data).toEqual({ a: 1 });
  });

  it('logs backend requests without the base address', async () => {
    const { call, emu } = setup();
    await call('GET', load);
    await call('POST', '/rest/v1/rpc/log_action', {});
    expect(emu.log).toEqual([
      'GET /rest/v1/app_state?id=eq.1&select=data,version',
      'POST /rest/v1/rpc/log_action',
    ]);
  });

  it('reads the body of a request object', async () => {
    const { emu, storage } = setup();
    await emu.fetch(new Request(BASE + patch(1), { method: 'PATCH', body: '{"data":{"r":1}}' }));
    expect(storage.getItem('fa-off-varno-eg-data')).toBe('{"r":1}');
  });
});

describe('other addresses', () => {
  it.each(['https://example.com/x', 'HTTP://127.0.0.1:47831/assets/font.woff2', 'http://varno.eg/'])(
    '%s is refused',
    async (url) => {
      const { emu, realFetch } = setup();
      await expect(emu.fetch(url)).rejects.toThrow(NO_NETWORK);
      expect(realFetch).not.toHaveBeenCalled();
    },
  );

  it.each(['./index.html', '/assets/app.js', 'data:text/plain,hi', 'blob:http://x/1'])(
    '%s reaches the host',
    async (url) => {
      const { emu, realFetch } = setup();
      expect(await (await emu.fetch(url)).text()).toBe('host');
      expect(realFetch).toHaveBeenCalledOnce();
    },
  );

  it('fails with "offline" when the page has no network function of its own', async () => {
    const { emu } = setup({ realFetch: null });
    await expect(emu.fetch('./index.html')).rejects.toThrow('offline');
  });
});

describe('start', () => {
  it('stores a local session when none is stored, and keeps one that is', () => {
    const { storage } = setup();
    expect(JSON.parse(storage.getItem('fa-session-v1')!)).toEqual({
      access: ACCESS_TOKEN,
      refresh: REFRESH_TOKEN,
      exp: 1000 + 31536000000,
    });
    const kept = '{"access":"a","refresh":"r","exp":5}';
    expect(setup({}, { 'fa-session-v1': kept }).storage.getItem('fa-session-v1')).toBe(kept);
  });

  it.each([
    [
      'unreadable values read as the defaults',
      { 'fa-off-varno-eg-data': '{x', 'fa-off-varno-eg-ver': 'v' },
      {},
      1,
    ],
    ['the stored document wins over the host copy', { 'fa-off-varno-eg-data': '{"s":1}' }, { s: 1 }, 1],
  ])('%s', async (_n, stored, data, version) => {
    const { call } = setup({ deskDoc: '{"h":1}' }, stored);
    const got = await call('GET', load);
    expect(got).toEqual([{ data: Object.keys(data).length ? data : { h: 1 }, version }]);
  });

  it('reads an unreadable stored document once: it leaves storage, the host copy opens and stays', async () => {
    const { call, storage, emu } = setup({ deskDoc: '{"h":1}' }, { 'fa-off-varno-eg-data': '{"cut":[1,' });
    // nothing is left for the start-up script to hand over in place of the host's copy
    expect(storage.getItem('fa-off-varno-eg-data')).toBeNull();
    expect(emu.log).toEqual(['DROPPED an unreadable stored document of 10 characters']);
    expect((await call('GET', load))[0].data).toEqual({ h: 1 });
    expect(storage.getItem('fa-off-varno-eg-data')).toBeNull();
  });

  it('opens on the host copy when storage holds no document', async () => {
    const { call } = setup({ deskDoc: '{"customers":[{"id":1}],"next":2}' }, { 'fa-off-varno-eg-ver': '7' });
    expect(await call('GET', load)).toEqual([{ data: { customers: [{ id: 1 }], next: 2 }, version: 7 }]);
  });

  it('takes a first-run seed only when nothing is stored', async () => {
    const getSync = vi.fn(() => ({ status: 200, text: '{"data":{"seeded":true}}' }));
    const { call, storage } = setup({
      config: { site: 'varno-eg', seed: './seed.json', localOnly: true },
      getSync,
    });
    expect((await call('GET', load))[0].data).toEqual({ seeded: true });
    expect(storage.getItem('fa-off-varno-eg-base')).toBe('{"seeded":true}');
  });
});

describe('after a damaged start', () => {
  it('answers nothing until the user has chosen, then opens on the chosen document', async () => {
    let release = () => {};
    const gate = new Promise<void>((r) => (release = r));
    const { emu, storage, call } = setup({ gate }, { 'fa-off-varno-eg-data': '{"stored":1}' });
    expect(emu.storedAtStart).toBe(true);
    let answered = false;
    const loaded = call('GET', load).then((rows) => ((answered = true), rows));
    await new Promise((r) => setTimeout(r, 10));
    expect(answered).toBe(false);
    emu.adopt('{"customers":[{"id":1}]}');
    release();
    expect(await loaded).toEqual([{ data: { customers: [{ id: 1 }] }, version: 2 }]); // taken as a save
    expect(storage.getItem('fa-off-varno-eg-data')).toBe('{"customers":[{"id":1}]}');
  });
});

describe('a document larger than local storage', () => {
  it('keeps it in memory, hands it to the host and leaves no older copy in storage', async () => {
    const storage = memoryStorage(200);
    const deskPut = vi.fn();
    const { call } = setup({ storage, deskPut });
    await call('PATCH', patch(1), { data: { small: 1 } });
    expect(storage.getItem('fa-off-varno-eg-data')).toBe('{"small":1}');
    expect(deskPut).not.toHaveBeenCalled();

    const big = { text: 'ب'.repeat(300) };
    expect(await call('PATCH', patch(2), { data: big })).toEqual([{ version: 3 }]);
    expect(deskPut).toHaveBeenCalledWith(JSON.stringify(big));
    expect(storage.getItem('fa-off-varno-eg-data')).toBeNull();
    expect(storage.getItem('fa-off-varno-eg-ver')).toBe('3');
    expect((await call('GET', load))[0]).toEqual({ data: big, version: 3 });

    // The next start finds no document in storage and opens on the host's copy.
    const next = setup({ storage, deskDoc: JSON.stringify(big) });
    expect((await next.call('GET', load))[0]).toEqual({ data: big, version: 3 });

    // Once it fits again it goes back to storage.
    await next.call('PATCH', patch(3), { data: { small: 2 } });
    expect(storage.getItem('fa-off-varno-eg-data')).toBe('{"small":2}');
  });
});

describe('large documents', () => {
  it.each([
    ['{"data":{"a":[1,2]},"version":7}', '{"a":[1,2]}'],
    ['{"data":{"a":1},"version":2,"version":3}', null], // the document would read "{...},"version":2"
    ['{"data":{"a":1},"x":2,"version":3}', null],
    ['{"version":3,"data":{"a":1}}', null],
    ['{"data":{"a":1}}', null],
  ])('the document text of save body %s', (body, doc) => {
    expect(documentOfBody(body)).toBe(doc);
  });

  it.each([
    ['{"data":{"a":1},"x":2,"version":3}', { a: 1 }],
    ['{"data":{"a":1},"version":2,"version":3}', { a: 1 }],
  ])('a body of another form is still read whole: %s', async (body, data) => {
    const { call } = setup();
    await call('PATCH', patch(1), body);
    expect((await call('GET', load))[0].data).toEqual(data);
  });

  const big = { s: 'ب'.repeat(1 << 20) };
  it.each([
    ['a document above a megabyte', load, [{ data: big, version: 1 }]],
    ['the role list', '/rest/v1/app_roles?select=role,factory_id', [{ role: 'owner', factory_id: 1 }]],
  ])('answers %s without a byte stream, readable once', async (_what, path, rows) => {
    const { emu } = setup({ deskDoc: JSON.stringify(big) });
    const res = await emu.fetch(BASE + path);
    expect(res.ok).toBe(true);
    expect(res.headers.get('Content-Type')).toBe('application/json');
    expect(res.bodyUsed).toBe(false);
    expect(await res.json()).toEqual(rows);
    expect(res.bodyUsed).toBe(true);
    await expect(res.text()).rejects.toThrow();
    // as text, the same answer
    expect(JSON.parse(await (await emu.fetch(BASE + path)).text())).toEqual(rows);
  });
});

describe('documents handed over as objects', () => {
  const big = (n: number) => ({ invoices: [{ id: 1, s: 'ب'.repeat(n) }], next: 2 });

  it('waits for a start document that is still on its way, and parses it once', async () => {
    let arrive: (t: string) => void = () => {};
    const text = JSON.stringify(big(1_100_000)); // above a megabyte: answered from the object
    const deskBase = vi.fn();
    const { emu } = setup({ deskDoc: new Promise<string | null>((r) => (arrive = r)), deskBase });
    const loading = emu.fetch(BASE + load);
    arrive(text);
    const rows = await (await loading).json();
    expect(rows).toEqual([{ data: big(1_100_000), version: 1 }]);
    // The host mirror learns the very object the application got: changes are made against it.
    expect(deskBase).toHaveBeenCalledTimes(1);
    expect(deskBase.mock.calls[0][0]).toBe(rows[0].data);
    const again = await (await emu.fetch(BASE + load)).json();
    expect(again[0].data).toBe(rows[0].data);
  });

  it('takes a start document that arrives parsed as it is: never as text, never into storage', async () => {
    const doc = big(10);
    const deskBase = vi.fn();
    const deskPutDoc = vi.fn();
    const { emu, storage } = setup({ deskDoc: Promise.resolve(doc), deskBase, deskPutDoc });
    const stringify = vi.spyOn(JSON, 'stringify');
    const [row] = await (await emu.fetch(BASE + load)).json();
    expect(row.data).toBe(doc);
    expect(stringify).not.toHaveBeenCalledWith(doc);
    stringify.mockRestore();
    expect(deskBase.mock.calls).toEqual([[doc]]);
    // Small as it is, it came parsed because its text was too long for storage: it stays out.
    const next = { ...doc, next: 3 };
    expect(emu.saveDoc(next, 1)).toBe(2);
    expect(deskPutDoc).toHaveBeenCalledWith(next);
    expect(storage.getItem('fa-off-varno-eg-data')).toBeNull();
  });

  it('a stored document wins over a start document that arrives parsed', async () => {
    const { emu } = setup({ deskDoc: Promise.resolve(big(10)) }, { 'fa-off-varno-eg-data': '{"kept":1}' });
    expect((await (await emu.fetch(BASE + load)).json())[0].data).toEqual({ kept: 1 });
  });

  it('a start document that never comes opens as no document', async () => {
    const { emu } = setup({ deskDoc: Promise.resolve(null) });
    expect(await (await emu.fetch(BASE + load)).json()).toEqual([{ data: {}, version: 1 }]);
  });

  it('stores a document that fits as text, as before, and keeps versions and conflicts', () => {
    const deskPutDoc = vi.fn();
    const { emu, storage } = setup({ deskPutDoc });
    expect(emu.saveDoc({ a: 1 }, 1)).toBe(2);
    expect(storage.getItem('fa-off-varno-eg-data')).toBe('{"a":1}');
    expect(storage.getItem('fa-off-varno-eg-ver')).toBe('2');
    expect(emu.saveDoc({ a: 2 }, 1)).toBeNull(); // made on version 1, stored is 2
    expect(storage.getItem('fa-off-varno-eg-data')).toBe('{"a":1}');
    expect(deskPutDoc).not.toHaveBeenCalled();
  });

  it('hands a document too large for storage to the host as an object, never as text', async () => {
    const deskPutDoc = vi.fn();
    const deskPut = vi.fn();
    const text = JSON.stringify(big(2_000_100));
    const { emu, storage } = setup({ deskDoc: text, deskPutDoc, deskPut }, { 'fa-off-varno-eg-data': '' });
    const [row] = await (await emu.fetch(BASE + load)).json();
    const setItem = vi.spyOn(storage, 'setItem');
    const next = { ...row.data, next: 3 };
    const stringify = vi.spyOn(JSON, 'stringify');
    expect(emu.saveDoc(next, 1)).toBe(2);
    expect(stringify).not.toHaveBeenCalled();
    stringify.mockRestore();
    expect(deskPutDoc).toHaveBeenCalledWith(next);
    expect(deskPut).not.toHaveBeenCalled();
    expect(setItem.mock.calls.map((c) => c[0])).not.toContain('fa-off-varno-eg-data');
    expect(storage.getItem('fa-off-varno-eg-ver')).toBe('2');
    expect((await (await emu.fetch(BASE + load)).json())[0].data).toBe(next);
  });

  it('a document storage refuses goes whole once, then as objects', () => {
    const storage = memoryStorage(200);
    const deskPutDoc = vi.fn();
    const deskPut = vi.fn();
    const { emu } = setup({ storage, deskPutDoc, deskPut });
    const doc = { text: 'ب'.repeat(300) };
    expect(emu.saveDoc(doc, 1)).toBe(2);
    expect(deskPut).toHaveBeenCalledWith(JSON.stringify(doc));
    const next = { ...doc, n: 1 };
    expect(emu.saveDoc(next, 2)).toBe(3);
    expect(deskPutDoc).toHaveBeenCalledWith(next);
  });
});
