// Idle logout: after 60 minutes without any interaction the stored session is removed and the page
// is loaded again. Tests may shorten the clock with the page globals __faIdleMs (the limit) and
// __faIdleTick (the check interval), set before the application starts.

declare global {
  interface Window {
    __faIdleMs?: number;
    __faIdleTick?: number;
  }
}

const EVENTS = [
  'pointerdown',
  'mousedown',
  'touchstart',
  'keydown',
  'keyup',
  'wheel',
  'scroll',
  'input',
  'change',
  'click',
  'focusin',
];

function hasSession(): boolean {
  try {
    const s = JSON.parse(localStorage.getItem('fa-session-v1') || 'null');
    return !!(s && s.refresh);
  } catch {
    return false;
  }
}

function logoutByReload(): void {
  try {
    localStorage.removeItem('fa-session-v1');
    localStorage.removeItem('fa-login-sent');
    sessionStorage.removeItem('fa-login-sent');
  } catch {
    // storage unavailable: the reload still ends the screen
  }
  try {
    location.replace(location.pathname + location.search);
  } catch {
    location.reload();
  }
}

/** Starts the idle watch for the page's life. */
export function startIdleLogout(): void {
  const limit = Number(window.__faIdleMs) > 0 ? Number(window.__faIdleMs) : 3_600_000;
  const tick = Number(window.__faIdleTick) > 0 ? Number(window.__faIdleTick) : 30_000;
  let last = Date.now();
  let done = false;
  const touch = () => {
    last = Date.now();
  };
  for (const e of EVENTS) document.addEventListener(e, touch, { capture: true, passive: true });
  const check = (): boolean => {
    if (done || !hasSession() || Date.now() - last < limit) return false;
    done = true;
    logoutByReload();
    return true;
  };
  setInterval(check, tick);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState !== 'visible') return;
    if (!check()) touch();
  });
}
