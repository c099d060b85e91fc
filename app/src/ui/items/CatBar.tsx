// The category bar of the price list: pills, the strip of the selected category, its edit form,
// and the row that adds a category.
import { useState } from 'preact/hooks';
import type { Edit } from '../../core/doc';
import {
  METHODS,
  addCategory,
  categoryMethod,
  categoryNameTaken,
  deleteCategory,
  setCategoryCalc,
  setCategoryStart,
  startCollides,
  updateCategory,
  type Category,
  type ItemType,
} from '../../core/items';
import { NumBox } from '../common/NumBox';
import { TEXT } from './texts';
import { ConfirmButton } from '../common/ConfirmButton';

function MethodSelect(props: { value: number; onChange: (calc: number) => void; title?: string }) {
  return (
    <select
      class="it-method"
      title={props.title}
      value={String(props.value)}
      onChange={(e) => props.onChange(Number(e.currentTarget.value))}
    >
      {METHODS.map((m) => (
        <option key={m.calc} value={String(m.calc)}>
          {m.label}
        </option>
      ))}
    </select>
  );
}

interface FormState {
  name: string;
  calc: number;
  start: number | null;
}

function EditForm(props: {
  cat: Category;
  cats: Category[];
  types: ItemType[];
  up: (e: Edit) => void;
  onClose: () => void;
}) {
  const { cat } = props;
  const [f, setF] = useState<FormState>({
    name: cat.name,
    calc: categoryMethod(cat),
    start: cat.start ?? null,
  });
  const start = f.start ?? 0;
  const taken = categoryNameTaken(props.cats, f.name, cat.id);
  const collides = startCollides(props.types, cat.id, start);
  return (
    <div class="it-form">
      <label>
        <span>{TEXT.catName}</span>
        <input type="text" value={f.name} onInput={(e) => setF({ ...f, name: e.currentTarget.value })} />
      </label>
      <label>
        <span>{TEXT.method}</span>
        <MethodSelect value={f.calc} onChange={(calc) => setF({ ...f, calc })} />
      </label>
      <label>
        <span>{TEXT.startFixed}</span>
        <NumBox value={f.start} nullable keep="int" onValue={(n) => setF({ ...f, start: n })} />
      </label>
      <p class="it-form-note">{TEXT.editNote}</p>
      {collides && <p class="it-warn">{TEXT.startWarn}</p>}
      {taken && <p class="it-warn">{TEXT.nameTaken}</p>}
      <div class="it-form-btns">
        <button
          type="button"
          class="it-btn it-primary"
          disabled={!f.name.trim() || taken}
          onClick={() => {
            props.up(updateCategory(cat.id, f.name, f.calc, start));
            props.onClose();
          }}
        >
          {TEXT.save}
        </button>
        <button type="button" class="it-btn" onClick={props.onClose}>
          {TEXT.cancel}
        </button>
      </div>
    </div>
  );
}

function AddCategory(props: { cats: Category[]; up: (e: Edit) => void }) {
  const [name, setName] = useState('');
  const [calc, setCalc] = useState(1);
  const [start, setStart] = useState<number | null>(null);
  const taken = categoryNameTaken(props.cats, name);
  const add = () => {
    if (!name.trim() || taken) return;
    props.up(addCategory(name, calc, start ?? 0));
    setName('');
    setCalc(1);
    setStart(null);
  };
  return (
    <div
      class="it-catadd"
      // Enter in any box of the row adds the category
      onKeyDown={(e) => {
        if (e.key !== 'Enter' || e.isComposing || e.target instanceof HTMLButtonElement) return;
        e.preventDefault();
        add();
      }}
    >
      <input
        type="text"
        class="it-catname"
        placeholder={TEXT.newCat}
        value={name}
        onInput={(e) => setName(e.currentTarget.value)}
      />
      <MethodSelect value={calc} onChange={setCalc} />
      <NumBox
        value={start}
        nullable
        keep="int"
        placeholder={TEXT.newCatStart}
        class="it-start"
        onValue={setStart}
      />
      <button type="button" class="it-btn it-primary" disabled={!name.trim() || taken} onClick={add}>
        {TEXT.addCat}
      </button>
      {taken && <p class="it-warn it-taken">{TEXT.nameTaken}</p>}
    </div>
  );
}

export function CatBar(props: { cats: Category[]; types: ItemType[]; up: (e: Edit) => void }) {
  const { cats, types, up } = props;
  const [sel, setSel] = useState<number | null>(null);
  const [editing, setEditing] = useState<number | null>(null);
  const cur = cats.find((c) => c.id === sel);
  return (
    <section class="inv-cats">
      <h3 class="it-cardtitle">{TEXT.catsTitle}</h3>
      <div class="it-pills">
        {cats.length === 0 && <span class="it-dim">{TEXT.noCats}</span>}
        {cats.map((c) => (
          <button
            type="button"
            key={c.id}
            class={'inv-pill' + (c.id === sel ? ' on' : '')}
            onClick={() => {
              setSel(c.id === sel ? null : c.id);
              setEditing(null);
            }}
          >
            {c.name}
          </button>
        ))}
      </div>
      <div class="it-striparea">
        {cats.length === 0 && <span class="it-dim">{TEXT.noCatsStrip}</span>}
        {cur && editing !== cur.id && (
          <div class="it-strip">
            <strong class="it-stripname">{cur.name}</strong>
            <label>
              <span>{TEXT.method}</span>
              <MethodSelect
                value={categoryMethod(cur)}
                onChange={(calc) => up(setCategoryCalc(cur.id, calc))}
              />
            </label>
            <label>
              <span>{TEXT.startFrom}</span>
              <NumBox
                value={cur.start ?? null}
                nullable
                keep="int"
                placeholder={TEXT.startPlaceholder}
                class="it-start"
                onValue={(n) => up(setCategoryStart(cur.id, n ?? 0))}
              />
            </label>
            <button type="button" class="it-icon" title={TEXT.editCat} onClick={() => setEditing(cur.id)}>
              {TEXT.editMark}
            </button>
            <ConfirmButton
              key={cur.id}
              label={TEXT.deleteMark}
              ask={TEXT.confirm}
              class="it-icon it-del"
              armedClass="sure"
              title={TEXT.deleteCat}
              onConfirm={() => {
                up(deleteCategory(cur.id));
                setSel(null);
              }}
            />
          </div>
        )}
        {cur && editing === cur.id && (
          <EditForm
            key={cur.id}
            cat={cur}
            cats={cats}
            types={types}
            up={up}
            onClose={() => setEditing(null)}
          />
        )}
      </div>
      <AddCategory cats={cats} up={up} />
    </section>
  );
}
