// The layer check on a small tree of its own: each rule broken once, and a tree that keeps them.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
// @ts-expect-error plain JavaScript tool without type declarations
import { checkImports } from '../../tools/check-imports.mjs';

let dir = '';

function tree(files: Record<string, string>): string {
  dir = mkdtempSync(join(tmpdir(), 'layers-'));
  for (const [name, text] of Object.entries(files)) {
    mkdirSync(dirname(join(dir, name)), { recursive: true });
    writeFileSync(join(dir, name), text);
  }
  return dir;
}

function check(files: Record<string, string>) {
  const src = tree(files);
  const problems: string[] = checkImports(src, src);
  return { ok: problems.length === 0, out: problems.join('\n') };
}

afterEach(() => rmSync(dir, { recursive: true, force: true }));

const CLEAN = {
  'core/money.ts': 'export const cents = (v: number) => Math.round(v * 100);\n',
  'data/store.ts': "import { cents } from '../core/money';\nexport const up = cents;\n",
  'print/print.ts': "import { cents } from '../core/money';\nexport const printElement = cents;\n",
  'boot/print.ts': "import { printElement } from '../print/print';\nprintElement(1);\n",
  'ui/App.tsx':
    "import { up } from '../data/store';\nimport { printElement } from '../print/print';\nexport const a = [up, printElement];\n",
};

describe('the layer check', () => {
  it('passes a tree that keeps the layers, whatever its tests import', () => {
    const r = check({
      ...CLEAN,
      'core/money.test.ts': "import { up } from '../data/store';\nexport const t = up;\n",
    });
    expect(r.out).toBe('');
    expect(r.ok).toBe(true);
  });

  it.each([
    [
      'core/bad.ts',
      "import { up } from '../data/store';",
      'core/bad.ts:1 → data/store.ts  (core imports only core',
    ],
    [
      'core/bad.ts',
      "import { h } from 'preact';",
      'core/bad.ts:1 → preact  (core imports only core, and no package)',
    ],
    [
      'data/bad.ts',
      "\nimport { x } from '../ui/App';",
      'data/bad.ts:2 → ui/App.tsx  (data imports only core and data)',
    ],
    [
      'print/bad.ts',
      "import { up } from '../data/store';",
      'print/bad.ts:1 → data/store.ts  (print imports only core and print)',
    ],
    [
      'boot/bad.ts',
      "import type { A } from '../ui/App';",
      'boot/bad.ts:1 → ui/App.tsx  (boot never imports ui)',
    ],
    ['boot/bad.ts', "export { a } from '../ui/App';", 'boot/bad.ts:1 → ui/App.tsx  (boot never imports ui)'],
    [
      'ui/bad.ts',
      "const m = import('../boot/print');",
      'ui/bad.ts:1 → boot/print.ts  (ui never imports boot)',
    ],
  ])('%s with %s fails naming the import', (file, text, expected) => {
    const r = check({ ...CLEAN, [file]: text + '\n' });
    expect(r.ok).toBe(false);
    expect(r.out).toContain(expected);
  });

  it('fails on a cycle of value imports and shows the loop; a loop through a type-only import passes', () => {
    const cycle = check({
      ...CLEAN,
      'ui/Registry.tsx': "import { Card } from './Card';\nexport const Registry = () => Card;\n",
      'ui/Card.tsx': "import { Tier } from './Registry';\nexport const Card = () => Tier;\n",
    });
    expect(cycle.ok).toBe(false);
    expect(cycle.out).toContain(
      'import cycle:\n    ui/Card.tsx:1 → ui/Registry.tsx\n    ui/Registry.tsx:1 → ui/Card.tsx',
    );
    const types = check({
      ...CLEAN,
      'ui/Registry.tsx':
        "import { Card } from './Card';\nexport type Props = { n: number };\nexport const R = Card;\n",
      'ui/Card.tsx': "import type { Props } from './Registry';\nexport const Card = (p: Props) => p.n;\n",
    });
    expect(types.out).toBe('');
  });
});
