// The device's local storage as the session uses it: it may be missing (tests, private windows)
// or refuse a write (full, blocked); neither stops the application.

export function readKey(storage: Storage | null, key: string): string | null {
  try {
    return storage?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** Stores `value` under `key`, or removes the key for null. */
export function writeKey(storage: Storage | null, key: string, value: string | null): void {
  try {
    if (value === null) storage?.removeItem(key);
    else storage?.setItem(key, value);
  } catch {
    /* storage unavailable */
  }
}
