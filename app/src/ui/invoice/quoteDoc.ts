// The printed document of a sales statement being written: the editor's lines and figures as they
// stand, with the statement's number, its customer (the name box, else the typed code) and its date:
// a saved statement's own date when it is being corrected, else today's local date.
import { localDay } from '../../core/dates';
import type { Doc } from '../../core/doc';
import { formDocHtml, quoteDocData } from '../../core/formDoc';
import { str } from '../../core/read';
import { formBrand, readLang } from '../../print/formDoc';
import type { InvoiceForm } from './useInvoiceForm';

export function quoteDocHtml(doc: Doc, ed: InvoiceForm, now: Date = new Date()): string {
  const { form } = ed;
  const lang = readLang();
  const saved = ed.orig && typeof ed.orig.date === 'string' ? ed.orig.date : '';
  const data = quoteDocData(
    {
      no: ed.number ?? '',
      party: ed.party ? str(ed.party.name) : form.partyName.trim() || form.codeText.trim(),
      date: saved || localDay(now),
      lines: form.lines,
      disc: form.disc,
      transport: form.transport,
      vat: form.vat,
      note: form.note,
      totals: ed.totals,
    },
    ed.types,
    lang,
  );
  return formDocHtml(data, formBrand(doc.brand), lang);
}
