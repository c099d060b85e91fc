import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { memoryStorage } from '../../test/memoryStorage';
import { emptyDoc, type Doc, type Edit } from '../core/doc';
import { createSession, loginEmail, userFromToken } from './session';

const BASE = 'https://varno.supabase.co';

type PatchPlan = 'ok' | 'empty' | 'fail' | 'net';

/** A backend that keeps one factory row; PATCH answers can be scripted. */
function fakeBackend(opts: { role?: string; access?: string; doc?: object; version?: number } = {}) {
  const b = {
    doc: (opts.doc ?? {}) as object,
    version: opts.version ?? 1,
    role: opts.role ?? 'owner',
    access: opts.access ?? 'tok',
    down: false,
    plan: [] as PatchPlan[],
    calls: [] as { at: number; method: string; path: string; body: any }[],
  };
  const reply = (body: unknown, status = 200) =>
    new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });
  const fetch = vi.fn(async (url: string, init?: RequestInit) => {
    const path = url.replace(BASE, '');
    const method = init?.method ?? 'GET';
    const body = init?.body ? JSON.parse(String(init.body)) : undefined;
    b.calls.push({ at: Date.now(), method, path, body });
    if (b.down) throw new TypeError('Failed to fetch');
    if (path.startsWith('/auth/v1/token'))
      return reply({ access_token: b.access, refresh_token: 'r', expires_in: 3600 });
    if (path.includes('app_roles')) return reply([{ role: b.role, factory_id: 2 }]);
    if (path.includes('/factories'))
      return reply([
        { id: 1, name: 'الأول' },
        { id: 2, name: 'الثاني' },
        { id: 3, name: 'الثالث' },
      ]);
    if (path.includes('app_state') && method === 'GET') {
      if (path.endsWith('select=version')) return reply([{ version: b.version }]);
      return reply([{ data: b.doc, version: b.version }]);
    }
    if (path.includes('app_state') && method === 'PATCH') {
      const step = b.plan.shift() ?? 'ok';
      if (step === 'net') throw new TypeError('Failed to fetch');
      if (step === 'fail') return reply({ message: 'x' }, 500);
      if (step === 'empty') return reply([]);
      b.doc = body.data;
      b.version += 1;
      return reply([{ version: b.version }]);
    }
    return reply([]);
  });
  return { b, fetch };
}

const patches = (b: ReturnType<typeof fakeBackend>['b']) => b.calls.filter((c) => c.method === 'PATCH');
const fullLoads = (b: ReturnType<typeof fakeBackend>['b']) =>
  b.calls.filter((c) => c.method === 'GET' && c.path.endsWith('select=data,version'));

function unsignedToken(payload: object): string {
  return 'h.' + Buffer.from(JSON.stringify(payload)).toString('base64url') + '.s';
}

async function start(opts: Parameters<typeof fakeBackend>[0] = {}, stored = true) {
  const { b, fetch } = fakeBackend(opts);
  const storage = memoryStorage();
  if (stored) storage.setItem('fa-session-v1', JSON.stringify({ access: 'old', refresh: 'r', exp: 0 }));
  const leave = vi.fn();
  const s = createSession({
    fetch,
    storage,
    sessionStorage: memoryStorage(),
    now: () => Date.now(),
    online: () => true,
    visible: () => true,
    installLeaveGuard: leave,
  });
  await s.resume();
  return { s, b, fetch, storage, leave };
}

