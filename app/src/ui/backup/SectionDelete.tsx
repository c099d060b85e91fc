// The owner's card "حذف قسم كامل" in the general settings: one row per section with its count, a
// delete button that opens a typed confirmation, and the backup download that always comes first.
import { useState } from 'preact/hooks';
import {
  beforeDeleteName,
  clearSection,
  deletable,
  sectionRows,
  typedWord,
  type SectionKey,
} from '../../core/sectionDelete';
import type { SectionProps } from '../sections';
import { allowReplace, downloadDoc } from './files';
import { DEL } from './texts';
import './backup.css';

export function SectionDelete({ doc, up, role }: SectionProps) {
  const [open, setOpen] = useState<SectionKey | null>(null);
  const [typed, setTyped] = useState('');
  const [msg, setMsg] = useState<{ ok: boolean; text: string } | null>(null);
  if (role !== 'owner') return null;
  const rows = sectionRows(doc);
  const confirm = (key: SectionKey) => {
    const row = rows.find((r) => r.key === key);
    if (!row || !deletable(row) || !typedWord(typed, DEL.word)) return;
    const name = beforeDeleteName(key, Date.now());
    if (!downloadDoc(name, doc)) return setMsg({ ok: false, text: DEL.failed });
    allowReplace();
    up(clearSection(key));
    setOpen(null);
    setTyped('');
    setMsg({ ok: true, text: DEL.done(row.name, row.count, name) });
  };
  return (
    <div class="fa-card bk-card" id="bk-delete">
      <h3>{DEL.title}</h3>
      <p class="fa-dim">{DEL.note}</p>
      {rows.map((r) => (
        <div key={r.key} class="bk-sec" data-sec={r.key}>
          <div class="bk-sec-head">
            <span>
              {r.name} ({r.count})
            </span>
            <button
              type="button"
              class="fa-btn fa-ghost"
              disabled={!deletable(r)}
              onClick={() => {
                setTyped('');
                setOpen(open === r.key ? null : r.key);
              }}
            >
              {open === r.key ? DEL.cancel : DEL.button(r.button)}
            </button>
          </div>
          {r.count > 0 && r.blockers.length > 0 && (
            <div class="fa-dim bk-blocked">{DEL.blocked(r.blockers)}</div>
          )}
          {open === r.key && (
            <div class="bk-confirm">
              <div class="fa-red">{DEL.ask(r.count, r.what)}</div>
              <input
                class="fa-in"
                placeholder={DEL.word}
                value={typed}
                onInput={(e) => setTyped(e.currentTarget.value)}
              />
              <button
                type="button"
                class="fa-btn fa-danger"
                disabled={!typedWord(typed, DEL.word)}
                onClick={() => confirm(r.key)}
              >
                {DEL.confirm(r.name, r.button)}
              </button>
            </div>
          )}
        </div>
      ))}
      {msg && <div class={msg.ok ? 'bk-msg bk-good' : 'bk-msg fa-red'}>{msg.text}</div>}
    </div>
  );
}
