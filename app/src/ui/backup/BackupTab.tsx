// The settings sub-tab "نسخ احتياطي": the backup file and its settings, the whole document as text,
// merge from a copy (a file, pasted text or one of the host's day copies), the invoice table as CSV
// and the owner's full restore. Loaded as a chunk of its own the first time the sub-tab opens.
import { useEffect, useRef, useState } from 'preact/hooks';
import { invoiceCsv, mergeCopy, mergeEdit, readCopy, reportText, restoreEdit } from '../../core/backup';
import { coll, type Doc } from '../../core/doc';
import { lang } from '../../core/lang';
import { typedWord } from '../../core/sectionDelete';
import { backupCheck, backupFileName, markBackup } from '../../core/shell';
import type { SectionProps } from '../sections';
import { allowReplace, copyText, dayCopies, dayCopyText, downloadDoc, sizeText, type DayCopy } from './files';
import { BK } from './texts';
import './backup.css';

/** Texts longer than this are offered as a file instead of the clipboard. */
const COPY_LIMIT = 4_000_000;
const DAY_CHOICES = [1, 3, 7, 14, 30];

type Msg = { ok: boolean; text: string } | null;

function Note({ msg }: { msg: Msg }) {
  if (!msg) return null;
  return <div class={msg.ok ? 'bk-msg bk-good' : 'bk-msg fa-red'}>{msg.text}</div>;
}

/** A copy button that reads "تم النسخ ✓" for 1.5 s after the text went to the clipboard. */
function CopyButton({ label, text, id }: { label: string; text: () => string | null; id: string }) {
  const [done, setDone] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout>>();
  useEffect(() => () => clearTimeout(timer.current), []);
  return (
    <button
      type="button"
      id={id}
      class="fa-btn fa-primary"
      onClick={async () => {
        const t = text();
        if (t === null) return;
        if (await copyText(t, BK.copyPrompt)) {
          setDone(true);
          clearTimeout(timer.current);
          timer.current = setTimeout(() => setDone(false), 1500);
        }
      }}
    >
      {done ? BK.copied : label}
    </button>
  );
}

function FileCard({ doc, up }: SectionProps) {
  const [msg, setMsg] = useState<Msg>(null);
  const bk = (doc.bk && typeof doc.bk === 'object' ? doc.bk : {}) as Record<string, unknown>;
  const check = backupCheck(bk, Date.now());
  const days = typeof bk.days === 'number' && DAY_CHOICES.includes(bk.days) ? bk.days : 7;
  const set = (field: string, value: unknown) =>
    up((d) => ({ ...d, bk: { ...(d.bk && typeof d.bk === 'object' ? d.bk : {}), [field]: value } }));
  return (
    <div class="fa-card bk-card" id="bk-file">
      <h3>{BK.fileTitle}</h3>
      <p class="bk-status">
        {(check.days === null ? BK.never : BK.ago(check.days, String(bk.last))) + BK.keep}
      </p>
      <button
        type="button"
        class="fa-btn fa-primary"
        onClick={() => {
          const now = Date.now();
          const name = backupFileName(now);
          if (!downloadDoc(name, doc)) return setMsg({ ok: false, text: BK.failed });
          up(markBackup(now));
          setMsg({ ok: true, text: BK.saved + name });
        }}
      >
        {BK.now}
      </button>
      <Note msg={msg} />
      <label class="bk-check">
        <input type="checkbox" checked={check.auto} onChange={(e) => set('auto', e.currentTarget.checked)} />
        {BK.auto}
      </label>
      <label class="bk-row">
        {BK.every}{' '}
        <select
          class="fa-in"
          value={String(days)}
          onChange={(e) => set('days', Number(e.currentTarget.value))}
        >
          {DAY_CHOICES.map((n) => (
            <option key={n} value={String(n)}>
              {n === 1 ? BK.daily : BK.days(n)}
            </option>
          ))}
        </select>
      </label>
      <p class="fa-dim">{BK.closedNote}</p>
    </div>
  );
}