const addCustomer =
  (name: string): Edit =>
  (d: Doc) => ({ ...d, customers: [...d.customers, { id: d.next, name }], next: d.next + 1 });

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('loading', () => {
  it('a first start loads {} as the default document and the first save stores the next version', async () => {
    const { s, b } = await start();
    expect(s.getState()).toMatchObject({ status: 'ready', role: 'owner', version: 1, doc: emptyDoc() });
    s.up(addCustomer('أحمد'));
    await vi.advanceTimersByTimeAsync(1500);
    expect(b.version).toBe(2);
    expect(b.doc).toMatchObject({ customers: [{ id: 1, name: 'أحمد' }], next: 2 });
    expect(s.getState().version).toBe(2);
  });

  it('normalises customer codes of the loaded document', async () => {
    const { s } = await start({
      doc: {
        customers: [
          { id: 1, code: 3 },
          { id: 2, code: 3 },
        ],
      },
    });
    expect(s.getState().doc!.customers.map((c) => c.code)).toEqual([3, 2]);
  });

  it('a load that finds the same version changes nothing, even if the document differs', async () => {
    const { s, b } = await start({ doc: { next: 5 } });
    const shown = s.getState().doc;
    b.doc = { next: 99 };
    await s.refresh();
    expect(s.getState().doc).toBe(shown);
    b.version = 2;
    await s.refresh();
    expect(s.getState().doc!.next).toBe(99);
  });

  it('the owner opens the factory stored on the device when it is in the list', async () => {
    const { b, fetch } = fakeBackend();
    const storage = memoryStorage();
    storage.setItem('fa-session-v1', JSON.stringify({ access: 'a', refresh: 'r', exp: 0 }));
    storage.setItem('fa-fid', '2');
    const s = createSession({
      fetch,
      storage,
      sessionStorage: null,
      now: () => Date.now(),
      online: () => true,
      visible: () => true,
    });
    await s.resume();
    expect(s.getState()).toMatchObject({ fid: 2, factoryName: 'الثاني', factories: [{ id: 1 }, { id: 2 }] });
    expect(fullLoads(b)[0].path).toBe('/rest/v1/app_state?id=eq.2&select=data,version');
  });

  it('resume renews the token first, and sends the key and the token on every request', async () => {
    const { b, fetch } = await start();
    expect(b.calls[0]).toMatchObject({ method: 'POST', path: '/auth/v1/token?grant_type=refresh_token' });
    const headers = fetch.mock.calls[1][1]!.headers as Record<string, string>;
    expect(headers.Authorization).toBe('Bearer tok');
    expect(headers.apikey).toHaveLength(208);
    expect(headers['Content-Type']).toBe('application/json');
  });

  it.each([
    ['unreachable backend', true, 'لا يوجد اتصال، حاول مرة أخرى', true],
    ['refused session', false, '', false],
  ])('resume with %s', async (_n, down, msg, kept) => {
    const { b, fetch } = fakeBackend();
    if (!down) fetch.mockImplementationOnce(async () => new Response('{}', { status: 400 }));
    b.down = down;
    const storage = memoryStorage();
    storage.setItem('fa-session-v1', JSON.stringify({ access: 'a', refresh: 'r', exp: 0 }));
    const s = createSession({
      fetch,
      storage,
      sessionStorage: null,
      now: () => Date.now(),
      online: () => true,
      visible: () => true,
    });
    await s.resume();
    expect(s.getState()).toMatchObject({ status: 'out', msg });
    expect(storage.getItem('fa-session-v1') !== null).toBe(kept);
  });
});

describe('login and logout', () => {
  it.each([
    ['  Ali ', 'ali@varno.local'],
    [' Ali@Example.com ', 'Ali@Example.com'],
  ])('login name %j is sent as %s', async (name, email) => {
    const { s, b } = await start({}, false);
    expect(s.getState().status).toBe('out');
    await s.login(name, 'secret');
    expect(b.calls[0].body).toEqual({ email, password: 'secret' });
    expect(s.getState().status).toBe('ready');
  });

  it('a refused login shows the answer text, else its own', async () => {
    const { s, fetch } = await start({}, false);
    fetch.mockImplementationOnce(
      async () =>
        new Response(JSON.stringify({ error_description: 'Invalid login credentials' }), { status: 400 }),
    );
    await s.login('ali', 'x');
    expect(s.getState()).toMatchObject({ status: 'out', msg: 'Invalid login credentials' });
    fetch.mockImplementationOnce(async () => new Response('{}', { status: 400 }));
    await s.login('ali', 'x');
    expect(s.getState().msg).toBe('تعذر تسجيل الدخول');
  });

  it('logout forgets the session and the document', async () => {
    const { s, storage } = await start();
    s.logout();
    expect(s.getState()).toMatchObject({ status: 'out', doc: null, role: '' });
    expect(storage.getItem('fa-session-v1')).toBeNull();
  });

  it.each([
    [unsignedToken({ email: 'Ali@varno.local' }), 'ali'],
    ['local-owner-access', ''],
    [unsignedToken({ sub: 1 }), ''],
  ])('user name of token %s is %j', (token, user) => {
    expect(userFromToken(token)).toBe(user);
  });

  it('pseudo-domain only for bare names', () => {
    expect(loginEmail('ALI')).toBe('ali@varno.local');
  });
});

