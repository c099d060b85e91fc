// Builds each script of src/boot/ as a self-contained classic script with a fixed name in dist/,
// so that the start page can load them in order before the application.
import { build } from 'vite';
import { readdirSync } from 'node:fs';

const outDir = process.env.OUT || 'dist';

const entries = readdirSync('src/boot').filter((f) => /\.ts$/.test(f) && !/\.test\.ts$/.test(f));
for (const file of entries) {
  const name = file.replace(/\.ts$/, '');
  await build({
    configFile: false,
    logLevel: 'warn',
    build: {
      outDir,
      emptyOutDir: false,
      target: 'es2020',
      minify: true,
      lib: {
        entry: `src/boot/${file}`,
        formats: ['iife'],
        name: '__faBoot_' + name.replace(/\W/g, '_'),
        fileName: () => `${name}.js`,
      },
    },
  });
}
