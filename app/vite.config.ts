import { defineConfig } from 'vite';
import preact from '@preact/preset-vite';

// The application bundle. The classic scripts that run before it (src/boot/) are built by
// build-boot.mjs into the same dist/ folder under fixed names.
export default defineConfig({
  base: './',
  plugins: [preact()],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
    target: 'es2020',
    modulePreload: false,
  },
  define: {
    __BUILD__: JSON.stringify(process.env.BUILD_LABEL || new Date().toISOString().slice(0, 10)),
  },
});
