// "Press twice to confirm", the house rule for destructive actions: the first press arms a button
// (it turns into a question), a second press of the same button while it is armed acts. An armed
// button disarms by itself after `ms` (3 seconds unless a screen names another time), when another
// button of the same hook is armed, and when the screen calls `disarm` (ConfirmButton does on blur).
//
// One hook serves many buttons by key, so a list arms one row at a time:
//   const c = useConfirm();
//   <button onClick={() => c.press('type' + id, () => up(deleteType(id)))}>
//     {c.armed === 'type' + id ? '؟' : '✕'}
//   </button>
// `press` and `disarm` keep their identity across renders, so memoised rows can hold them.
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';

export const CONFIRM_MS = 3000;

export interface Confirm {
  /** the key of the armed button, null when none is */
  armed: string | null;
  /** the first press arms `key`; a press of the armed key disarms it and runs `act` */
  press: (key: string, act: () => void) => void;
  /** disarms `key` when it is the armed one; every key without an argument */
  disarm: (key?: string) => void;
}

export function useConfirm(ms = CONFIRM_MS): Confirm {
  const [armed, setArmed] = useState<string | null>(null);
  // the armed key as the handlers see it: two presses within one render must not both arm
  const current = useRef<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const stop = () => {
    if (timer.current) clearTimeout(timer.current);
    timer.current = null;
  };
  const set = (key: string | null) => {
    current.current = key;
    setArmed(key);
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
      timer.current = setTimeout(() => {
        timer.current = null;
        set(null);
      }, ms);
    },
    [ms],
  );
  const disarm = useCallback((key?: string) => {
    if (current.current === null || (key !== undefined && current.current !== key)) return;
    stop();
    set(null);
  }, []);
  return { armed, press, disarm };
}
