// Print patches, run as the page is parsed: the print-mode style sheet, the statement path, the A5
// fit, the statement heading sizes, the zoom guard and the capture of print documents by the send
// buttons. The print routine itself is shared with the application (print/).
import css from '../print/print.css?inline';
import { installSendCapture } from '../print/capture';
import { installStmtHeader, installZoomGuard } from '../print/patches';
import { fitA5 } from '../print/sheets';
import { installStatementPath } from '../print/statement';

const FIT_EVERY_MS = 120;

function step(f: () => void): void {
  try {
    f();
  } catch {
    /* one patch failing leaves the others working */
  }
}

step(() => {
  if (document.getElementById('fa-print-css')) return;
  const st = document.createElement('style');
  st.id = 'fa-print-css';
  st.textContent = css;
  document.head.appendChild(st);
});
step(() => installStatementPath(window));
step(() => {
  setInterval(() => step(() => fitA5(document)), FIT_EVERY_MS);
  window.addEventListener('beforeprint', () => step(() => fitA5(document)));
});
step(() => installStmtHeader(window));
step(() => installZoomGuard(window));
step(() => installSendCapture(window));
