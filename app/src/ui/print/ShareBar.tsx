import type { ComponentChildren } from 'preact';
import './share.css';
import { useState } from 'preact/hooks';
import { SEND_TEXTS, type SendKind, type SendResult } from '../../print/sendTexts';
import { resolveTarget, type PrintTarget } from './PrintButton';

/** The capture, the PDF writer and html-to-image load on the first press, apart from the main script. */
async function sendDocument(
  el: HTMLElement,
  kind: SendKind,
  name: string,
  plain = false,
): Promise<SendResult> {
  try {
    const send = await import('../../print/send');
    return await send.sendDocument(el, kind, name, plain);
  } catch {
    return { text: SEND_TEXTS.failed, ok: false };
  }
}

function Msg({ msg }: { msg: SendResult | null }) {
  if (!msg || !msg.text) return null;
  return <div class={msg.ok ? 'fa-sendmsg fa-okl' : 'fa-sendmsg fa-red'}>{msg.text}</div>;
}

export interface ShareBarProps {
  /** The document, looked up at the press. */
  target: PrintTarget;
  /** The name the files are made from ("فاتورة-" + number, ...). */
  name: string;
  before?: ComponentChildren;
  after?: ComponentChildren;
  children?: ComponentChildren;
}

/** "إرسال صورة" and "إرسال PDF" in one row with the screen's own buttons, and the message under it. */
export function ShareBar({ target, name, before, after, children }: ShareBarProps) {
  const [busy, setBusy] = useState<SendKind | null>(null);
  const [msg, setMsg] = useState<SendResult | null>(null);
  const send = async (kind: SendKind) => {
    const el = resolveTarget(target);
    if (!(el instanceof HTMLElement) || !el.isConnected || busy) return;
    setBusy(kind);
    setMsg(null);
    try {
      setMsg(await sendDocument(el, kind, name));
    } finally {
      setBusy(null);
    }
  };
  return (
    <div class="fa-sharebar no-print">
      <div class="fa-sharerow">
        {before}
        <button type="button" class="fa-btn fa-send" disabled={!!busy} onClick={() => send('image')}>
          {busy === 'image' ? SEND_TEXTS.busy : SEND_TEXTS.image}
        </button>
        <button type="button" class="fa-btn fa-send" disabled={!!busy} onClick={() => send('pdf')}>
          {busy === 'pdf' ? SEND_TEXTS.busy : SEND_TEXTS.pdf}
        </button>
        {after}
      </div>
      <Msg msg={msg} />
      {children}
    </div>
  );
}

/** The stand-alone "PDF" button: the file carries the name as given. */
export function PdfButton({ target, name }: { target: PrintTarget; name: string }) {
  const [busy, setBusy] = useState(false);
  const [msg, setMsg] = useState<SendResult | null>(null);
  const press = async () => {
    const el = resolveTarget(target);
    if (!(el instanceof HTMLElement) || !el.isConnected || busy) return;
    setBusy(true);
    setMsg(null);
    try {
      setMsg(await sendDocument(el, 'pdf', name, true));
    } finally {
      setBusy(false);
    }
  };
  return (
    <span class="fa-pdfbtn no-print">
      <button type="button" class="fa-btn fa-send" disabled={busy} onClick={press}>
        {busy ? SEND_TEXTS.busy : SEND_TEXTS.pdfButton}
      </button>
      <Msg msg={msg} />
    </span>
  );
}
