// The automatic backup: when one is due the owner's first ready screen downloads the document and
// records the moment; with the automatic download off, a bar offers the download instead.
import { useEffect, useRef, useState } from 'preact/hooks';
import { backupCheck, backupFileName, markBackup } from '../../core/shell';
import { isEmptyDoc, type Doc, type Edit } from '../../core/doc';
import { downloadFile } from './download';
import { TEXT } from './texts';

/** Whether the automatic backup has run during this page's life. */
let ranThisPage = false;

/** Downloads the document as a backup file and records it; false when the download failed. */
function takeBackup(doc: Doc, up: (e: Edit) => void): string | null {
  const now = Date.now();
  const name = backupFileName(now);
  try {
    downloadFile(name, JSON.stringify(doc));
  } catch {
    return null;
  }
  up(markBackup(now));
  return name;
}

export function BackupNotice({ doc, up, active }: { doc: Doc; up: (e: Edit) => void; active: boolean }) {
  const [notice, setNotice] = useState('');
  const timer = useRef<ReturnType<typeof setTimeout>>();
  const check = backupCheck(doc.bk, Date.now());
  // a document with nothing in it has nothing to keep: no download, no reminder
  const due = check.due && !isEmptyDoc(doc);
  useEffect(() => () => clearTimeout(timer.current), []);
  useEffect(() => {
    if (!active || !due || !check.auto || ranThisPage) return;
    ranThisPage = true;
    const name = takeBackup(doc, up);
    if (!name) return;
    setNotice(TEXT.backupDone + name);
    timer.current = setTimeout(() => setNotice(''), 9000);
  }, [active, due, check.auto]);
  if (notice) return <div class="bk-bar bk-ok no-print">{notice}</div>;
  if (!active || !due || check.auto) return null;
  return (
    <div class="bk-bar no-print">
      <span>{check.days === null ? TEXT.backupNever : TEXT.backupAgo(check.days)}</span>
      <button class="fa-btn" type="button" onClick={() => takeBackup(doc, up)}>
        {TEXT.backupNow}
      </button>
    </div>
  );
}
