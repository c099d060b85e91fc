// The two-press confirmation of destructive buttons: the first press arms a button (by key) for a
// few seconds, a second press of the same button within that time acts. `press` keeps its identity
// across renders, so memoised rows can hold it.
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';

export const ARM_MS = 3000;

export function useArm(ms = ARM_MS): [armed: string | null, press: (key: string, act: () => void) => void] {
  const [armed, setArmed] = useState<string | null>(null);
  const current = useRef<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const set = (key: string | null) => {
    current.current = key;
    setArmed(key);
  };
  const stop = () => {
    if (timer.current) clearTimeout(timer.current);
    timer.current = null;
  };
  useEffect(() => stop, []);
  const press = useCallback(
    (key: string, act: () => void) => {
      stop();
      if (current.current === key) {
        set(null);
        act();
        return;
      }
      set(key);
      timer.current = setTimeout(() => set(null), ms);
    },
    [ms],
  );
  return [armed, press];
}
