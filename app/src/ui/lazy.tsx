// A section loaded as a chunk of its own the first time its tab opens: owner-only reports that most
// starts never show stay out of the main script.
import type { ComponentType } from 'preact';
import { useEffect, useState } from 'preact/hooks';

export function lazySection<P extends object>(load: () => Promise<ComponentType<P>>): ComponentType<P> {
  let loaded: ComponentType<P> | null = null;
  let pending: Promise<ComponentType<P>> | null = null;
  return function Lazy(props: P) {
    const [, setReady] = useState(0);
    useEffect(() => {
      if (loaded) return;
      let live = true;
      pending ??= load();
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
