// The owner's section designer: text sizes, button and field heights, card padding and heading
// colour per main-screen section (`ui2`), and the customer card (`ui`). Each press shows at once in
// the preview and the section; the presses are gathered and written in one edit half a second after
// the last one, when a colour is let go, and when the designer closes. A reset drops what is still
// pending for what it resets, so a press just before it cannot come back after it.
import { useEffect, useRef, useState } from 'preact/hooks';
import {
  designCss,
  DESIGN_SECTIONS,
  HCOL_DEFAULT,
  inRange,
  resetAllDesign,
  resetSection,
  step,
  UI2_NUM,
  UI_DEFAULTS,
  UI_NUM,
  writeDesign,
  type DesignValues,
  type PendingDesign,
} from '../../core/design';
import { hexColour } from '../../core/colour';
import type { Doc } from '../../core/doc';
import type { SectionProps } from '../sections';
import { showDesignDraft } from '../themes/apply';
import { DESIGN_TEXT as T } from './designTexts';
import './designer.css';

const WAIT_MS = 500;

function obj(v: unknown): Record<string, unknown> {
  return v && typeof v === 'object' && !Array.isArray(v) ? (v as Record<string, unknown>) : {};
}

/** The gathered presses and their timer; `flush` writes them in one edit. */
function usePending(doc: Doc, up: SectionProps['up'], section: string) {
  const pending = useRef<PendingDesign>({ ui: {}, ui2: {} });
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const docRef = useRef(doc);
  docRef.current = doc;
  const secRef = useRef(section);
  secRef.current = section;
  const [, redraw] = useState(0);

  const show = () => {
    const d = docRef.current;
    const p = pending.current;
    const ui2 = { ...obj(d.ui2) };
    for (const [s, v] of Object.entries(p.ui2)) ui2[s] = { ...obj(ui2[s]), ...v };
    showDesignDraft(designCss({ ...obj(d.ui), ...p.ui }, ui2, secRef.current));
  };
  const flush = () => {
    if (timer.current) clearTimeout(timer.current);
    timer.current = null;
    const edit = writeDesign(docRef.current, pending.current);
    pending.current = { ui: {}, ui2: {} };
    if (edit) up(edit);
  };
  const set = (where: 'ui' | string, key: string, v: number | string | boolean, now = false) => {
    const p = pending.current;
    if (where === 'ui') p.ui = { ...p.ui, [key]: v };
    else p.ui2 = { ...p.ui2, [where]: { ...p.ui2[where], [key]: v } };
    show();
    redraw((n) => n + 1);
    if (timer.current) clearTimeout(timer.current);
    if (now) flush();
    else timer.current = setTimeout(flush, WAIT_MS);
  };
  const drop = (what: 'all' | string) => {
    if (what === 'all') pending.current = { ui: {}, ui2: {} };
    else {
      const { [what]: _, ...rest } = pending.current.ui2;
      pending.current = { ...pending.current, ui2: rest };
    }
  };
  /** the value shown: pending, else stored */
  const value = (where: 'ui' | string, key: string): unknown => {
    const p = pending.current;
    if (where === 'ui') return key in p.ui ? p.ui[key] : obj(docRef.current.ui)[key];
    const ps: DesignValues = p.ui2[where] ?? {};
    return key in ps ? ps[key] : obj(obj(docRef.current.ui2)[where])[key];
  };

  // the document's own values after a write or a reset, with what is still pending on top
  useEffect(show, [section, doc.ui, doc.ui2]);
  useEffect(
    () => () => {
      flush();
      showDesignDraft(null);
    },
    [],
  );
  return { set, drop, value, flush };
}

type Pending = ReturnType<typeof usePending>;

function Stepper({
  label,
  where,
  k,
  p,
  table,
}: {
  label: string;
  where: string;
  k: string;
  p: Pending;
  table: typeof UI2_NUM;
}) {
  const { def, range } = table[k]!;
  const v = inRange(p.value(where, k), range) ?? def;
  return (
    <div class="dsn-step" data-k={k}>
      <span class="dsn-lbl">{label}</span>
      <button
        type="button"
        class="dsn-pm"
        disabled={v <= range[0]}
        onClick={() => p.set(where, k, step(v, -1, range))}
      >
        −
      </button>
      <b class="dsn-val">{v}</b>
      <button
        type="button"
        class="dsn-pm"
        disabled={v >= range[1]}
        onClick={() => p.set(where, k, step(v, 1, range))}
      >
        +
      </button>
    </div>
  );
}

function Colour({
  label,
  where,
  k,
  def,
  p,
}: {
  label: string;
  where: string;
  k: string;
  def: string;
  p: Pending;
}) {
  const v = hexColour(p.value(where, k)) ?? def;
  return (
    <label class="dsn-step dsn-col" data-k={k}>
      <span class="dsn-lbl">{label}</span>
      <input
        type="color"
        value={v}
        onInput={(e) => p.set(where, k, e.currentTarget.value)}
        onChange={(e) => p.set(where, k, e.currentTarget.value, true)}
      />
    </label>
  );
}