function JsonCard({ doc }: SectionProps) {
  const [msg, setMsg] = useState<Msg>(null);
  const n = (k: string) => coll(doc, k).length;
  return (
    <div class="fa-card bk-card">
      <h3>{BK.jsonTitle}</h3>
      <p>{BK.counts(n('invoices'), n('customers'), n('suppliers'))}</p>
      <CopyButton
        id="bk-copy-json"
        label={BK.copyAll}
        text={() => {
          const text = JSON.stringify(doc);
          if (text.length <= COPY_LIMIT) return text;
          // a text of many megabytes on the clipboard (or in a prompt) holds the window up
          const name = backupFileName(Date.now());
          downloadDoc(name, doc);
          setMsg({ ok: true, text: BK.tooLarge + name });
          return null;
        }}
      />
      <Note msg={msg} />
    </div>
  );
}

/** A copy chosen to merge or restore: its document and where it came from. */
interface Chosen {
  copy: Doc;
  from: string;
}

function MergeCard({ doc, up, days, onDay }: SectionProps & { days: DayCopy[]; onDay: DayLoader }) {
  const [text, setText] = useState('');
  const [msg, setMsg] = useState<Msg>(null);
  const [asking, setAsking] = useState<Chosen | null>(null);
  const [busy, setBusy] = useState(false);
  const start = (t: string, from: string) => {
    const copy = readCopy(t);
    setMsg(copy ? null : { ok: false, text: BK.notCopy });
    setAsking(copy ? { copy, from } : null);
  };
  const go = () => {
    const chosen = asking;
    if (!chosen) return;
    setAsking(null);
    setBusy(true);
    setMsg({ ok: true, text: BK.merging });
    // the message paints before the merge of a large copy takes the thread
    setTimeout(() => {
      try {
        const result = mergeCopy(doc, chosen.copy);
        up(mergeEdit(chosen.copy, { from: doc, result }));
        setMsg({ ok: true, text: reportText(result.report) });
        setText('');
      } catch {
        setMsg({ ok: false, text: BK.notCopy });
      } finally {
        setBusy(false);
      }
    }, 30);
  };
  return (
    <div class="fa-card bk-card" id="bk-merge">
      <h3>{BK.mergeTitle}</h3>
      <p>{BK.mergeNote}</p>
      <CopyFile label={BK.pickFile} onText={start} />
      <textarea
        class="fa-in bk-text"
        placeholder={BK.pastePh}
        value={text}
        onInput={(e) => setText(e.currentTarget.value)}
      />
      <button type="button" class="fa-btn" disabled={!text.trim() || busy} onClick={() => start(text, '')}>
        {BK.mergeText}
      </button>
      {days.length > 0 && (
        <DayList
          days={days}
          action={BK.dayMerge}
          onPick={(d) =>
            onDay(
              d,
              (t) => start(t, d),
              (m) => setMsg({ ok: false, text: m }),
            )
          }
        />
      )}
      {asking && (
        <div class="bk-ask">
          <span>{BK.ask}</span>
          <button type="button" class="fa-btn fa-primary" onClick={go}>
            {BK.yes}
          </button>
          <button type="button" class="fa-btn fa-ghost" onClick={() => setAsking(null)}>
            {BK.no}
          </button>
        </div>
      )}
      <Note msg={msg} />
    </div>
  );
}

type DayLoader = (day: string, then: (text: string) => void, fail: (msg: string) => void) => void;

function DayList({
  days,
  action,
  onPick,
}: {
  days: DayCopy[];
  action: string;
  onPick: (day: string) => void;
}) {
  return (
    <div class="bk-days">
      <div class="fa-dim">{BK.days_}</div>
      {days.map((d) => (
        <div key={d.day} class="bk-day">
          <span>{d.day}</span>
          <span class="fa-dim">{sizeText(d.bytes)}</span>
          <button type="button" class="fa-btn fa-ghost" data-day={d.day} onClick={() => onPick(d.day)}>
            {action}
          </button>
        </div>
      ))}
    </div>
  );
}

