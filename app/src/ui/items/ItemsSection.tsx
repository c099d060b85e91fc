// The price list section "الأصناف": a note, the category bar and the item table.
import { usedTypeNames } from '../../core/custPrices';
import { mayChangePrices } from '../../core/guard';
import { categoriesOf, typesOf, zilafTemplate } from '../../core/items';
import type { SectionProps } from '../sections';
import { CatBar } from './CatBar';
import { ItemTable } from './ItemTable';
import { TEXT } from './texts';
import './items.css';

export function ItemsSection({ doc, up, role, user }: SectionProps) {
  const zilaf = zilafTemplate(doc);
  const cats = categoriesOf(doc);
  const types = typesOf(doc);
  return (
    <div class="fa-items">
      <p class="it-note">{(zilaf ? TEXT.noteZilaf : TEXT.noteStandard) + TEXT.noteTail}</p>
      <CatBar cats={cats} types={types} up={up} />
      <div class="it-tablewrap">
        <ItemTable
          types={types}
          cats={cats}
          up={up}
          prices={mayChangePrices(doc, role, user)}
          zilaf={zilaf}
          used={usedTypeNames(doc)}
        />
      </div>
    </div>
  );
}
