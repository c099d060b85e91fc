// Texts too long for local storage, kept in the page's IndexedDB (database "fa-big", store "texts",
// the storage key as the key). Every call opens its own transaction and resolves when it is done.
import type { BigStore } from './emulator';

export function indexedBigStore(idb: IDBFactory | null | undefined): BigStore | null {
  if (!idb) return null;
  let opened: Promise<IDBDatabase> | null = null;
  const db = () =>
    (opened ??= new Promise<IDBDatabase>((resolve, reject) => {
      const req = idb.open('fa-big', 1);
      req.onupgradeneeded = () => req.result.createObjectStore('texts');
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => {
        opened = null;
        reject(req.error);
      };
    }));
  const run = <T>(mode: IDBTransactionMode, fn: (s: IDBObjectStore) => IDBRequest<T>): Promise<T> =>
    db().then(
      (d) =>
        new Promise<T>((resolve, reject) => {
          const tx = d.transaction('texts', mode);
          const r = fn(tx.objectStore('texts'));
          tx.oncomplete = () => resolve(r.result);
          tx.onerror = tx.onabort = () => reject(tx.error);
        }),
    );
  return {
    get: (key) => run('readonly', (s) => s.get(key)).then((v) => (typeof v === 'string' ? v : null)),
    put: (key, text) => run('readwrite', (s) => s.put(text, key)).then(() => true),
    remove: (key) => run('readwrite', (s) => s.delete(key)).then(() => undefined),
  };
}
