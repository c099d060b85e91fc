// The settings tab "استيراد من إكسيل": the mode (one file with every sheet, or one kind), the blank
// templates, a backup copy to the clipboard, the file picker, the preview of what each sheet adds,
// skips and refuses, one confirming edit, and the undo of the last import while the screen is open.
// Loaded as a chunk of its own the first time the tab opens.
import { useMemo, useRef, useState } from 'preact/hooks';
import {
  fileParts,
  importEdit,
  KINDS,
  KIND_INFO,
  MSG,
  planAll,
  undoImport,
  type Added,
  type Kind,
  type Part,
  type Plan,
  type RowNote,
} from '../../core/import';
import type { Rec } from '../../core/doc';
import { str } from '../../core/read';
import { readSheetFile, SheetFileError, templateFile, XLSX_TYPE } from '../../files/sheetfile';
import { downloadFile } from '../shell/download';
import type { SectionProps } from '../sections';
import { shown, useLang } from '../common/lang';
import { IT } from './texts';
import './import.css';

type Mode = 'all' | Kind;

/** Lets the page paint a progress text before a long step. */
const frame = () => new Promise<void>((r) => setTimeout(r, 0));

function recLabel(r: Rec): string {
  const name = str(r.name);
  // a statement line has its description where a cash entry has its note
  return name || (str(r.date) + ' ' + str(r.note ?? r.text)).trim();
}

function Rows({ title, list, max }: { title: string; list: RowNote[]; max: number }) {
  if (!list.length) return null;
  return (
    <div class="imp-list">
      <div class="imp-lt">{title}</div>
      {list.slice(0, max).map((n) => (
        <div key={n.row}>{IT.row(n.row, n.name, n.msg)}</div>
      ))}
      {list.length > max && <div>{IT.more(list.length - max)}</div>}
    </div>
  );
}

function Block({ part, plan }: { part: Part; plan: Plan }) {
  const label = KIND_INFO[part.kind].label;
  const first = plan.add.slice(0, 4).map(recLabel).join(IT.listSep) + (plan.add.length > 4 ? '…' : '');
  return (
    <div class="imp-block" data-kind={part.kind}>
      <h4>
        {shown(label)}
        {part.sheet !== label && IT.ofSheet(part.sheet)}
      </h4>
      <div class="imp-counts">
        <span class="imp-add">
          {IT.willAdd}: <b>{plan.add.length}</b>
        </span>
        <span class="imp-skip">
          {IT.willSkip}: <b>{plan.skipped.length}</b>
        </span>
        <span class={plan.errors.length ? 'imp-err fa-red' : 'imp-err'}>
          {IT.hasError}: <b>{plan.errors.length}</b>
        </span>
      </div>
      {plan.summary && <div class="imp-sum">{plan.summary}</div>}
      {plan.add.length > 0 && (
        <div class="imp-first">
          {IT.firstAdded}
          {first}
        </div>
      )}
      <Rows title={IT.skippedList} list={plan.skipped} max={6} />
      <Rows title={IT.changedList} list={plan.changed} max={6} />
      <Rows title={IT.errorList} list={plan.errors} max={15} />
    </div>
  );
}

