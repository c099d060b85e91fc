// The store's state for the main screen. Subscribes while the screen is drawn (layout effect) and
// catches up with any change made between drawing and subscribing: a resume that finishes before
// the first paint (as in a window that has not painted yet) must still bring the screen along.
import { useLayoutEffect, useState } from 'preact/hooks';
import { getState, subscribe, type StoreState } from '../../data/store';

export function useSession(): StoreState {
  const [, tick] = useState(0);
  const drawn = getState();
  useLayoutEffect(() => {
    const off = subscribe(() => tick((n) => n + 1));
    if (getState() !== drawn) tick((n) => n + 1);
    return off;
  }, []);
  return getState();
}
