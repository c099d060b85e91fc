// The application's frame: the login form while no document is ready, then the entry splash, then
// the working screen. Page-wide duties (title, load-time corrections, permission flags and text
// size, the watchers) are started here.
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { localDay } from '../core/dates';
import { pictureAddress } from '../core/doc';
import { checkEdit } from '../core/guard';
import { loadCorrections, pageTitle, permFlags, seesCorrections } from '../core/shell';
import { up } from '../data/store';
import { loginName, SocialRow } from './brand/Social';
import { LangButton, rootAttrs, useLang } from './common/lang';
import { LoginForm } from './shell/LoginForm';
import { dropBootScreen } from './shell/bootScreen';
import { LoginHead } from './shell/LoginHead';
import { measured } from './shell/measure';
import { publishPageOutputs } from './shell/perms';
import { useSession } from './shell/useSession';
import { Splash } from './shell/Splash';
import { startPage } from './shell/start';
import { TEXT } from './shell/texts';
import { runningBuild } from './shell/version';
import { Work } from './shell/Work';

function obj(v: unknown): Record<string, unknown> {
  return v && typeof v === 'object' && !Array.isArray(v) ? (v as Record<string, unknown>) : {};
}

export function App() {
  const s = useSession();
  // every screen draws again in the new language: the texts are read while drawing
  const l = useLang();
  const [, redraw] = useState(0);
  // the splash counts as dismissed only while the status stays "ready"
  const dismissed = useRef(false);
  if (s.status !== 'ready') dismissed.current = false;
  const build = runningBuild() ?? 'dev';

  useEffect(() => startPage(), []);

  // before the first frame of a screen to use
  useLayoutEffect(() => {
    if (s.status !== 'loading') dropBootScreen();
  }, [s.status]);

  useEffect(() => {
    document.title = pageTitle(s.doc, TEXT.pageTitle);
  }, [s.doc, l]);

  useEffect(() => {
    publishPageOutputs(s.role, s.user, s.doc);
  }, [s.role, s.user, s.doc]);

  useEffect(() => {
    if (s.status !== 'ready' || s.switching || !s.doc || !seesCorrections(s.role)) return;
    const now = new Date();
    const ctx = {
      today: localDay(now),
      now: now.toISOString(),
      discounts: permFlags(s.role, s.user, s.doc).discounts,
    };
    const doc = s.doc;
    const edit = measured('fa-corrections', () => loadCorrections(doc, ctx));
    // A correction the change guard would refuse for this user is left for the owner: queued, it
    // would only bring the refusal message back on every change.
    if (edit && !(s.role !== 'owner' && checkEdit(s.role, s.user, s.doc, edit(s.doc)))) up(edit, true);
  }, [s.doc, s.status, s.switching, s.role]);

  if (s.status !== 'ready' || !s.doc) {
    return (
      <main class="app-shell fa-login" {...rootAttrs(l)}>
        <div class="fa-langfloat">
          <LangButton />
        </div>
        <LoginHead />
        <LoginForm loading={s.status === 'loading'} msg={s.msg} title={loginName()} />
        <SocialRow />
        <div class="fa-note">{build}</div>
      </main>
    );
  }
  const entry = obj(s.doc.entry);
  if (!dismissed.current && entry.skip !== true) {
    return (
      <>
        <div class="fa-langfloat fa-langtop">
          <LangButton />
        </div>
        <Splash
          img={pictureAddress(entry.img)}
          mute={entry.mute === true}
          onEnter={() => {
            dismissed.current = true;
            redraw((n) => n + 1);
          }}
        />
      </>
    );
  }
  return <Work s={s} doc={s.doc} build={build} />;
}
