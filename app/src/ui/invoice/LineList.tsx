// The editor's lines: the column heads, one row per line, "+ إضافة بند"; the item names the name
// boxes suggest; and the names typed that the price list does not know, each with a button that adds it.
import { memo } from 'preact/compat';
import type { Edit } from '../../core/doc';
import { changedPrice, type Mode } from '../../core/editor';
import { addTypeEdit } from '../../core/editorSave';
import type { ItemType } from '../../core/items';
import { LineRow } from './LineRow';
import { T } from './texts';
import type { InvoiceForm } from './useInvoiceForm';
import { useLang } from '../common/lang';

/** The item names that the lines' name boxes suggest; drawn again only when the price list changes. */
export const TypeNames = memo(function TypeNames({ types }: { types: ItemType[] }) {
  useLang();
  return (
    <datalist id="fa-typenames">
      {types.map((t) => (
        <option key={t.id} value={String(t.name)} />
      ))}
    </datalist>
  );
});

export function LineList({ mode, ed }: { mode: Mode; ed: InvoiceForm }) {
  const { form, types, tier } = ed;
  return (
    <div class="fa-lines">
      <div class="fa-lhead" aria-hidden="true">
        {T.cols.map((c) => (
          <span key={c}>{c}</span>
        ))}
        <span />
      </div>
      {form.lines.map((l, i) => (
        <LineRow
          key={i}
          row={i}
          line={l}
          types={types}
          was={ed.owner ? changedPrice(l, types, mode, tier) : null}
          mayPrice={ed.canPrice}
          mayDisc={ed.canDisc}
          canRemove={form.lines.length > 1}
          onCode={ed.onLineCode}
          onName={ed.onLineName}
          onField={ed.onLineField}
          onRemove={ed.onRemove}
        />
      ))}
      <button type="button" class="fa-link fa-addline" onClick={ed.appendLine}>
        {T.addLine}
      </button>
    </div>
  );
}

export function UnknownTypes({ ed, up }: { ed: InvoiceForm; up: (edit: Edit) => void }) {
  if (!ed.unknown.length) return null;
  return (
    <ul class="fa-unknown">
      {ed.unknown.map((u) => (
        <li key={u.name} class="fa-red">
          <b>{u.name}</b> {T.unknown}{' '}
          <button type="button" class="fa-link" onClick={() => up(addTypeEdit(ed.form, u.name))}>
            {T.addType}
          </button>
        </li>
      ))}
    </ul>
  );
}
