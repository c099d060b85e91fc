// The top bar: the factory's name and line, the user, the clock, and the toolbar.
import { useEffect, useState } from 'preact/hooks';
import { clockText } from '../../core/dates';
import { factoryName, factorySub } from '../../core/shell';
import { FALLBACK_FACTORY_NAME } from '../../data/config';
import type { SectionProps } from '../sections';
import { PrintSet } from './PrintSet';
import { LangButton } from '../common/lang';
import { SLOTS } from './slots';
import { TEXT } from './texts';

function useClock(): Date {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const t = setInterval(() => setNow(new Date()), 20_000);
    return () => clearInterval(t);
  }, []);
  return now;
}

/** Unregisters the page's service workers, empties its caches and loads the page afresh. */
async function reloadFresh(): Promise<void> {
  try {
    const regs = (await navigator.serviceWorker?.getRegistrations()) ?? [];
    await Promise.all(regs.map((r) => r.unregister()));
  } catch {
    // none to remove
  }
  try {
    if (typeof caches !== 'undefined') {
      for (const k of await caches.keys()) await caches.delete(k);
    }
  } catch {
    // none to remove
  }
  location.replace(location.pathname + '?v=' + Date.now());
}

export function TopBar({
  props,
  logo,
  onLogout,
}: {
  props: SectionProps;
  logo: string;
  onLogout: () => void;
}) {
  const now = useClock();
  const { time, date } = clockText(now);
  const [busy, setBusy] = useState(false);
  const FacIcon = SLOTS.factoryIcon;
  const Lang = SLOTS.language;
  return (
    <header class="fa-topbar no-print">
      <div class="tb-nm">
        <img class="tb-nmi" src={logo} alt="" />
        <div class="tb-nmt">
          <div class="tb-name">{factoryName(props.doc, FALLBACK_FACTORY_NAME)}</div>
          <div class="tb-sub">{factorySub(props.doc, TEXT.fallbackSub)}</div>
        </div>
      </div>
      <div class="tb-info">
        {props.user && (
          <span class="tb-user">
            {TEXT.userMark}
            {props.user}
          </span>
        )}
        <span class="tb-clock">
          {TEXT.clockMark}
          {time}
        </span>
        <span class="tb-clock tb-date">{date}</span>
      </div>
      <div class="fa-hrow">
        <div class="fa-tabs fa-toolrow no-print">
          <button
            id="fa-updbtn"
            class="fa-inrow no-print"
            type="button"
            disabled={busy}
            onClick={() => {
              setBusy(true);
              void reloadFresh();
            }}
          >
            {busy ? TEXT.refreshBusy : TEXT.refresh}
          </button>
          <PrintSet />
          {FacIcon && <FacIcon {...props} />}
          <span id="fa-lslot" class="fa-lslot no-print">
            {Lang ? <Lang {...props} /> : <LangButton />}
          </span>
          <button id="fa-outbtn" class="fa-inrow no-print" type="button" onClick={onLogout}>
            {TEXT.logout}
          </button>
        </div>
      </div>
    </header>
  );
}
