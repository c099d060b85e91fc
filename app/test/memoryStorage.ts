// Local storage kept in a map, for tests.

/** Local storage with an optional size limit in characters, like a browser's quota. */
export function memoryStorage(limit = Infinity): Storage {
  const m = new Map<string, string>();
  const used = () => [...m].reduce((n, [k, v]) => n + k.length + v.length, 0);
  return {
    get length() {
      return m.size;
    },
    key: (i: number) => [...m.keys()][i] ?? null,
    getItem: (k: string) => (m.has(k) ? m.get(k)! : null),
    setItem: (k: string, v: string) => {
      const old = m.get(k);
      if (used() - (old ? k.length + old.length : 0) + k.length + v.length > limit) {
        throw new DOMException('quota', 'QuotaExceededError');
      }
      m.set(k, String(v));
    },
    removeItem: (k: string) => void m.delete(k),
    clear: () => m.clear(),
  };
}
