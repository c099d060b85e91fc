// Sign-in: the login session's tokens, their renewal before they run out, and the requests to the
// backend that carry them. The session survives a restart in local storage under SESSION_KEY.
import { BACKEND_URL, PUBLIC_KEY, SESSION_KEY, USER_DOMAIN } from './config';
import { readKey, writeKey } from './deviceStorage';
import { T } from './texts';

export interface SignInDeps {
  fetch: (input: string, init?: RequestInit) => Promise<Response>;
  storage: Storage | null;
  now: () => number;
}

interface Tokens {
  access: string;
  refresh: string;
  /** when the access token is renewed (a minute before it runs out) */
  exp: number;
}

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

/** The rows of a backend answer, or null when it is not a JSON list. */
export async function rows(res: Response): Promise<unknown[] | null> {
  try {
    const j = await res.json();
    return Array.isArray(j) ? j : null;
  } catch {
    return null;
  }
}

export function createSignIn(deps: SignInDeps) {
  let tokens: Tokens | null = null;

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
    tokens = {
      access: String(j.access_token),
      refresh: String(j.refresh_token ?? ''),
      exp: deps.now() + (Number(j.expires_in) - 60) * 1000,
    };
    writeKey(deps.storage, SESSION_KEY, JSON.stringify(tokens));
  }

  async function token(): Promise<string> {
    if (!tokens) throw new Error(T.notSignedIn);
    if (deps.now() > tokens.exp) await tokenRequest('refresh_token', { refresh_token: tokens.refresh });
    return tokens!.access;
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

  /** Calls a remote function; a refusal raises the answer's message. */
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

  return {
    /** Signs in with a name and a password; a refusal raises the backend's text. */
    signIn: (name: string, password: string) =>
      tokenRequest('password', { email: loginEmail(name), password }),
    /** Takes up the stored session, to be renewed on the first request; false when none is stored. */
    restore(): boolean {
      try {
        const s = JSON.parse(readKey(deps.storage, SESSION_KEY) || 'null');
        tokens = s && s.refresh ? { ...s, exp: 0 } : null;
      } catch {
        tokens = null;
      }
      return tokens !== null;
    },
    /** Drops the tokens held in memory; the stored session stays for the next start. */
    drop(): void {
      tokens = null;
    },
    /** Drops the tokens and the stored session. */
    signOut(): void {
      writeKey(deps.storage, SESSION_KEY, null);
      tokens = null;
    },
    /** The signed-in user's name, empty without a session or for the local owner. */
    user: (): string => (tokens ? userFromToken(tokens.access) : ''),
    api,
    rpc,
  };
}

export type SignIn = ReturnType<typeof createSignIn>;
