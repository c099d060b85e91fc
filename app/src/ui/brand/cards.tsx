// The owner's settings cards of the factory's identity: factory data (general sub-tab), the message
// bar (its own sub-tab), and on the entry sub-tab the entry picture, the login background and logo,
// the social links and the decoration. Loaded as a chunk of its own when a card first shows.
//
// Typed boxes and sliders are written to the document after a short pause or on leaving the box, not
// at every keystroke or slider step: each write is an edit of the whole document.
import type { ComponentChildren } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import {
  normalizeLink,
  patchKey,
  readFactory,
  readTicker,
  safePicture,
  saveFactory,
  setKey,
  TICK_DUR,
  TICK_FS,
  type FactoryData,
  type SocKey,
} from '../../core/brand';
import { pictureAddress } from '../../core/doc';
import type { SectionProps } from '../sections';
import { TemplateSelect } from '../sheets/TemplateSelect';
import { BUILT_IN_SPLASH } from '../shell/Splash';
/** The built-in mark (as the top bar shows it without a logo). */
const BUILT_IN_LOGO = './icon.svg';
import { PictureError } from './small';

/** The picture preparation, loaded on the first picture chosen. */
const pictures = () => import('./picture');
import { TickerBar } from './Ticker';
import { TEXT } from './cardTexts';

/** Pause after the last keystroke or slider step before a typed value is written. */
export const TYPE_PAUSE_MS = 700;

/** A value typed into a box: written `ms` after the last change, or at once on `flush` (leaving). */
function usePaused<T>(write: (v: T) => void, ms = TYPE_PAUSE_MS) {
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const pending = useRef<{ v: T } | null>(null);
  const writeRef = useRef(write);
  writeRef.current = write;
  const flush = () => {
    if (timer.current) clearTimeout(timer.current);
    timer.current = null;
    const p = pending.current;
    pending.current = null;
    if (p) writeRef.current(p.v);
  };
  // a box that goes away (the card closed, the tab left) still writes what was typed
  useEffect(() => flush, []);
  return {
    change(v: T) {
      pending.current = { v };
      if (timer.current) clearTimeout(timer.current);
      timer.current = setTimeout(flush, ms);
    },
    flush,
    /** forgets a value not yet written */
    cancel() {
      if (timer.current) clearTimeout(timer.current);
      timer.current = null;
      pending.current = null;
    },
  };
}

type Msg = { text: string; err?: boolean } | null;

function Message({ msg }: { msg: Msg }) {
  if (!msg) return null;
  return <div class={msg.err ? 'fa-red br-msg' : 'br-msg br-ok'}>{msg.text}</div>;
}

function pictureMessage(e: unknown): string {
  return e instanceof PictureError && e.reason === 'notPicture' ? TEXT.notPicture : TEXT.unsupported;
}

/** The two picture buttons: a file from the device, and the camera where the device has one. */
function PictureButtons({ onFile, label = TEXT.pickFile }: { onFile: (f: File) => void; label?: string }) {
  const take = (e: Event) => {
    const input = e.currentTarget as HTMLInputElement;
    const f = input.files?.[0];
    input.value = '';
    if (f) onFile(f);
  };
  return (
    <span class="br-picks">
      <label class="fa-btn fa-ghost br-pick">
        {label}
        <input type="file" accept="image/*" hidden onChange={take} />
      </label>
      <label class="fa-btn fa-ghost br-pick br-cam">
        {TEXT.camera}
        <input type="file" accept="image/*" capture="environment" hidden onChange={take} />
      </label>
    </span>
  );
}

/** Runs a picture preparation and reports its refusal as the card's message. */
function usePicture(setMsg: (m: Msg) => void) {
  return async <R,>(work: () => Promise<R>, done: (r: R) => void) => {
    try {
      done(await work());
    } catch (e) {
      setMsg({ text: pictureMessage(e), err: true });
    }
  };
}

// ---- Factory data ----

function LogoField(props: {
  title: string;
  remove: string;
  value: string;
  cls: string;
  onChange: (v: string) => void;
  setMsg: (m: Msg) => void;
}) {
  const run = usePicture(props.setMsg);
  const src = pictureAddress(props.value);
  return (
    <div class={'br-logo ' + props.cls}>
      <span class="br-lbl">{props.title}</span>
      <div class="br-logorow">
        <span class="br-logopv">{src && <img src={src} alt="" />}</span>
        <label class="fa-btn fa-ghost br-pick">
          {TEXT.logoPick}
          <input
            type="file"
            accept="image/*"
            hidden
            onChange={(e) => {
              const input = e.currentTarget;
              const f = input.files?.[0];
              input.value = '';
              if (f) void run(async () => (await pictures()).prepareLogo(f), props.onChange);
            }}
          />
        </label>
        {src && (
          <button type="button" class="fa-btn fa-ghost" onClick={() => props.onChange('')}>
            {props.remove}
          </button>
        )}
      </div>
    </div>
  );
}