function CsvCard({ doc }: SectionProps) {
  return (
    <div class="fa-card bk-card">
      <h3>{BK.csvTitle}</h3>
      <CopyButton id="bk-copy-csv" label={BK.copyCsv} text={() => invoiceCsv(doc, lang())} />
    </div>
  );
}

function RestoreCard({ doc, up, days, onDay }: SectionProps & { days: DayCopy[]; onDay: DayLoader }) {
  const [chosen, setChosen] = useState<Chosen | null>(null);
  const [typed, setTyped] = useState('');
  const [msg, setMsg] = useState<Msg>(null);
  const take = (t: string, from: string) => {
    const copy = readCopy(t);
    setTyped('');
    setChosen(copy ? { copy, from } : null);
    setMsg(copy ? null : { ok: false, text: BK.notCopy });
  };
  const restore = () => {
    if (!chosen || !typedWord(typed, BK.restoreWord)) return;
    const now = Date.now();
    const name =
      'backup-before-restore-' + new Date(now).toISOString().slice(0, 19).replace(/:/g, '-') + '.json';
    // the current document goes to a file first; no file, no restore
    if (!downloadDoc(name, doc)) return setMsg({ ok: false, text: BK.failed });
    allowReplace();
    up(restoreEdit(chosen.copy));
    setChosen(null);
    setTyped('');
    setMsg({ ok: true, text: BK.restoreDone(name) });
  };
  const n = (k: string) => (chosen ? coll(chosen.copy, k).length : 0);
  return (
    <div class="fa-card bk-card" id="bk-restore">
      <h3>{BK.restoreTitle}</h3>
      <p>{BK.restoreNote}</p>
      <CopyFile label={BK.restorePick} onText={take} />
      {days.length > 0 && (
        <DayList
          days={days}
          action={BK.dayRestore}
          onPick={(d) =>
            onDay(
              d,
              (t) => take(t, d),
              (m) => setMsg({ ok: false, text: m }),
            )
          }
        />
      )}
      {chosen && (
        <div class="bk-confirm">
          <div class="fa-red">
            {BK.restoreFrom(chosen.from, n('invoices'), n('customers'), n('suppliers'))}
          </div>
          <input
            class="fa-in"
            placeholder={BK.restoreWord}
            value={typed}
            onInput={(e) => setTyped(e.currentTarget.value)}
          />
          <button
            type="button"
            class="fa-btn fa-danger"
            disabled={!typedWord(typed, BK.restoreWord)}
            onClick={restore}
          >
            {BK.restoreGo}
          </button>
          <button type="button" class="fa-btn fa-ghost" onClick={() => setChosen(null)}>
            {BK.cancel}
          </button>
        </div>
      )}
      <Note msg={msg} />
    </div>
  );
}

export function BackupTab(props: SectionProps) {
  const [days, setDays] = useState<DayCopy[]>([]);
  useEffect(() => {
    let live = true;
    void dayCopies().then((d) => live && setDays(d));
    return () => {
      live = false;
    };
  }, []);
  const onDay: DayLoader = (day, then, fail) => {
    void dayCopyText(day).then((t) => (t === null ? fail(BK.dayFailed) : then(t)));
  };
  const owner = props.role === 'owner';
  return (
    <div class="bk-tab">
      <p class="bk-intro">{BK.intro}</p>
      {owner && <FileCard {...props} />}
      <JsonCard {...props} />
      <MergeCard {...props} days={days} onDay={onDay} />
      <CsvCard {...props} />
      {owner && <RestoreCard {...props} days={days} onDay={onDay} />}
    </div>
  );
}

/** The button that reads a backup copy's file: its text and name (the box is emptied for the next). */
function CopyFile({ label, onText }: { label: string; onText: (text: string, name: string) => void }) {
  return (
    <label class="fa-btn bk-filebtn">
      {label}
      <input
        type="file"
        accept=".json,application/json,text/plain"
        onChange={async (e) => {
          const box = e.currentTarget;
          const f = box.files?.[0];
          box.value = '';
          if (f) onText(await f.text(), f.name);
        }}
      />
    </label>
  );
}
