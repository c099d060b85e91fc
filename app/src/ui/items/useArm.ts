// The two-press confirmation of destructive buttons: the first press arms a button (by key) for a
// few seconds, a second press of the same button within that time acts.
import { useEffect, useRef, useState } from 'preact/hooks';

export const ARM_MS = 3000;

export function useArm(ms = ARM_MS): [armed: string | null, press: (key: string, act: () => void) => void] {
  const [armed, setArmed] = useState<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const stop = () => {
    if (timer.current) clearTimeout(timer.current);
    timer.current = null;
  };
  useEffect(() => stop, []);
  const press = (key: string, act: () => void) => {
    stop();
    if (armed === key) {
      setArmed(null);
      act();
      return;
    }
    setArmed(key);
    timer.current = setTimeout(() => setArmed(null), ms);
  };
  return [armed, press];
}