function Check({
  label,
  where,
  k,
  def,
  p,
}: {
  label: string;
  where: string;
  k: string;
  def: boolean;
  p: Pending;
}) {
  const raw = p.value(where, k);
  const v = typeof raw === 'boolean' ? raw : def;
  return (
    <label class="dsn-chk" data-k={k}>
      <input type="checkbox" checked={v} onChange={(e) => p.set(where, k, e.currentTarget.checked, true)} />
      {label}
    </label>
  );
}

function CustomerCard({ doc, up, p }: { doc: Doc; up: SectionProps['up']; p: Pending }) {
  const pp = obj(doc.pp);
  return (
    <>
      <label class="dsn-chk">
        <input
          type="checkbox"
          checked={pp.on !== false}
          onChange={(e) => {
            const on = e.currentTarget.checked;
            up((d) => ({ ...d, pp: { ...obj(d.pp), on } }));
          }}
        />
        {T.profit}
      </label>
      <div class="dsn-prev2 dsn-cust">
        <div class="fa-pcard">
          <nav class="fa-subnav fa-ptabs">
            {T.custTabs.map((t, i) => (
              <button key={t} type="button" class={i === 0 ? 'on' : ''}>
                {t}
              </button>
            ))}
          </nav>
          <div class="fa-pinvs">
            <button type="button" class="fa-btn fa-ghost">
              {T.invoicesWord}
            </button>
            <div class="fa-pinv-list">
              {T.sampleBoxes.map((b) => (
                <div key={b} class="fa-pinv">
                  <span>{b}</span>
                </div>
              ))}
            </div>
          </div>
        </div>
      </div>
      <h5>{T.invWordHead}</h5>
      <Stepper label={T.wordSize} where="ui" k="invSize" p={p} table={UI_NUM} />
      <Colour label={T.wordColour} where="ui" k="invColor" def={UI_DEFAULTS.invColor} p={p} />
      <Check label={T.invOpen} where="ui" k="invOpen" def={UI_DEFAULTS.invOpen} p={p} />
      <h5>{T.boxesHead}</h5>
      <Stepper label={T.fontSize} where="ui" k="boxSize" p={p} table={UI_NUM} />
      <Stepper label={T.boxPad} where="ui" k="boxPad" p={p} table={UI_NUM} />
      <Stepper label={T.boxGap} where="ui" k="boxGap" p={p} table={UI_NUM} />
      <Check label={T.boxBorder} where="ui" k="boxBorder" def={UI_DEFAULTS.boxBorder} p={p} />
      <h5>{T.tabsHead}</h5>
      <Stepper label={T.fontSize} where="ui" k="tabSize" p={p} table={UI_NUM} />
      <Stepper label={T.tabH} where="ui" k="tabH" p={p} table={UI_NUM} />
      <Stepper label={T.gapTop} where="ui" k="gapTop" p={p} table={UI_NUM} />
    </>
  );
}

export function DesignerPanel({ doc, up }: SectionProps) {
  const [section, setSection] = useState(DESIGN_SECTIONS[0]!);
  const p = usePending(doc, up, section);
  return (
    <div class="dsn-panel">
      <nav class="fa-subnav dsn-tabs">
        {DESIGN_SECTIONS.map((s) => (
          <button key={s} type="button" class={s === section ? 'on' : ''} onClick={() => setSection(s)}>
            {T.sections[s] ?? s}
          </button>
        ))}
      </nav>
      <h4>{T.head(T.sections[section] ?? section)}</h4>
      <p class="fa-dim">{T.note}</p>
      <h5>{T.general}</h5>
      <div class="dsn-prev2">
        <div class="fa-card">
          <h3>
            {T.prevHead}
            <small class="fa-dim"> {T.prevSmall}</small>
          </h3>
          <span>{T.prevText}</span>
          <div class="dsn-prow">
            <input class="fa-in" placeholder={T.prevField} />
            <button type="button" class="fa-btn">
              {T.prevButton}
            </button>
          </div>
        </div>
      </div>
      <Stepper label={T.fields.head} where={section} k="head" p={p} table={UI2_NUM} />
      <Colour label={T.hcol} where={section} k="hcol" def={HCOL_DEFAULT} p={p} />
      {(['text', 'btn', 'btnH', 'fld', 'fldH', 'card'] as const).map((k) => (
        <Stepper key={k} label={T.fields[k]} where={section} k={k} p={p} table={UI2_NUM} />
      ))}
      {section === 'العملاء' && <CustomerCard doc={doc} up={up} p={p} />}
      <div class="dsn-resets">
        <button
          type="button"
          class="fa-btn fa-ghost dsn-reset"
          disabled={!(section in obj(doc.ui2))}
          onClick={() => {
            p.drop(section);
            up(resetSection(section));
          }}
        >
          {T.resetSection(T.sections[section] ?? section)}
        </button>
        <button
          type="button"
          class="fa-btn fa-ghost dsn-reset-all"
          disabled={!('ui' in doc) && !('ui2' in doc)}
          onClick={() => {
            p.drop('all');
            up(resetAllDesign);
          }}
        >
          {T.resetAll}
        </button>
      </div>
    </div>
  );
}