function Field(props: {
  label: string;
  value: string;
  cls: string;
  ltr?: boolean;
  onInput: (v: string) => void;
}) {
  return (
    <label class={'fa-fld br-fld ' + props.cls}>
      <span>{props.label}</span>
      <input
        class="fa-in"
        dir={props.ltr ? 'ltr' : undefined}
        value={props.value}
        onInput={(e) => props.onInput(e.currentTarget.value)}
      />
    </label>
  );
}

export function FactoryCard({ doc, up, role }: SectionProps) {
  const [f, setF] = useState<FactoryData>(() => readFactory(doc));
  const [msg, setMsg] = useState<Msg>(null);
  if (role !== 'owner') return null;
  const set = (patch: Partial<FactoryData>) => {
    setF({ ...f, ...patch });
    setMsg(null);
  };
  const stored = readFactory(doc).template;
  return (
    <div class="fa-card br-factory">
      <h3>{TEXT.factoryTitle}</h3>
      <Field label={TEXT.name} value={f.name} cls="br-name" onInput={(name) => set({ name })} />
      <Field label={TEXT.sub} value={f.sub} cls="br-sub" onInput={(sub) => set({ sub })} />
      <TemplateSelect stored={stored} value={f.template} onChange={(template) => set({ template })} />
      <Field label={TEXT.addr} value={f.addr} cls="br-addr" onInput={(addr) => set({ addr })} />
      <div class="br-two">
        <Field label={TEXT.phone} value={f.phone} cls="br-phone" ltr onInput={(phone) => set({ phone })} />
        <Field label={TEXT.tax} value={f.tax} cls="br-tax" ltr onInput={(tax) => set({ tax })} />
      </div>
      <LogoField
        title={TEXT.logo}
        remove={TEXT.logoRemove}
        cls="br-logo1"
        value={f.logo}
        onChange={(logo) => set({ logo })}
        setMsg={setMsg}
      />
      <LogoField
        title={TEXT.logo2}
        remove={TEXT.logo2Remove}
        cls="br-logo2"
        value={f.logo2}
        onChange={(logo2) => set({ logo2 })}
        setMsg={setMsg}
      />
      <button
        type="button"
        class="fa-btn br-save"
        disabled={!f.name.trim()}
        onClick={() => {
          up(saveFactory(f));
          setMsg({ text: TEXT.saved });
        }}
      >
        {TEXT.save}
      </button>
      <Message msg={msg} />
    </div>
  );
}

// ---- Login background and logo ----

interface Block {
  key: 'loginBg' | 'loginBgM' | 'loginLogo';
  t: { title: string; hint: string; changed: string; reset: string };
}

const BLOCKS: Block[] = [
  { key: 'loginBg', t: TEXT.bgWide },
  { key: 'loginBgM', t: TEXT.bgNarrow },
  { key: 'loginLogo', t: TEXT.loginLogo },
];

function Frame({ children }: { children: ComponentChildren }) {
  return <div class="br-body">{children}</div>;
}

export function LoginBgCard({ doc, up }: SectionProps) {
  const [msg, setMsg] = useState<Msg>(null);
  const run = usePicture(setMsg);
  return (
    <Frame>
      <p class="fa-dim br-note">{TEXT.loginBgNote}</p>
      <div class="br-blocks">
        {BLOCKS.map(({ key, t }) => {
          const pic = safePicture(doc[key]);
          const logo = key === 'loginLogo';
          return (
            <div key={key} class={'br-block br-' + key} data-pic={key}>
              <b>{t.title}</b>
              <div
                class={
                  'br-pv' + (logo ? ' br-pvdark' : ' br-pvbg') + (key === 'loginBgM' ? ' br-pvtall' : '')
                }
              >
                {pic ? <img src={pic} alt="" /> : logo ? <img src={BUILT_IN_LOGO} alt="" /> : null}
              </div>
              <span class="fa-dim br-hint">{t.hint}</span>
              <div class="br-acts">
                <PictureButtons
                  onFile={(file) =>
                    void run(
                      async () => {
                        const p = await pictures();
                        return logo ? p.prepareLogo(file) : p.prepareBackground(file);
                      },
                      (url) => {
                        up(setKey(key, url));
                        setMsg({ text: t.changed });
                      },
                    )
                  }
                />
                <button
                  type="button"
                  class="fa-btn fa-ghost br-reset"
                  title={TEXT.resetTitle}
                  disabled={!doc[key]}
                  onClick={() => {
                    up(setKey(key, ''));
                    setMsg({ text: t.reset });
                  }}
                >
                  {TEXT.reset}
                </button>
              </div>
            </div>
          );
        })}
      </div>
      <Message msg={msg} />
    </Frame>
  );
}

