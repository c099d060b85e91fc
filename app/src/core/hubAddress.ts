// The factory server's address as the owner types it in the settings: an http or https address
// of a host, with an optional port and path, and nothing else (no user name or password in it, no
// query, no fragment). It is stored on the device and read by the page's local backend at start.

/** Local storage key of the factory server's address on this device. */
export const HUB_KEY = 'fa-hub';

/** The address in its stored form (no trailing slash), or null when it is not one. */
export function hubAddress(text: unknown): string | null {
  if (typeof text !== 'string') return null;
  const t = text.trim();
  if (!/^https?:\/\/[^\s/?#]+/i.test(t)) return null;
  let u: URL;
  try {
    u = new URL(t);
  } catch {
    return null;
  }
  if (u.protocol !== 'http:' && u.protocol !== 'https:') return null;
  if (!u.hostname || u.username || u.password || u.search || u.hash) return null;
  return (u.origin + u.pathname).replace(/\/+$/, '');
}
