// New-version check: while the page lives, every 2 minutes, whenever it becomes visible and whenever
// the window gets the focus, the start page is fetched afresh; when it names another application
// script the page is reloaded, unless the user is typing in a field.
import { buildName, pageBuildName } from '../../core/shell';

/** The build name of the running application script, or null when it is not a built script. */
export function runningBuild(): string | null {
  for (const s of Array.from(document.querySelectorAll('script[src]'))) {
    const b = buildName((s as HTMLScriptElement).src);
    if (b) return b;
  }
  return null;
}

function typing(): boolean {
  const el = document.activeElement;
  return !!el && /^(INPUT|TEXTAREA|SELECT)$/.test(el.tagName);
}

export function startVersionCheck(): void {
  const mine = runningBuild();
  if (!mine) return;
  let busy = false;
  const check = async () => {
    if (busy) return;
    busy = true;
    try {
      const r = await fetch('./index.html?v=' + Date.now(), { cache: 'no-store' });
      const other = pageBuildName(await r.text());
      if (other && other !== mine && !typing()) location.reload();
    } catch {
      // the next check tries again
    } finally {
      busy = false;
    }
  };
  setInterval(check, 120_000);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') void check();
  });
  window.addEventListener('focus', () => void check());
}