describe('the save queue', () => {
  it('three edits within one second make one run of three saves with rising versions', async () => {
    const { s, b, leave } = await start();
    expect(s.getState().saving).toBe(false);
    s.up(addCustomer('أ'));
    expect(s.getState().saving).toBe(true); // pending from the edit on, through the wait
    await vi.advanceTimersByTimeAsync(400);
    s.up(addCustomer('ب'));
    expect(s.getState().doc!.customers.map((c) => c.name)).toEqual(['أ', 'ب']);
    await vi.advanceTimersByTimeAsync(400);
    s.up(addCustomer('ج'));
    const third = Date.now();
    await vi.advanceTimersByTimeAsync(1499);
    expect(patches(b)).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    const sent = patches(b);
    expect(sent.map((c) => c.body.version)).toEqual([2, 3, 4]);
    expect(sent.map((c) => c.path)).toEqual([
      '/rest/v1/app_state?id=eq.1&version=eq.1',
      '/rest/v1/app_state?id=eq.1&version=eq.2',
      '/rest/v1/app_state?id=eq.1&version=eq.3',
    ]);
    expect(sent[0].at - third).toBe(1500);
    expect(b.doc).toMatchObject({ next: 4 });
    expect(s.getState()).toMatchObject({ version: 4, saving: false });
    expect(s.queued()).toBe(0);
    expect(leave).toHaveBeenCalledOnce();
  });

  it('the shown document shares what an edit did not change', async () => {
    const { s } = await start({ doc: { invoices: [{ id: 1 }], next: 2 } });
    const before = s.getState().doc!;
    s.up(addCustomer('أ'));
    expect(s.getState().doc!.invoices).toBe(before.invoices);
  });

  it('a save sends the documents the edits showed and keeps showing them: screens see no new document', async () => {
    const taken: Doc[] = [];
    const { b, fetch } = fakeBackend({ doc: { customers: [], next: 1 } });
    const storage = memoryStorage();
    storage.setItem('fa-session-v1', JSON.stringify({ access: 'old', refresh: 'r', exp: 0 }));
    const s = createSession({
      fetch,
      storage,
      sessionStorage: memoryStorage(),
      now: () => Date.now(),
      online: () => true,
      visible: () => true,
      saveLocal: (doc, expected) => {
        if (expected !== b.version) return null;
        taken.push(doc);
        b.version += 1;
        return b.version;
      },
    });
    await s.resume();
    s.up(addCustomer('أ'));
    const first = s.getState().doc!;
    s.up(addCustomer('ب'));
    const second = s.getState().doc!;
    const docs: (Doc | null)[] = [];
    s.subscribe(() => docs.push(s.getState().doc));
    await vi.advanceTimersByTimeAsync(1500);
    expect(taken).toEqual([first, second]);
    expect(taken[0]).toBe(first);
    expect(taken[1]).toBe(second);
    expect(docs.every((d) => d === second)).toBe(true);
    expect(s.getState()).toMatchObject({ saving: false, version: 3 });
    // A later edit goes on from the saved document.
    s.up(addCustomer('ج'));
    await vi.advanceTimersByTimeAsync(1500);
    expect(taken[2].customers.map((c) => c.name)).toEqual(['أ', 'ب', 'ج']);
    expect(taken[2].invoices).toBe(second.invoices);
  });

  it('after two conflicts it reloads twice and saves on the third attempt, re-applying the edit', async () => {
    const { s, b } = await start({ doc: { customers: [], next: 1 } });
    b.plan = ['empty', 'empty'];
    s.up(addCustomer('أ'));
    // Someone else saves meanwhile.
    b.doc = { customers: [{ id: 1, name: 'غيري' }], next: 2 };
    b.version = 5;
    await vi.advanceTimersByTimeAsync(1500);
    expect(patches(b)).toHaveLength(3);
    expect(b.doc).toMatchObject({ customers: [{ name: 'غيري' }, { id: 2, name: 'أ' }], next: 3 });
    expect(s.getState()).toMatchObject({ msg: '', version: 6 });
  });

  it('a local backend that takes the document object gets the object itself, with the same version check', async () => {
    const { b, fetch } = fakeBackend({ doc: { customers: [], next: 1 } });
    const storage = memoryStorage();
    storage.setItem('fa-session-v1', JSON.stringify({ access: 'old', refresh: 'r', exp: 0 }));
    const taken: { doc: Doc; expected: number }[] = [];
    const s = createSession({
      fetch,
      storage,
      sessionStorage: memoryStorage(),
      now: () => Date.now(),
      online: () => true,
      visible: () => true,
      saveLocal: (doc, expected) => {
        taken.push({ doc, expected });
        if (taken.length === 1) {
          // Someone else saved just before: this attempt meets a conflict.
          b.doc = { customers: [{ id: 1, name: 'غيري' }], next: 2 };
          b.version = 5;
        }
        if (expected !== b.version) return null;
        b.doc = doc;
        b.version += 1;
        return b.version;
      },
    });
    await s.resume();
    s.up(addCustomer('أ'));
    await vi.advanceTimersByTimeAsync(1500);
    expect(patches(b)).toHaveLength(0); // nothing went over the wire
    expect(taken.map((t) => t.expected)).toEqual([1, 5]);
    expect(taken[1].doc).toBe(b.doc); // the object, not a copy of its text
    expect(b.doc).toMatchObject({ customers: [{ name: 'غيري' }, { id: 2, name: 'أ' }], next: 3 });
    expect(s.getState()).toMatchObject({ msg: '', version: 6 });
    expect(s.data()).toBe(b.doc);
  });

  it('the seventh conflict in a row shows its message and drops the queue', async () => {
    const { s, b } = await start();
    b.plan = Array(7).fill('empty');
    s.up(addCustomer('أ'));
    await vi.advanceTimersByTimeAsync(1500);
    expect(patches(b)).toHaveLength(7);
    expect(s.getState().msg).toBe('تعارض في الحفظ، حدّث الصفحة');
    expect(s.queued()).toBe(0);
    expect(s.getState().doc!.customers).toEqual([]);
  });

  it('network failures retry after 3, 6, 9, 12 and 15 s; the sixth drops the queue', async () => {
    const { s, b } = await start();
    s.up(addCustomer('أ'));
    b.down = true;
    const t0 = Date.now();
    await vi.advanceTimersByTimeAsync(1500);
    expect(s.getState().msg).toBe('تعذر الاتصال بالسيرفر — هيتم إعادة المحاولة تلقائيًا');
    expect(s.getState().saving).toBe(true); // still unsaved while it waits to retry
    await vi.advanceTimersByTimeAsync(3000 + 6000 + 9000 + 12000 + 15000);
    const runs = b.calls
      .filter((c) => c.at > t0 && c.path.includes('app_state'))
      .map((c) => (c.at - t0) / 1000);
    // Six runs, each starting with a load; the last entry is the reload forced after giving up.
    expect(runs).toEqual([1.5, 4.5, 10.5, 19.5, 31.5, 46.5, 46.5]);
    expect(s.getState().msg).toBe('تعذر الاتصال بالسيرفر — التعديل لم يُحفظ، جرّب تاني');
    expect(s.queued()).toBe(0);
    expect(s.getState().saving).toBe(false); // given up: the message says what happened
    await vi.advanceTimersByTimeAsync(60000);
    expect(b.calls.filter((c) => c.method === 'PATCH')).toHaveLength(0);
  });

  it('a save that recovers before the sixth failure keeps every edit and clears the message', async () => {
    const { s, b } = await start();
    s.up(addCustomer('أ'));
    b.plan = ['net', 'net'];
    await vi.advanceTimersByTimeAsync(1500 + 3000 + 6000);
    expect(b.doc).toMatchObject({ customers: [{ name: 'أ' }] });
    expect(s.getState().msg).toBe('');
    expect(s.failures()).toBe(0);
  });

  it.each([['a refused save', 'fail' as PatchPlan, 'تعذر الحفظ']])(
    '%s drops the queue with its message and reloads',
    async (_n, step, msg) => {
      const { s, b } = await start({ doc: { next: 3 } });
      b.plan = [step];
      s.up(addCustomer('أ'));
      await vi.advanceTimersByTimeAsync(1500);
      expect(s.getState().msg).toBe(msg);
      expect(s.getState().doc).toMatchObject({ next: 3, customers: [] });
      expect(s.getState().version).toBe(1);
    },
  );

  it("a viewer's edits are ignored without a message", async () => {
    const { s, b } = await start({ role: 'viewer' });
    const shown = s.getState().doc;
    s.up(addCustomer('أ'));
    await vi.advanceTimersByTimeAsync(5000);
    expect(s.getState().doc).toBe(shown);
    expect(s.getState().msg).toBe('');
    expect(patches(b)).toHaveLength(0);
  });

  it.each([
    ['accountant', { usz: { ali: 'l' } }, 'غير مسموح: تعديل الأسعار/الخصومات/الصلاحيات للمدير أو بصلاحية'],
    ['adder', { next: 0 }, 'غير مسموح: هذا المستخدم يضيف فقط. التعديل والحذف للمدير'],
  ])('the guard refuses an edit of an %s', async (role, change, msg) => {
    const { s, b } = await start({ role, doc: { next: 4 } });
    s.up((d) => ({ ...d, ...change }));
    expect(s.getState().msg).toBe(msg);
    expect(s.queued()).toBe(0);
    await vi.advanceTimersByTimeAsync(2000);
    expect(patches(b)).toHaveLength(0);
  });

  it('a signed-in user marks what it adds and logs the action', async () => {
    const { s, b } = await start({ role: 'accountant', access: unsignedToken({ email: 'Ali@varno.local' }) });
    expect(s.getState().user).toBe('ali');
    s.up(addCustomer('سعيد'));
    expect(s.getState().doc!.customers[0]).toMatchObject({ name: 'سعيد', by: 'ali' });
    await vi.advanceTimersByTimeAsync(1500);
    expect(b.calls.find((c) => c.path === '/rest/v1/rpc/log_action')?.body).toEqual({
      p_text: 'أضاف عميل سعيد',
    });
    expect(b.doc).toMatchObject({ customers: [{ by: 'ali' }] });
  });

  it('an edit that throws reaches the caller and queues nothing', async () => {
    const { s } = await start();
    expect(() =>
      s.up(() => {
        throw new Error('bad');
      }),
    ).toThrow('bad');
    expect(s.queued()).toBe(0);
  });

  it('switching factory drops the queued edits of the previous one', async () => {
    const { s, b } = await start();
    s.up(addCustomer('أ'));
    await s.switchFactory(2);
    await vi.advanceTimersByTimeAsync(2000);
    expect(patches(b)).toHaveLength(0);
    expect(s.getState()).toMatchObject({ fid: 2, switching: false });
  });
});

