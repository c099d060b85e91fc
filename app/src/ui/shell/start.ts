// Start of the application's page-wide watchers, once per page.
import { startAppearance } from '../themes/apply';
import { startIdleLogout } from './idle';
import { startVersionCheck } from './version';
import { TEXT } from './texts';
import { startZoom } from './zoom';

let started = false;

export function startPage(): void {
  if (started) return;
  started = true;
  document.title = TEXT.pageTitle;
  document.body.classList.add('fa-f12');
  const register = () => {
    try {
      navigator.serviceWorker?.register('./sw.js').catch(() => {});
    } catch {
      // refused in this edition
    }
  };
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register, { once: true });
  startVersionCheck();
  startIdleLogout();
  startAppearance();
  startZoom();
}
