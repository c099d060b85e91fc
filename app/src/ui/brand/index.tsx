// The factory's identity in the main screen: the message bar and the page's surroundings (the login
// screen's copies, the decoration), the factory icon and logo in the top bar, and the owner's settings cards
// (a chunk of their own, loaded when a card first opens).
import { useEffect } from 'preact/hooks';
import { pictureAddress } from '../../core/doc';
import { lazySection } from '../lazy';
import type { SectionProps } from '../sections';
import { SETTINGS_PANELS } from '../settings/panels';
import { SLOTS } from '../shell/slots';
import { applyLoginBg, applyOrnament, refreshCopies } from './copies';
import { FactoryIcon } from './FactoryIcon';
import { PageTicker } from './Ticker';
import './brand.css';
// the cards' own rules are small; kept with the page's style sheet so the chunk is script only
import './cards.css';

function Surroundings({ doc }: SectionProps) {
  useEffect(() => {
    refreshCopies(doc);
  }, [doc.soc, doc.brand, doc.loginBg, doc.loginBgM, doc.loginLogo]);
  useEffect(() => {
    applyOrnament(doc);
    return () => applyOrnament(null);
  }, [doc.ornImg]);
  return <PageTicker tick={doc.tick} />;
}

SLOTS.ticker = Surroundings;
SLOTS.factoryIcon = FactoryIcon;
// the factory's own logo in the top bar and the logout dialog
SLOTS.logo = ({ doc }) => {
  const b = doc.brand && typeof doc.brand === 'object' ? (doc.brand as Record<string, unknown>) : {};
  return pictureAddress(b.logo) || null;
};

const card = <K extends string>(name: K) =>
  lazySection<SectionProps>(() => import('./cards').then((m) => m[name as keyof typeof m] as never));

SETTINGS_PANELS.unshift({ tab: 'general', col: 0, Panel: card('FactoryCard') });
SETTINGS_PANELS.push(
  { tab: 'ticker', col: 0, Panel: card('TickerTab') },
  { tab: 'entry', col: 0, card: 'entry', Panel: card('EntryCard') },
  { tab: 'entry', col: 1, card: 'loginBg', Panel: card('LoginBgCard') },
  { tab: 'entry', col: 1, card: 'social', Panel: card('SocialCard') },
  { tab: 'entry', col: 1, card: 'ornament', Panel: card('OrnamentCard') },
);

if (typeof document !== 'undefined') applyLoginBg();
