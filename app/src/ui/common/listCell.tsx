// One cell of a list of records (the invoice and purchase lists), on screen and on paper. A text of
// fixed direction (a date) is set apart in a span inside its cell, so the cell itself keeps the
// table's side and its value starts under its heading in either language.

export interface ListCellText {
  text: string;
  cls?: string;
  dir?: 'ltr';
}

/** The cell on screen. */
export function ListCell({ c }: { c: ListCellText }) {
  return <td class={c.cls}>{c.dir ? <span dir={c.dir}>{c.text}</span> : c.text}</td>;
}

/** The same cell (or a heading, title or note: any `tag`) built straight into `d`, for a printed list. */
export function cellNode(d: Document, tag: string, text: string, cls?: string, dir?: 'ltr'): HTMLElement {
  const c = d.createElement(tag);
  if (cls) c.className = cls;
  if (dir) {
    const s = c.appendChild(d.createElement('span'));
    s.dir = dir;
    s.textContent = text;
  } else c.textContent = text;
  return c;
}
