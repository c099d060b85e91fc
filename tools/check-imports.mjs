// The application's layers, checked on every `make check`. Fails with each offending import as
// file:line → target and the rule it breaks.
//
//   core/    pure rules: imports core/ only, and no package
//   data/    the backend: imports core/ and data/
//   print/   the print routine (page code shared by boot/ and ui/): imports core/ and print/
//   files/   spreadsheet files (zip, XML, CSV; page code that draws no screen): imports core/ and files/
//   boot/    classic scripts run before the application: never imports ui/
//   ui/      the screens: never imports boot/
//
// and no import cycles among the application's modules (type-only imports vanish from the built
// code and are left out of the cycles). Test files (*.test.ts, *.test.tsx) are
// outside the layers: they may reach into test/ and build what a page would; they are never imported.
//
// Imports are read with TypeScript's own parser (static, `export … from`, dynamic import(), import
// types). For the layers, type-only imports count too: a type borrowed from a higher layer ties
// the layers as well.
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const ts = createRequire(join(root, 'app', 'package.json'))('typescript');

const LAYERS = ['core', 'data', 'print', 'files', 'boot', 'ui'];
/** For each layer, the layers it may import; `packages` says whether it may import a package. */
const RULES = {
  core: {
    may: ['core'],
    packages: false,
    says: 'core imports only core, and no package',
  },
  data: {
    may: ['core', 'data'],
    packages: true,
    says: 'data imports only core and data',
  },
  print: {
    may: ['core', 'print'],
    packages: true,
    says: 'print imports only core and print',
  },
  files: {
    may: ['core', 'files'],
    packages: true,
    says: 'files imports only core and files',
  },
  boot: {
    may: ['core', 'data', 'print', 'boot'],
    packages: true,
    says: 'boot never imports ui',
  },
  ui: {
    may: ['core', 'data', 'print', 'files', 'ui'],
    packages: true,
    says: 'ui never imports boot',
  },
};

const isTest = (file) => /\.test\.tsx?$/.test(file);
const layerOf = (src, file) => {
  const top = relative(src, file).split(/[\\/]/)[0];
  return LAYERS.includes(top) ? top : null;
};

function sources(dir) {
  const out = [];
  for (const name of readdirSync(dir)) {
    const p = join(dir, name);
    if (statSync(p).isDirectory()) out.push(...sources(p));
    else if (/\.tsx?$/.test(name) && !name.endsWith('.d.ts')) out.push(p);
  }
  return out;
}

/** The file a relative specifier names, or the specifier's own path when nothing matches. */
function resolveSpecifier(from, specifier) {
  const base = resolve(dirname(from), specifier.replace(/\?.*$/, ''));
  for (const c of [base, base + '.ts', base + '.tsx', join(base, 'index.ts'), join(base, 'index.tsx')]) {
    if (existsSync(c) && statSync(c).isFile()) return c;
  }
  return base;
}

/** Every import of a file: its line, specifier, resolved file (null for a package), and whether only types come. */
function importsOf(file) {
  const sf = ts.createSourceFile(file, readFileSync(file, 'utf8'), ts.ScriptTarget.Latest, true);
  const out = [];
  const add = (specifierNode, typeOnly) => {
    if (!specifierNode || !ts.isStringLiteralLike(specifierNode)) return;
    const specifier = specifierNode.text;
    out.push({
      line: sf.getLineAndCharacterOfPosition(specifierNode.getStart(sf)).line + 1,
      specifier,
      target: specifier.startsWith('.') ? resolveSpecifier(file, specifier) : null,
      typeOnly,
    });
  };
  const allTypes = (elements) => elements.length > 0 && elements.every((e) => e.isTypeOnly);
  const visit = (node) => {
    if (ts.isImportDeclaration(node)) {
      const c = node.importClause;
      const named = c?.namedBindings && ts.isNamedImports(c.namedBindings) ? c.namedBindings.elements : null;
      add(node.moduleSpecifier, !!c && (c.isTypeOnly || (!c.name && !!named && allTypes(named))));
    } else if (ts.isExportDeclaration(node) && node.moduleSpecifier) {
      const named =
        node.exportClause && ts.isNamedExports(node.exportClause) ? node.exportClause.elements : null;
      add(node.moduleSpecifier, node.isTypeOnly || (!!named && allTypes(named)));
    } else if (ts.isCallExpression(node) && node.expression.kind === ts.SyntaxKind.ImportKeyword) {
      add(node.arguments[0], false);
    } else if (ts.isImportTypeNode(node) && ts.isLiteralTypeNode(node.argument)) {
      add(node.argument.literal, true);
    }
    ts.forEachChild(node, visit);
  };
  visit(sf);
  return out;
}