// ---- Social links ----

function SocialBox({
  k,
  label,
  hint,
  stored,
  up,
}: {
  k: SocKey;
  label: string;
  hint: string;
  stored: string;
  up: SectionProps['up'];
}) {
  const [text, setText] = useState(stored);
  const [bad, setBad] = useState(false);
  // the address last written, so that leaving the box does not write it a second time
  const last = useRef(stored);
  const write = (typed: string, leaving: boolean) => {
    const link = normalizeLink(typed);
    if (link === null) {
      if (leaving) setBad(true);
      return;
    }
    setBad(false);
    if (leaving) setText(link);
    if (link !== last.current) {
      last.current = link;
      up(patchKey('soc', { [k]: link }));
    }
  };
  const paused = usePaused<string>((v) => write(v, false));
  return (
    <label class="fa-fld br-soc" data-soc={k}>
      <span>{label}</span>
      <input
        class={'fa-in' + (bad ? ' fa-bad' : '')}
        dir="ltr"
        placeholder={hint}
        value={text}
        onInput={(e) => {
          setText(e.currentTarget.value);
          paused.change(e.currentTarget.value);
        }}
        onBlur={(e) => {
          paused.cancel();
          write(e.currentTarget.value, true);
        }}
      />
      {bad && <span class="fa-red br-bad">{TEXT.badLink}</span>}
    </label>
  );
}

export function SocialCard({ doc, up }: SectionProps) {
  const soc = (doc.soc && typeof doc.soc === 'object' ? doc.soc : {}) as Record<string, unknown>;
  return (
    <Frame>
      <p class="fa-dim br-note">{TEXT.socialNote}</p>
      {TEXT.socBoxes.map((b) => (
        <SocialBox
          key={b.key}
          k={b.key as SocKey}
          label={b.label}
          hint={b.hint}
          stored={typeof soc[b.key] === 'string' ? String(soc[b.key]) : ''}
          up={up}
        />
      ))}
    </Frame>
  );
}

// ---- Decoration ----

export function OrnamentCard({ doc, up }: SectionProps) {
  const [msg, setMsg] = useState<Msg>(null);
  const run = usePicture(setMsg);
  const pic = safePicture(doc.ornImg);
  return (
    <Frame>
      <p class="fa-dim br-note">{TEXT.ornNote1}</p>
      <p class="fa-dim br-note">{TEXT.ornNote2}</p>
      <div class="br-pv br-pvorn">
        {pic ? <img src={pic} alt="" /> : <span class="fa-dim">{TEXT.ornNone}</span>}
      </div>
      <div class="br-acts">
        <PictureButtons
          onFile={(file) =>
            void run(
              async () => (await pictures()).prepareOrnament(file),
              (r) => {
                up(setKey('ornImg', r.url));
                setMsg({ text: r.cleared ? TEXT.ornCleared : TEXT.ornChanged });
              },
            )
          }
        />
        {pic && (
          <button
            type="button"
            class="fa-btn fa-ghost br-del"
            title={TEXT.ornDelTitle}
            onClick={() => {
              up(setKey('ornImg', ''));
              setMsg({ text: TEXT.ornDeleted });
            }}
          >
            ✕
          </button>
        )}
      </div>
      <Message msg={msg} />
    </Frame>
  );
}

// ---- Entry picture ----

export function EntryCard({ doc, up }: SectionProps) {
  const [msg, setMsg] = useState<Msg>(null);
  const run = usePicture(setMsg);
  const entry = (doc.entry && typeof doc.entry === 'object' ? doc.entry : {}) as Record<string, unknown>;
  const img = pictureAddress(entry.img);
  return (
    <Frame>
      <p class="fa-dim br-note">{TEXT.entryNote1}</p>
      <p class="fa-dim br-note">{TEXT.entryNote2}</p>
      <div class="br-pv br-pventry">
        <img src={img || BUILT_IN_SPLASH} alt="" />
      </div>
      <div class="br-acts">
        <PictureButtons
          onFile={(file) =>
            void run(
              async () => (await pictures()).prepareEntry(file),
              (url) => {
                up(patchKey('entry', { img: url }));
                setMsg({ text: TEXT.entryChanged });
              },
            )
          }
        />
        <button
          type="button"
          class="fa-btn fa-ghost br-reset"
          title={TEXT.resetTitle}
          disabled={!entry.img}
          onClick={() => {
            up(patchKey('entry', { img: undefined }));
            setMsg({ text: TEXT.entryReset });
          }}
        >
          {TEXT.reset}
        </button>
      </div>
      <label class="br-check">
        <input
          type="checkbox"
          checked={entry.skip !== true}
          onChange={(e) => {
            const on = e.currentTarget.checked;
            up(patchKey('entry', { skip: !on }));
            setMsg({ text: on ? TEXT.entryOn : TEXT.entryOff });
          }}
        />
        {TEXT.entryShow}
      </label>
      <label class="br-check">
        <input
          type="checkbox"
          checked={entry.mute !== true}
          onChange={(e) => {
            const on = e.currentTarget.checked;
            up(patchKey('entry', { mute: !on }));
            setMsg({ text: on ? TEXT.soundOn : TEXT.soundOff });
          }}
        />
        {TEXT.entrySound}
      </label>
      <Message msg={msg} />
    </Frame>
  );
}

