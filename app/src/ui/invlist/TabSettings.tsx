// The general settings card of the customers section's invoice tabs: shown or hidden, name and
// first number of the tabs "f", "s" and "n" (owner only).
import { useState } from 'preact/hooks';
import { lang } from '../../core/lang';
import { codeText } from '../../core/read';
import {
  SER_KEYS,
  setTabName,
  setTabShown,
  setTabStart,
  shownTabs,
  defaultTabName,
  type SerKey,
} from '../../core/invlist';
import type { Edit } from '../../core/doc';
import type { SectionProps } from '../sections';
import { TEXT } from './texts';

/** A text box that keeps what is typed and hands it over on leaving the box or on Enter. */
function CommitBox(props: {
  value: string;
  placeholder: string;
  digits?: boolean;
  cls: string;
  onCommit: (text: string) => void;
}) {
  const [text, setText] = useState<string | null>(null);
  const commit = () => {
    if (text !== null) props.onCommit(text);
    setText(null);
  };
  return (
    <input
      class={'fa-in ' + props.cls}
      dir={props.digits ? 'ltr' : undefined}
      inputMode={props.digits ? 'numeric' : undefined}
      placeholder={props.placeholder}
      value={text ?? props.value}
      onInput={(e) => {
        const v = props.digits ? codeText(e.currentTarget.value) : e.currentTarget.value;
        e.currentTarget.value = v;
        setText(v);
      }}
      onBlur={commit}
      onKeyDown={(e) => e.key === 'Enter' && commit()}
    />
  );
}

const entry = (v: unknown, key: SerKey): string => {
  const o = v && typeof v === 'object' ? (v as Record<string, unknown>)[key] : undefined;
  return o == null ? '' : String(o);
};

export function TabSettings({ doc, up, role }: SectionProps) {
  if (role !== 'owner') return null;
  const shown = shownTabs(doc);
  // an edit that would change nothing is not queued
  const apply = (edit: Edit) => edit(doc) !== doc && up(edit);
  return (
    <div class="fa-card fa-tabset">
      <h3>{TEXT.tabsTitle}</h3>
      {SER_KEYS.map((k) => (
        <div class="fa-tabset-row" key={k} data-tab={k}>
          <label class="fa-tabset-show">
            <input
              type="checkbox"
              checked={shown.includes(k)}
              onChange={(e) => up(setTabShown(k, e.currentTarget.checked))}
            />
            {TEXT.show}
          </label>
          <CommitBox
            cls="fa-tabset-name"
            value={entry(doc.stn, k)}
            placeholder={defaultTabName(k, lang())}
            onCommit={(t) => apply(setTabName(k, t))}
          />
          <CommitBox
            cls="fa-tabset-no"
            digits
            value={entry(doc.invSt, k)}
            placeholder={TEXT.firstNo}
            onCommit={(t) => apply(setTabStart(k, t))}
          />
        </div>
      ))}
      <div class="fa-dim fa-note2">{TEXT.tabsNote}</div>
    </div>
  );
}
