// Settings panel "المسؤولون عن الخزنة" (owner only): rename, delete and add cash handlers.
import { useState } from 'preact/hooks';
import { addWho, deleteWho, renameWho, whosOf, type WhoChange } from '../../core/payment';
import type { SectionProps } from '../sections';
import { WHO_TEXT } from './texts';
import './parties.css';

export function WhosPanel({ doc, up, role }: SectionProps) {
  const [msg, setMsg] = useState('');
  const [fresh, setFresh] = useState('');
  if (role !== 'owner') return null;
  const whos = whosOf(doc);
  const apply = (ch: WhoChange) => {
    setMsg(ch.msg);
    if (ch.edit) up(ch.edit);
  };
  return (
    <div class="fa-card fa-whos">
      <h3>{WHO_TEXT.title}</h3>
      {whos.map((w) => (
        <div key={w} class="fa-who-row">
          <input
            class="fa-in"
            value={w}
            onBlur={(e) => {
              const box = e.currentTarget;
              const ch = renameWho(doc, w, box.value);
              // refused or emptied: the box shows the stored name again
              if (!ch.edit) box.value = w;
              apply(ch);
            }}
          />
          <button type="button" class="fa-btn fa-ghost" onClick={() => apply(deleteWho(doc, w))}>
            {WHO_TEXT.del}
          </button>
        </div>
      ))}
      <div class="fa-who-row">
        <input
          class="fa-in"
          placeholder={WHO_TEXT.newPh}
          value={fresh}
          onInput={(e) => setFresh(e.currentTarget.value)}
        />
        <button
          type="button"
          class="fa-btn fa-primary"
          disabled={!fresh.trim()}
          onClick={() => {
            apply(addWho(doc, fresh));
            setFresh('');
          }}
        >
          {WHO_TEXT.add}
        </button>
      </div>
      {msg && <div class="fa-red">{msg}</div>}
    </div>
  );
}
