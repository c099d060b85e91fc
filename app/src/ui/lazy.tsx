// A section loaded as a chunk of its own the first time its tab opens: owner-only reports that most
// starts never show stay out of the main script.
import type { ComponentType } from 'preact';
import { useEffect, useState } from 'preact/hooks';

/** Chunks asked for and not yet loaded (a test waits for them before its environment goes). */
const loading = new Set<Promise<unknown>>();

/** Resolves once every chunk asked for so far has loaded (or failed). */
export async function chunksLoaded(): Promise<void> {
  while (loading.size) await Promise.allSettled([...loading]);
}

export function lazySection<P extends object>(load: () => Promise<ComponentType<P>>): ComponentType<P> {
  let loaded: ComponentType<P> | null = null;
  let pending: Promise<ComponentType<P>> | null = null;
  return function Lazy(props: P) {
    const [, setReady] = useState(0);
    useEffect(() => {
      if (loaded) return;
      let live = true;
      if (!pending) {
        const p = load();
        pending = p;
        loading.add(p);
        const done = () => loading.delete(p);
        p.then(done, done);
      }
      void pending.then((c) => {
        loaded = c;
        if (live) setReady(1);
      });
      return () => {
        live = false;
      };
    }, []);
    const C = loaded;
    return C ? <C {...props} /> : null;
  };
}