describe('flush (window closing)', () => {
  it('saves queued edits at once, without waiting for the delay', async () => {
    const { s, b } = await start();
    s.up(addCustomer('أ'));
    s.up(addCustomer('ب'));
    await expect(s.flush()).resolves.toBe(true);
    expect(patches(b)).toHaveLength(2);
    expect(b.doc).toMatchObject({ next: 3 });
    await vi.advanceTimersByTimeAsync(3000);
    expect(patches(b)).toHaveLength(2);
  });

  it('answers true at once with nothing queued, and false when the save fails', async () => {
    const { s, b } = await start();
    await expect(s.flush()).resolves.toBe(true);
    s.up(addCustomer('أ'));
    b.plan = ['net'];
    await expect(s.flush()).resolves.toBe(false);
  });

  it('waits for a running save and then sends what came in meanwhile', async () => {
    const { s, b } = await start();
    s.up(addCustomer('أ'));
    await vi.advanceTimersByTimeAsync(1500);
    s.up(addCustomer('ب'));
    await expect(s.flush()).resolves.toBe(true);
    expect(b.doc).toMatchObject({ next: 3 });
  });
});

describe('background calls', () => {
  it('reloads every 15 s when idle and touches presence, the first time as a login', async () => {
    const { b } = await start();
    const presence = b.calls.filter((c) => c.path === '/rest/v1/rpc/touch_presence');
    expect(presence.map((c) => c.body)).toEqual([{ p_login: true }]);
    const before = b.calls.length;
    await vi.advanceTimersByTimeAsync(60000);
    const later = b.calls.slice(before);
    expect(later.filter((c) => c.path.includes('app_state'))).toHaveLength(4);
    expect(later.filter((c) => c.path === '/rest/v1/rpc/touch_presence').map((c) => c.body)).toEqual([
      { p_login: false },
    ]);
  });

  it('remote functions answer their lists, and a failure raises the answer message', async () => {
    const { s, fetch } = await start();
    await expect(s.listUsers()).resolves.toEqual([]);
    fetch.mockImplementationOnce(
      async () => new Response(JSON.stringify({ message: 'exists' }), { status: 409 }),
    );
    await expect(s.addUser('ali', '12345678', 'accountant', 1)).rejects.toThrow('exists');
  });
});