export function ImportPanel({ doc, up, role }: SectionProps) {
  const [mode, setMode] = useState<Mode>('all');
  const [fileName, setFileName] = useState('');
  const [parts, setParts] = useState<Part[] | null>(null);
  const [red, setRed] = useState('');
  const [green, setGreen] = useState('');
  const [busy, setBusy] = useState('');
  const [copied, setCopied] = useState(false);
  const [undo, setUndo] = useState<Added | null>(null);
  const input = useRef<HTMLInputElement>(null);
  const reading = useRef(0);

  // the plans, chained in kind order: made once per file, again only when the document changes
  // the plans carry their messages and summaries as text: made again when the language changes
  const l = useLang();
  const preview = useMemo(() => (parts ? planAll(doc, parts).plans : []), [doc, parts, l]);

  if (role !== 'owner') return null;

  const clear = () => {
    reading.current++;
    setFileName('');
    setParts(null);
    setRed('');
    setGreen('');
    setBusy('');
    if (input.current) input.current.value = '';
  };

  const choose = async (file: File) => {
    const ticket = ++reading.current;
    clear();
    reading.current = ticket;
    setFileName(file.name);
    setBusy(IT.reading);
    await frame();
    let sheets;
    try {
      sheets = await readSheetFile(new Uint8Array(await file.arrayBuffer()), file.name);
    } catch (e) {
      if (ticket !== reading.current) return;
      setBusy('');
      const why = e instanceof SheetFileError ? e.why : 'read';
      setRed(why === 'nodeflate' ? IT.noDeflate : why === 'xls' ? IT.oldXls : MSG.readError);
      return;
    }
    if (ticket !== reading.current) return;
    setBusy(IT.planning);
    await frame();
    if (ticket !== reading.current) return;
    const found = fileParts(sheets, mode === 'all' ? null : mode);
    setBusy('');
    setRed(found.red);
    if (found.parts.length) setParts(found.parts);
  };

  const confirm = () => {
    if (!parts) return;
    let added: Added | null = null;
    up(importEdit(parts, (a) => (added = a)));
    if (!added) return;
    const counts = preview
      .filter(({ plan }) => plan.add.length)
      .map(({ part, plan }) => plan.add.length + ' ' + KIND_INFO[part.kind].label);
    const skipped = preview.reduce((s, p) => s + p.plan.skipped.length, 0);
    const errors = preview.reduce((s, p) => s + p.plan.errors.length, 0);
    clear();
    setGreen(IT.done(counts, skipped, errors));
    setUndo(added);
  };

  const copyBackup = async () => {
    const text = JSON.stringify(doc);
    try {
      await navigator.clipboard.writeText(text);
      setCopied(true);
      setTimeout(() => setCopied(false), 1500);
    } catch {
      window.prompt(IT.copyPrompt, text);
    }
  };

  const template = () => {
    const t = templateFile(mode === 'all' ? null : mode);
    downloadFile(t.name, t.bytes as BlobPart, XLSX_TYPE);
  };

  const toAdd = preview.reduce((s, p) => s + p.plan.add.length, 0);
  const stmtAdds = preview.some((p) => p.part.kind === 'stmt' && p.plan.add.length);

  return (
    <div class="fa-card fa-import">
      <h3>{IT.title}</h3>
      <p class="fa-dim">{IT.note}</p>
      <div class="imp-modes">
        {(['all', ...KINDS] as Mode[]).map((m) => (
          <button
            key={m}
            type="button"
            data-mode={m}
            class={'fa-btn' + (mode === m ? ' fa-primary' : ' fa-ghost')}
            onClick={() => {
              clear();
              setMode(m);
            }}
          >
            {m === 'all' ? IT.allMode : KIND_INFO[m].label}
          </button>
        ))}
      </div>
      {mode === 'all' ? (
        <div class="imp-note">
          <div>{IT.allNote}</div>
          {KINDS.map((k) => (
            <div key={k}>{'• ' + KIND_INFO[k].label + ': ' + IT.columns[k]}</div>
          ))}
        </div>
      ) : (
        <div class="imp-note">{IT.kindNote + IT.columns[mode]}</div>
      )}
      <div class="imp-row">
        <button type="button" class="fa-btn fa-ghost imp-tpl" onClick={template}>
          {mode === 'all' ? IT.templateAll : IT.template(KIND_INFO[mode].label)}
        </button>
      </div>
      <div class="imp-row">
        <span>{IT.backupNote}</span>
        <button type="button" class="fa-btn fa-ghost" onClick={() => void copyBackup()}>
          {copied ? IT.copied : IT.backupCopy}
        </button>
      </div>
      <label class="imp-pick">
        <span class="fa-btn fa-primary">{IT.pick}</span>
        <input
          class="imp-input"
          ref={input}
          type="file"
          accept=".xlsx,.csv"
          onChange={(e) => {
            const f = e.currentTarget.files?.[0];
            if (f) void choose(f);
          }}
        />
      </label>
      {fileName && <div class="imp-file">{fileName}</div>}
      {busy && <div class="imp-busy">{busy}</div>}
      {red && <div class="fa-red imp-msg">{red}</div>}
      {green && <div class="imp-done imp-msg">{green}</div>}
      {undo && (
        <button
          type="button"
          class="fa-btn fa-ghost imp-undo"
          onClick={() => {
            up(undoImport(undo));
            setUndo(null);
            setGreen(IT.undone);
          }}
        >
          {IT.undo}
        </button>
      )}
      {parts && (
        <div class="imp-preview">
          {preview.map(({ part, plan }, i) => (
            <Block key={i} part={part} plan={plan} />
          ))}
          {stmtAdds && <div class="imp-warn">{IT.stmtWarn}</div>}
          <div class="imp-row">
            <button type="button" class="fa-btn fa-primary imp-ok" disabled={!toAdd} onClick={confirm}>
              {IT.confirm(toAdd)}
            </button>
            <button type="button" class="fa-btn fa-ghost" onClick={clear}>
              {IT.cancel}
            </button>
          </div>
          <div class="fa-dim">{IT.notSaved}</div>
        </div>
      )}
    </div>
  );
}