// ---- Message bar ----

const DEFAULT_BG = '#1f2a44';
const DEFAULT_FG = '#f6f1e6';

export function TickerTab({ doc, up }: SectionProps) {
  const stored = readTicker(doc.tick);
  // what the sliders and the text box show while they are being moved or typed
  const [live, setLive] = useState<{ fs?: number; dur?: number; txt?: string }>({});
  const t = { ...stored, ...live };
  const write = (patch: Record<string, unknown>) => up(patchKey('tick', patch));
  const paused = usePaused<Record<string, unknown>>((p) => {
    write(p);
    setLive({});
  });
  const move = (patch: { fs?: number; dur?: number; txt?: string }) => {
    const next = { ...live, ...patch };
    setLive(next);
    paused.change(next);
  };
  const coloured = !!(stored.bg || stored.fg);
  return (
    <div class="fa-card br-tick">
      <h3>{TEXT.tickHead}</h3>
      <p class="fa-dim br-note">{TEXT.tickNote}</p>
      <button
        type="button"
        class={'fa-btn br-tkon' + (stored.on ? '' : ' fa-ghost')}
        aria-pressed={stored.on}
        onClick={() => write({ on: !stored.on })}
      >
        {stored.on ? TEXT.tickOn : TEXT.tickOff}
      </button>
      <div class="br-tkgrid">
        <label class="fa-fld br-fs">
          <span>
            {TEXT.tickFs}: <b dir="ltr">{t.fs}</b>
          </span>
          <input
            type="range"
            min={TICK_FS.min}
            max={TICK_FS.max}
            value={t.fs}
            onInput={(e) => move({ fs: Number(e.currentTarget.value) })}
            onChange={paused.flush}
            onBlur={paused.flush}
          />
        </label>
        <label class="fa-fld br-dur">
          <span>
            {TEXT.tickDur}: <b dir="ltr">{t.dur}</b> {TEXT.seconds}
          </span>
          <input
            type="range"
            min={TICK_DUR.min}
            max={TICK_DUR.max}
            value={t.dur}
            onInput={(e) => move({ dur: Number(e.currentTarget.value) })}
            onChange={paused.flush}
            onBlur={paused.flush}
          />
        </label>
        <label class="fa-fld br-bg">
          <span>{TEXT.tickBg}</span>
          <input
            type="color"
            value={stored.bg || DEFAULT_BG}
            onChange={(e) => write({ bg: e.currentTarget.value })}
          />
        </label>
        <label class="fa-fld br-fg">
          <span>{TEXT.tickFg}</span>
          <input
            type="color"
            value={stored.fg || DEFAULT_FG}
            onChange={(e) => write({ fg: e.currentTarget.value })}
          />
        </label>
      </div>
      <button
        type="button"
        class="fa-btn fa-ghost br-tktheme"
        disabled={!coloured}
        onClick={() => write({ bg: '', fg: '' })}
      >
        {coloured ? TEXT.backToTheme : TEXT.themeColours}
      </button>
      <label class="fa-fld br-tktxt">
        <span>{TEXT.tickText}</span>
        <input
          class="fa-in"
          placeholder={TEXT.tickHint}
          value={t.txt}
          onInput={(e) => move({ txt: e.currentTarget.value })}
          onBlur={paused.flush}
        />
      </label>
      <label class="fa-fld br-tkdir">
        <span>{TEXT.tickDir}</span>
        <select class="fa-in" value={t.dir} onChange={(e) => write({ dir: e.currentTarget.value })}>
          {TEXT.dirs.map((d) => (
            <option key={d.value} value={d.value}>
              {d.label}
            </option>
          ))}
        </select>
      </label>
      <div class="br-tkpv">
        <span class="br-lbl">{TEXT.preview}</span>
        <TickerBar t={t} text={t.txt.replace(/\s+/g, ' ').trim() || TEXT.sample} preview />
      </div>
    </div>
  );
}
