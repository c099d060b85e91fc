import { printFormDoc } from '../../print/formDoc';
import { PRINT_TEXTS } from './texts';

/** "🖨 طباعة" beside an entry form's save button: prints the document `build` makes of the form. */
export function FormPrintButton({ build }: { build: () => string }) {
  return (
    <button type="button" class="fa-btn no-print fa-p73" onClick={() => printFormDoc(build())}>
      {PRINT_TEXTS.print}
    </button>
  );
}
