// The factory icon in the toolbar: the factory's colour palette (`fico`), a mark in its colour and a
// list of the palettes offered. The owner chooses; the theme code applies the palette.
import { ficoOf, ICON_PALETTES, paletteOf, setKey } from '../../core/brand';
import type { SectionProps } from '../sections';
import { paletteName } from '../themes/names';
import { TEXT } from './texts';

export function FactoryIcon({ doc, up, role }: SectionProps) {
  if (role !== 'owner') return null;
  const p = paletteOf(doc.fico);
  const chosen = ICON_PALETTES.find((x) => x.p === p) ?? ICON_PALETTES[0];
  return (
    <label class="fa-fico no-print" title={TEXT.ficoTitle}>
      <svg viewBox="0 0 24 24" width="22" height="22" aria-hidden="true">
        <path d="M3 21V10l5 3V10l5 3V6l8 4v11z" fill={chosen.c} stroke="#f3e9d8" stroke-width="1.2" />
      </svg>
      <select
        class="fa-in fa-ficosel"
        aria-label={TEXT.ficoTitle}
        value={String(p)}
        onChange={(e) => up(setKey('fico', ficoOf(Number(e.currentTarget.value))))}
      >
        {ICON_PALETTES.map((x) => (
          <option key={x.p} value={String(x.p)}>
            {paletteName(x.p, x.n)}
          </option>
        ))}
      </select>
    </label>
  );
}