/**
 * The imports under `src` (a folder laid out as app/src) that break the layers, and the import
 * cycles; each problem is one text, its paths shown from `from`.
 */
export function checkImports(src, from = process.cwd()) {
  const show = (file) => relative(from, file);
  const files = sources(src);
  const graph = new Map();
  const problems = [];

  for (const file of files) {
    const imports = importsOf(file);
    graph.set(file, imports);
    const layer = layerOf(src, file);
    if (!layer || isTest(file)) continue;
    const rule = RULES[layer];
    for (const imp of imports) {
      if (!imp.target) {
        if (!rule.packages) problems.push(`${show(file)}:${imp.line} → ${imp.specifier}  (${rule.says})`);
        continue;
      }
      const to = layerOf(src, imp.target);
      if (!rule.may.includes(to ?? '')) {
        problems.push(`${show(file)}:${imp.line} → ${show(imp.target)}  (${rule.says})`);
      }
    }
  }

  // Cycles: strongly connected components of the value imports (Tarjan), each shown as one loop.
  const code = files.filter((f) => !isTest(f));
  const edges = new Map(
    code.map((f) => [f, graph.get(f).filter((i) => i.target && !i.typeOnly && graph.has(i.target))]),
  );
  let counter = 0;
  const index = new Map();
  const low = new Map();
  const stack = [];
  const onStack = new Set();
  const components = [];

  function connect(v) {
    index.set(v, counter);
    low.set(v, counter);
    counter += 1;
    stack.push(v);
    onStack.add(v);
    for (const { target: w } of edges.get(v)) {
      if (!index.has(w)) {
        connect(w);
        low.set(v, Math.min(low.get(v), low.get(w)));
      } else if (onStack.has(w)) {
        low.set(v, Math.min(low.get(v), index.get(w)));
      }
    }
    if (low.get(v) === index.get(v)) {
      const part = [];
      let w;
      do {
        w = stack.pop();
        onStack.delete(w);
        part.push(w);
      } while (w !== v);
      if (part.length > 1 || edges.get(v).some((e) => e.target === v)) components.push(part);
    }
  }
  for (const f of code) if (!index.has(f)) connect(f);

  /** One loop through a component: from its first file along imports inside it back to the start. */
  function loopIn(part) {
    const inside = new Set(part);
    const start = [...part].sort()[0];
    // Breadth-first from each import of `start` back to `start`, to show the shortest loop.
    const prev = new Map([[start, null]]);
    const queue = [start];
    while (queue.length) {
      const v = queue.shift();
      for (const e of edges.get(v)) {
        if (!inside.has(e.target)) continue;
        if (e.target === start) {
          const steps = [{ from: v, line: e.line, to: start }];
          for (let at = v; prev.get(at); at = prev.get(at).from) steps.unshift(prev.get(at));
          return steps;
        }
        if (!prev.has(e.target)) {
          prev.set(e.target, { from: v, line: e.line, to: e.target });
          queue.push(e.target);
        }
      }
    }
    return [];
  }
  for (const part of components) {
    const steps = loopIn(part);
    const more =
      part.length > steps.length ? ` (one loop among ${part.length} files that import each other)` : '';
    problems.push(
      `import cycle${more}:\n` + steps.map((s) => `    ${show(s.from)}:${s.line} → ${show(s.to)}`).join('\n'),
    );
  }
  return problems;
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const problems = checkImports(join(root, 'app', 'src'));
  if (problems.length) {
    console.error('Imports that break the layers:\n' + problems.map((p) => '  ' + p).join('\n'));
    process.exit(1);
  }
}
