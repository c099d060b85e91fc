// The store's state for the main screen. Subscribes while the screen is drawn (layout effect) and
// catches up with any change made between drawing and subscribing: a resume that finishes before
// the first paint (as in a window that has not painted yet) must still bring the screen along.
import { useLayoutEffect, useState } from 'preact/hooks';
// Changes no screen draws (a save's start and end: drawnChange) draw nothing.
import { getState, subscribe, type StoreState } from '../../data/store';
import { drawnChange } from '../../data/state';

export function useSession(): StoreState {
  const [, tick] = useState(0);
  const drawn = getState();
  useLayoutEffect(() => {
    let seen = drawn;
    const look = () => {
      const now = getState();
      if (drawnChange(seen, now)) tick((n) => n + 1);
      seen = now;
    };
    const off = subscribe(look);
    look();
    return off;
  }, []);
  return getState();
}
