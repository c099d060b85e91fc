// The working screen: background, notices, factory choice, top bar with toolbar, tab row, message,
// backup notice and the chosen tab's section.
import { useEffect, useState } from 'preact/hooks';
import { sectionAllowed, seesCorrections, visibleTabs, type Tab } from '../../core/shell';
import type { Doc } from '../../core/doc';
import { switchFactory, up, type StoreState } from '../../data/store';
import { onStatementRequest } from '../customers/openStatement';
import { lang } from '../../core/lang';
import { rootAttrs, shown } from '../common/lang';
import { SECTIONS, type SectionProps } from '../sections';
import { BackupNotice } from './Backup';
import { Banners } from './Banners';
import { StartCard } from './StartCard';
import { LogoutDialog } from './LogoutDialog';
import { SLOTS } from './slots';
import { TEXT } from './texts';
import { TopBar } from './TopBar';

export const BUILT_IN_LOGO = './icon.svg';

function Section({ tab, props }: { tab: Tab; props: SectionProps }) {
  const S = SECTIONS[tab.key];
  if (!sectionAllowed(tab.key, props.role, props.user, props.doc)) return null;
  return (
    <div class="sec-w" data-sec={tab.label}>
      {S ? (
        <S {...props} />
      ) : (
        <div class="fa-card sec-soon">
          <h2>{TEXT.tabs[tab.key] ?? tab.label}</h2>
          <p class="fa-dim">{TEXT.sectionSoon}</p>
        </div>
      )}
    </div>
  );
}

export function Work({ s, doc, build }: { s: StoreState; doc: Doc; build: string }) {
  const [index, setIndex] = useState(0);
  const [asking, setAsking] = useState(false);
  // the owner's dashboard lies over the section area while its tab is chosen
  const [dashOn, setDashOn] = useState(false);
  const Dash = s.role === 'owner' ? SLOTS.dash : undefined;
  const props: SectionProps = { doc, up, role: s.role, user: s.user };
  const tabs = visibleTabs(s.role, s.user, doc);
  const chosen = tabs[index] ?? tabs[0];
  // a party's statement asked for from elsewhere (the overdue window) opens in the party's section
  useEffect(
    () =>
      onStatementRequest((kind) => {
        const i = tabs.findIndex((t) => t.key === kind);
        if (i < 0) return;
        setDashOn(false);
        setIndex(i);
      }),
    [tabs.map((t) => t.key).join()],
  );
  const logo = SLOTS.logo?.(props) || BUILT_IN_LOGO;
  const { ticker: Ticker, overdue: Overdue } = SLOTS;
  const area =
    Dash && dashOn ? (
      <div class="sec-w" id="fa-dash-panel">
        <Dash {...props} />
      </div>
    ) : chosen ? (
      <Section tab={chosen} props={props} />
    ) : null;
  return (
    <main class="app-shell fa-work" {...rootAttrs(lang())}>
      <div class="fa-wm" aria-hidden="true" />
      {seesCorrections(s.role) && <Banners doc={doc} up={up} />}
      {s.factories.length > 1 && (
        <select
          class="fa-in fa-facsel fa-facrow no-print"
          value={String(s.fid)}
          onChange={(e) => {
            setIndex(0);
            void switchFactory(Number(e.currentTarget.value));
          }}
        >
          {s.factories.map((f) => (
            <option key={f.id} value={String(f.id)}>
              {f.name}
            </option>
          ))}
        </select>
      )}
      {Ticker && <Ticker {...props} />}
      <TopBar props={props} logo={logo} onLogout={() => setAsking(true)} />
      <div class="fa-hrow fa-tabrow no-print">
        <nav class="fa-tabs">
          {Dash && (
            <button id="fd-tab" type="button" class={dashOn ? 'on' : ''} onClick={() => setDashOn(!dashOn)}>
              {TEXT.dashTab}
            </button>
          )}
          {tabs.map((t, i) => (
            <button
              key={t.key}
              type="button"
              class={t === chosen && !(Dash && dashOn) ? 'on' : ''}
              onClick={() => {
                setDashOn(false);
                setIndex(i);
              }}
            >
              {TEXT.tabs[t.key] ?? t.label}
            </button>
          ))}
        </nav>
      </div>
      {Overdue && <Overdue {...props} />}
      {s.msg && <div class="fa-red">{shown(s.msg)}</div>}
      {s.switching ? (
        <div class="fa-switching">{TEXT.switching}</div>
      ) : (
        <>
          <BackupNotice doc={doc} up={up} active={s.role === 'owner' && s.status === 'ready'} />
          <StartCard
            doc={doc}
            tabs={tabs}
            open={(key) => {
              // the chosen tab shows in place of an open dashboard
              setDashOn(false);
              setIndex(
                Math.max(
                  0,
                  tabs.findIndex((t) => t.key === key),
                ),
              );
            }}
          />
          <div class="fa-secarea">{s.role === 'viewer' ? <div class="fa-ro">{area}</div> : area}</div>
        </>
      )}
      <div class="fa-note">{build}</div>
      {asking && <LogoutDialog logo={logo} onClose={() => setAsking(false)} />}
    </main>
  );
}
